// The number field under real input: Qt mouse events on its window press, hold and release its
// buttons, and typed keys reach its in-place edit, whose text the field checks as it changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/qt/QtWindowTable.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "tests/support/Deadline.h"
#include "tests/support/RealInput.h"
#include "trade/OperationCtr.h"

namespace {

class Parent : public CDialog {
 public:
  Parent() : CDialog(9131) {}
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (message == WM_SPIN_VALUE_CHANGED) {
      reported.push_back(reinterpret_cast<const CString*>(lParam)->GetString());
      if (result) *result = 0;
      return TRUE;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
  }
  std::vector<std::string> reported;
};

struct SpinInput : ::testing::Test {
  SpinInput() {
    InitUi();
    DialogTemplate dlg;
    dlg.id = 9131;
    dlg.style = WS_POPUP;
    dlg.cx = 200;
    dlg.cy = 40;
    RegisterDialogTemplate(dlg);
    parent.Create(9131);
    parent.ShowWindow(SW_SHOW);
    ctr.Create("", WS_CHILD | WS_VISIBLE, RECT{0, 0, 150, 24}, &parent, 6000);
    ctr.m_nDecBitmap = 134;
    ctr.m_nTextBitmap = 135;
    ctr.m_nIncBitmap = 136;
    ctr.Range().mode = SPIN_INTEGER;
    ctr.Range().nMin = 0;
    ctr.Range().nMax = 2147483647;
    ctr.Range().nStep = 100;
    ctr.UpdateWindow();  // the paint lays out the buttons' hit areas
    PumpMessages();
    widget = WidgetOf(ctr.m_hWnd);
  }
  void Mouse(QEvent::Type type, int x) {
    const QPointF at(x, 12);
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
  static constexpr int kIncrementX = 140;  // inside the right-hand 24-pixel button
  static constexpr int kDecrementX = 10;
  static constexpr int kTextX = 75;
  Parent parent;
  COperationCtr ctr;
  QWidget* widget = nullptr;
};

TEST_F(SpinInput, AClickStepsOnceOnReleaseAndTellsTheParent) {
  ASSERT_NE(widget, nullptr);
  Mouse(QEvent::MouseButtonPress, kIncrementX);
  EXPECT_STREQ(ctr.GetText(), "");
  Mouse(QEvent::MouseButtonRelease, kIncrementX);
  EXPECT_STREQ(ctr.GetText(), "100");
  EXPECT_TRUE(RealClick(ctr.m_hWnd, POINT{kDecrementX, 12}));
  EXPECT_STREQ(ctr.GetText(), "0");
  EXPECT_TRUE(ctr.Model().m_bAtMin);
  EXPECT_EQ(parent.reported, (std::vector<std::string>{"100", "0"}));
}

TEST_F(SpinInput, AHeldButtonRepeatsAndDoesNotStepAgainOnRelease) {
  ctr.SetText("100");
  Mouse(QEvent::MouseButtonPress, kIncrementX);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return ctr.GetText() == "300"; }));
  Mouse(QEvent::MouseButtonRelease, kIncrementX);
  const CString released = ctr.GetText();
  PumpMessagesUntil([] { return false; }, 500);
  EXPECT_STREQ(ctr.GetText(), released);  // the repeat stopped and the release added no step
}

TEST_F(SpinInput, TypingIntoTheEditorChecksEachChange) {
  ctr.Range().mode = SPIN_DECIMAL;
  ctr.Range().dMax = 1e9;
  ctr.Range().dStep = 0.01;
  ctr.Range().decimals = 2;
  ctr.SetReadOnly(FALSE);
  EXPECT_TRUE(RealClick(ctr.m_hWnd, POINT{kTextX, 12}));
  ASSERT_NE(ctr.GetEditHwnd(), nullptr);
  // Keys go to the editor's line as the keyboard gives them.
  QWidget* editWidget = WidgetOf(ctr.GetEditHwnd());
  auto* line = editWidget ? editWidget->findChild<QLineEdit*>() : nullptr;
  ASSERT_NE(line, nullptr);
  QTest::keyClicks(line, "12.345");
  PumpMessages();
  EXPECT_STREQ(ctr.GetText(), "12.34");
  // Read-only again: the editor goes and the text stays.
  ctr.SetReadOnly(TRUE);
  EXPECT_EQ(ctr.GetEditHwnd(), nullptr);
  EXPECT_STREQ(ctr.GetText(), "12.34");
}

}  // namespace
