// The application object's message filter, on real windows: Esc goes back a page once the main window
// exists, and a click outside the search pop-up hides it.
#include "app/HalvexApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/StockFilterDlg.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIManager.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "ui/MsgWnd.h"
#include "tests/support/Deadline.h"
#include "tests/window/TestWindow.h"

namespace {

constexpr UINT kTemplate = 9101;
constexpr UINT kStep = WM_APP + 7;

// A dialog that plays the main window: runs its test once its modal loop runs.
class StandInWindow : public CDialog {
 public:
  explicit StandInWindow(std::function<void(StandInWindow&)> body) : CDialog(kTemplate), m_body(std::move(body)) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    PostMessage(kStep);
    return TRUE;
  }
  // Like the main window, Esc then never closes it (a stand-in for the login window leaves it on).
  void KeepOnEscape() { m_keepOnEscape = true; }
  BOOL PreTranslateMessage(MSG* msg) override {
    if (m_keepOnEscape && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && msg->hwnd == m_hWnd) return TRUE;
    return CDialog::PreTranslateMessage(msg);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kStep) {
      m_body(*this);
      return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }

 private:
  std::function<void(StandInWindow&)> m_body;
  bool m_keepOnEscape = false;
};

// The message box on screen, if one is.
HWND OpenMessageBox() {
  for (CPaintManagerUI* pm : CPaintManagerUI::GetPaintManagers()) {
    char name[32] = {};
    HWND hwnd = pm->GetPaintWindow();
    if (::IsWindow(hwnd) && ::IsWindowVisible(hwnd) && ::GetClassNameA(hwnd, name, sizeof name) &&
        std::string(name) == "MsgWnd")
      return hwnd;
  }
  return nullptr;
}

class HalvexAppTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitUi();
    LoadSkinResources();
    DialogTemplate popup;
    popup.id = kTemplate;
    popup.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
    popup.cx = 200;
    popup.cy = 120;
    RegisterDialogTemplate(popup);
  }
  static void TearDownTestSuite() { theClientAsk.Shutdown(); }

  CHalvexApp app;
};

TEST_F(HalvexAppTest, EscapeGoesBackAPageAndNeverClosesTheMainWindow) {
  RecordingWindow first, second;
  bool stillOpen = false;
  StandInWindow main([&](StandInWindow& self) {
    app.m_pMainWnd = &self;
    theClientAsk.SetActiveDialog(first.hwnd());
    theClientAsk.SetActiveDialog(second.hwnd());
    self.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(krvtest::PumpUntil([&] { return first.Count(WM_NAV_BACK) == 1; }));
    // With the stack empty, Esc does nothing at all.
    self.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    PumpMessages();
    stillOpen = ::IsWindow(self.GetSafeHwnd());
    app.m_pMainWnd = nullptr;
    self.EndDialog(IDOK);
  });
  EXPECT_EQ(IDOK, main.DoModal());
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(1u, first.Count(WM_NAV_BACK));
  EXPECT_EQ(0u, second.Count(WM_NAV_BACK));
}

