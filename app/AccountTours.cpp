#include "app/AccountTours.h"

#include <ctime>
#include <string>

#include "app/AutopilotLogin.h"
#include "platform/dui/UIManager.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"

namespace {

// A message box is up: its text goes to the log and Enter closes it; false while there is none.
bool AnswerMessageBox(AutopilotContext& ctx, const char* capture) {
  CPaintManagerUI* box = ctx.ManagerWithControl("MessageText");
  if (!box) return false;
  ctx.Note(std::string("message box: \"") + box->FindControl("MessageText")->GetText().GetString() + "\"");
  if (capture) ctx.Capture(box->GetPaintWindow(), capture);
  ::PostMessageA(box->GetPaintWindow(), WM_KEYDOWN, VK_RETURN, 0);
  return true;
}

// A tour of numbered steps.
class StepwiseTour {
 protected:
  TourStep Next() {
    ++m_step;
    return TourStep::Going;
  }
  static TourStep Fail(AutopilotContext& ctx, const char* why) {
    ctx.why = why;
    return TourStep::Failed;
  }

  int m_step = 0;
};

// Over the login window: "免费注册" opens the registration window; a new mobile number with a
// password and a referral code is typed and registered, and the window closes on the server's yes.
class RegistrationTour : public StepwiseTour {
 public:
  TourStep operator()(AutopilotContext& ctx) {
    switch (m_step) {
      case 0: {
        CPaintManagerUI* login = ctx.ManagerWithControl("registbtn");
        if (!login) return TourStep::Going;
        ctx.Click(login, login->FindControl("registbtn"));
        return Next();
      }
      case 1: {
        CPaintManagerUI* pm = ctx.ManagerWithControl("completeregistbtn");
        // Typing waits until the new window has the keyboard, as a user looks before typing.
        if (!pm || ::GetFocus() != pm->GetPaintWindow()) return TourStep::Going;
        // A number of this moment, so that runs against one server do not collide.
        const std::string phone = "139" + std::to_string(100000000 + std::time(nullptr) % 100000000).substr(1);
        // The texts go in as the screener tour names its screener; typing into these edits is what
        // the registration window's tests and the walk on a real display do.
        const char* const fields[][2] = {{"registuseredit", phone.c_str()},
                                         {"registpaswordedit", "reg123456"},
                                         {"surepaswordedit", "reg123456"},
                                         {"codeedit", "QILM12"}};
        for (const auto& field : fields) {
          CControlUI* edit = pm->FindControl(field[0]);
          if (!edit) return Fail(ctx, "the registration window lacks an edit");
          edit->SetText(field[1]);
        }
        ctx.Note("registration window: filled in the mobile number " + phone + ", the password twice and a referral code");
        ctx.Capture(pm->GetPaintWindow(), "register.png");
        m_window = pm->GetPaintWindow();
        ctx.Click(pm, pm->FindControl("completeregistbtn"));
        return Next();
      }
      case 2:
        return AnswerMessageBox(ctx, "register-done.png") ? Next() : TourStep::Going;
      case 3:
        if (::IsWindow(m_window)) return TourStep::Going;
        ctx.Note("registration window: closed after the registration");
        return TourStep::Done;
      default:
        return TourStep::Done;
    }
  }

 private:
  HWND m_window = nullptr;
};

// Over the main window: the settings button opens the settings window; each page is shown and
// captured, the hot-key page while "放大K线" waits for a key (Up, its default, then sets it again).
class SettingsTour : public StepwiseTour {
 public:
  TourStep operator()(AutopilotContext& ctx) {
    CPaintManagerUI* pm = ctx.ManagerWithControl("setting_tab_switch");
    switch (m_step) {
      case 0: {
        CPaintManagerUI* main = ctx.ManagerOfWindow(ctx.mainWindow);
        CControlUI* button = main ? main->FindControl("BtnSet") : nullptr;
        if (!button) return Fail(ctx, "no settings button");
        ctx.Click(main, button);
        return Next();
      }
      case 1:
        if (!pm) return TourStep::Going;
        ctx.Capture(pm->GetPaintWindow(), "settings-basic.png");
        ctx.Click(pm, pm->FindControl("hotkey"));
        return Next();
      case 2:
        if (!pm || !Shown(pm, "edit_bigK")) return TourStep::Going;
        ctx.Click(pm, pm->FindControl("edit_bigK"));
        return Next();
      case 3: {
        if (!pm) return TourStep::Going;
        const std::string state = pm->FindControl("Label_bigK")->GetText().GetString();
        if (state == "正常") return TourStep::Going;
        ctx.Capture(pm->GetPaintWindow(), "settings-hotkey.png");
        ::PostMessageA(pm->GetPaintWindow(), WM_KEYDOWN, VK_UP, 0);
        return Next();
      }
      case 4:
        if (!pm || std::string(pm->FindControl("Label_bigK")->GetText().GetString()) != "正常") return TourStep::Going;
        ctx.Note(std::string("settings window: the hot key of 放大K线 is ") + pm->FindControl("edit_bigK")->GetText().GetString());
        ctx.Click(pm, pm->FindControl("modifypwd"));
        return Next();
      case 5:
        if (!pm || !Shown(pm, "modifypwdok")) return TourStep::Going;
        ctx.Capture(pm->GetPaintWindow(), "settings-password.png");
        ctx.Click(pm, pm->FindControl("about"));
        return Next();
      case 6:
        if (!pm || !Shown(pm, "versionlabel")) return TourStep::Going;
        ctx.Note(std::string("settings window: ") + pm->FindControl("versionlabel")->GetText().GetString());
        ctx.Capture(pm->GetPaintWindow(), "settings-about.png");
        ctx.Click(pm, pm->FindControl("closebtn"));
        return Next();
      case 7:
        return pm ? TourStep::Going : TourStep::Done;
      default:
        return TourStep::Done;
    }
  }

 private:
  // The control is on the page shown and laid out.
  static bool Shown(CPaintManagerUI* pm, const char* name) {
    CControlUI* control = pm->FindControl(name);
    return control && control->IsVisible() && control->GetWidth() > 0;
  }
};

}  // namespace

void AddAccountTours() {
  AddLoginWindowTour("registration", RegistrationTour());
  AddAutopilotTour("settings", SettingsTour());
}
