// When a modal window (a message box) over a skin window goes, the keys go back to the field that had
// them: the field stays the focused control while the box has the keyboard, the typing goes on in it
// and Tab goes on from it, whether the box was closed by Return or by its button, and also when the
// window gives the focus back to itself after the box, as the login window does. Keys and clicks are
// real Qt events, each key given to the widget with the toolkit's focus, as the X server gives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/dui/UIEdit.h"
#include "platform/dui/UIWindow.h"
#include "platform/qt/QtWindowTable.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinUser.h"
#include "tests/dui/SkinTestWindow.h"
#include "tests/support/Deadline.h"
#include "tests/support/RealInput.h"

namespace {

const char kLogin[] = R"(<Window size="300,100"><Font id="0" name="WenQuanYi Micro Hei" size="14" default="true"/>
  <VerticalLayout bkcolor="#FFFFFFFF" inset="6,6,6,6" childpadding="4">
    <Edit name="user" height="24"/><Edit name="password" height="24" password="true"/>
  </VerticalLayout></Window>)";

// A message box as the program's: modal over its owner, closed by Return or by a click on its button
// (the whole box here). Once its loop runs it gets the test's closing input; a box that input never
// reached closes itself, failing the test instead of hanging it.
class Box : public CWindowWnd {
 public:
  explicit Box(std::function<void(HWND)> close) : m_close(std::move(close)) {}
  UINT Run(HWND owner) {
    if (!Create(owner, "box", WS_POPUP, 0, RECT{400, 300, 560, 380})) return 0;
    PostMessage(kGo);
    return ShowModal();
  }
  bool closedByInput = false;

 protected:
  LPCTSTR GetWindowClassName() const override { return "KrvModalEndBox"; }
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kGo) {
      // Input goes to the box once it is the active window, as a person sees it come up.
      if (krvtest::PumpUntil([&] { return QApplication::activeWindow() == WidgetOf(m_hWnd); })) m_close(m_hWnd);
      if (!closedByInput) Close(IDCANCEL);
      return 0;
    }
    if ((message == WM_KEYDOWN && wParam == VK_RETURN) || message == WM_LBUTTONUP) {
      closedByInput = true;
      Close(IDOK);
      return 0;
    }
    return CWindowWnd::HandleMessage(message, wParam, lParam);
  }

 private:
  static constexpr UINT kGo = WM_USER + 31;
  std::function<void(HWND)> m_close;
};

QWidget* KeyTarget(HWND window) {
  QWidget* focus = QApplication::focusWidget();
  return focus ? focus : WidgetOf(window);
}

TEST(DuiModalEndTest, KeysGoBackToTheFieldThatHadThemWhenABoxOverItsWindowCloses) {
  InitUi();
  struct Case {
    const char* what;
    std::function<void(HWND)> close;
    bool windowTakesFocusBack;  // the window gives the focus back to itself after the box
  } const cases[] = {
      {"closed by Return", [](HWND) { RealKeyToFocus("Return"); }, false},
      {"closed by its button", [](HWND box) { RealClick(box, {20, 20}); }, false},
      {"closed by Return, the window taking the focus back", [](HWND) { RealKeyToFocus("Return"); }, true},
      {"closed by its button, the window taking the focus back", [](HWND box) { RealClick(box, {20, 20}); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SkinTestWindow window(kLogin, 300, 100);
    QWidget* top = WidgetOf(window.hwnd());
    top->activateWindow();
    ASSERT_TRUE(krvtest::PumpUntil([&] { return QApplication::activeWindow() == top; }));
    auto* password = static_cast<CEditUI*>(window.Find("password")->GetInterface("Edit"));
    ASSERT_TRUE(RealClickCentre(window.hwnd(), password->GetPos()));
    ASSERT_TRUE(password->IsEditing());
    QTest::keyClicks(KeyTarget(window.hwnd()), "ab");

    Box box(c.close);
    box.Run(window.hwnd());
    ASSERT_TRUE(box.closedByInput) << "the box never got its closing input";
    const auto killsInBox = std::count_if(window.recorder.log.begin(), window.recorder.log.end(),
                                          [](const NotifyRecord& r) { return r.type == "killfocusEX"; });
    if (c.windowTakesFocusBack) SetFocus(window.hwnd());
    PumpMessages();

    EXPECT_EQ(killsInBox, 0) << "the field was told it lost the keyboard to the box";
    EXPECT_EQ(window.manager.GetFocus(), password);
    EXPECT_EQ(GetFocus(), password->GetNativeWindow()) << "the keys are not back in the field";
    QTest::keyClicks(KeyTarget(window.hwnd()), "cd");
    EXPECT_EQ(std::string(password->GetText()), "abcd");
    QTest::keyClick(KeyTarget(window.hwnd()), Qt::Key_Tab);
    EXPECT_EQ(window.manager.GetFocus(), window.Find("user")) << "Tab did not go on from the field";
  }
}

}  // namespace
