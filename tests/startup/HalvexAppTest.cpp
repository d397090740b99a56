// The application object's message filter, on real windows: Esc goes back a page once the main window
// exists, and a click outside the search pop-up hides it.
#include "app/HalvexApp.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/StockFilterDlg.h"
#include "net/ClientAsk.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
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
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kStep) {
      m_body(*this);
      return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }

 private:
  std::function<void(StandInWindow&)> m_body;
};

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
    EXPECT_TRUE(PumpMessagesUntil([&] { return first.Count(WM_NAV_BACK) == 1; }, 10000));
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
        PumpMessagesUntil([&] { return !::IsWindowVisible(popup->GetSafeHwnd()); }, 10000);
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