TEST_F(HalvexAppTest, ClickOutsideTheSearchPopupHidesItAndInsideKeepsIt) {
  bool visibleAfterInsideClick = false;
  bool hiddenAfterOutsideClick = false;
  StandInWindow main([&](StandInWindow& self) {
    auto* popup = new CStockFilterDlg(&self);
    ASSERT_TRUE(popup->Create(CStockFilterDlg::kTemplateId, &self));
    app.SetStockFilterWindow(popup->GetSafeHwnd());
    popup->ShowWindow(SW_SHOWNOACTIVATE);
    app.m_pMainWnd = &self;
    ::PostMessageA(popup->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    ::PostMessageA(popup->GetSafeHwnd(), WM_LBUTTONUP, 0, 0);
    PumpMessages();
    visibleAfterInsideClick = ::IsWindowVisible(popup->GetSafeHwnd());
    self.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
    hiddenAfterOutsideClick =
        krvtest::PumpUntil([&] { return !::IsWindowVisible(popup->GetSafeHwnd()); });
    app.m_pMainWnd = nullptr;
    app.SetStockFilterWindow(nullptr);
    popup->DestroyWindow();
    delete popup;
    self.EndDialog(IDOK);
  });
  EXPECT_EQ(IDOK, main.DoModal());
  EXPECT_TRUE(visibleAfterInsideClick);
  EXPECT_TRUE(hiddenAfterOutsideClick);
}

// A message box over the main window runs its own loop: Esc answers the box ("close") and goes back
// no page. The main window behind it must not take the key.
TEST_F(HalvexAppTest, EscapeInsideAMessageBoxAnswersTheBox) {
  RecordingWindow first, second;
  RecordingWindow helper;
  constexpr UINT kPressEscape = WM_APP + 9;
  bool closedByEscape = false;
  helper.SetHandler([&](UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message != kPressEscape) return false;
    HWND box = OpenMessageBox();
    if (!box) return true;
    ::PostMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0);
    closedByEscape = krvtest::PumpUntil([&] { return !::IsWindow(box); });
    if (!closedByEscape) ::PostMessageA(box, WM_CLOSE, 0, 0);  // end the box so the test can report
    return true;
  });
  int answer = -1;
  StandInWindow main([&](StandInWindow& self) {
    app.m_pMainWnd = &self;
    theClientAsk.SetActiveDialog(first.hwnd());
    theClientAsk.SetActiveDialog(second.hwnd());
    ::PostMessageA(helper.hwnd(), kPressEscape, 0, 0);
    answer = ShowMessageBox(self.GetSafeHwnd(), "question", 1, "yes", "no");
    PumpMessages();
    // Leave the back stack empty for the tests after this one.
    theClientAsk.PopActiveDialog();
    PumpMessages();
    app.m_pMainWnd = nullptr;
    self.EndDialog(IDOK);
  });
  EXPECT_EQ(IDOK, main.DoModal());
  EXPECT_TRUE(closedByEscape);
  EXPECT_EQ(MSGBOX_CLOSE, answer);
  // Only the clean-up's own step back reached the first page.
  EXPECT_EQ(1u, first.Count(WM_NAV_BACK));
}

// While the search pop-up is open, Esc belongs to the main window (which consumes it): no page back.
TEST_F(HalvexAppTest, EscapeWithTheSearchPopupOpenStaysWithTheMainWindow) {
  RecordingWindow first, second;
  bool stillOpen = false;
  size_t backWhilePopupOpen = 99;
  StandInWindow main([&](StandInWindow& self) {
    self.KeepOnEscape();
    auto* popup = new CStockFilterDlg(&self);
    ASSERT_TRUE(popup->Create(CStockFilterDlg::kTemplateId, &self));
    app.SetStockFilterWindow(popup->GetSafeHwnd());
    popup->ShowWindow(SW_SHOWNOACTIVATE);
    app.m_pMainWnd = &self;
    theClientAsk.SetActiveDialog(first.hwnd());
    theClientAsk.SetActiveDialog(second.hwnd());
    self.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    PumpMessagesUntil([&] { return first.Count(WM_NAV_BACK) > 0; }, 700);
    backWhilePopupOpen = first.Count(WM_NAV_BACK);
    stillOpen = ::IsWindow(self.GetSafeHwnd()) && ::IsWindowVisible(popup->GetSafeHwnd());
    // Once the pop-up is hidden, Esc goes back again.
    popup->ShowWindow(SW_HIDE);
    self.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    krvtest::PumpUntil([&] { return first.Count(WM_NAV_BACK) > 0; });
    app.m_pMainWnd = nullptr;
    app.SetStockFilterWindow(nullptr);
    popup->DestroyWindow();
    delete popup;
    self.EndDialog(IDOK);
  });
  EXPECT_EQ(IDOK, main.DoModal());
  EXPECT_EQ(0u, backWhilePopupOpen);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(1u, first.Count(WM_NAV_BACK));
}

// During the login there is no main window: Esc belongs to the dialog.
TEST_F(HalvexAppTest, BeforeTheMainWindowTheFilterStaysOut) {
  StandInWindow login([&](StandInWindow& self) { self.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0); });
  EXPECT_EQ(IDCANCEL, login.DoModal());
}

// Windows made after an application object has gone (a test's, or at exit) must not reach it.
TEST(HalvexAppLifetime, OnlyALiveApplicationObjectIsFound) {
  EXPECT_EQ(nullptr, GetHalvexApp());
  {
    CHalvexApp app;
    EXPECT_EQ(&app, GetHalvexApp());
  }
  EXPECT_EQ(nullptr, GetHalvexApp());
}

}  // namespace
