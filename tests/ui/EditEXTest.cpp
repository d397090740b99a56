// The order panel's in-place editor: swallowed Enter, clicks through a read-only edit, colours from
// its own members, a centred text line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/qt/QtWindowTable.h"
#include "ui/EditEX.h"

namespace {

// The dialog uses the id 9101 that the fixture registers, and it counts the clicks that reach it
// so a test can see whether the edit passed one through.
class Host : public CDialog {
 public:
  Host() : CDialog(9101) {}
  void OnLButtonDown(UINT, CPoint point) override {
    ++clicks;
    lastClick = point;
  }
  int clicks = 0;
  CPoint lastClick;
};

struct EditFixture : ::testing::Test {
  EditFixture() {
    DialogTemplate dlg;
    dlg.id = 9101;
    dlg.style = WS_POPUP;
    dlg.cx = 100;
    dlg.cy = 60;
    // The template is registered before host.Create(9101) so that a template with that id exists
    // when the dialog is built.
    RegisterDialogTemplate(dlg);
    host.Create(9101);
    host.ShowWindow(SW_SHOW);
    // The edit sits at (10,10) in the host, so a click at (5,5) inside the edit lands at (15,15)
    // in host coordinates.
    RECT rc{10, 10, 110, 40};
    edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_CENTER, rc, &host, 3000);
    // This stays nullptr if the edit's widget holds no QLineEdit, which the first test asserts.
    line = WidgetOf(edit.m_hWnd)->findChild<QLineEdit*>();
  }
  void Click(QPointF at) {
    // Only a press is sent, with no release, which is enough for the hit-test path.
    QMouseEvent press(QEvent::MouseButtonPress, at, line->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(line, &press);
  }
  Host host;
  CEditEX edit;
  QLineEdit* line = nullptr;
};

TEST_F(EditFixture, EnterIsSwallowedAndOtherKeysGoOn) {
  ASSERT_NE(line, nullptr);
  MSG enter{edit.m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  // A true result means the message was consumed: Enter is swallowed, and an ordinary key like '5'
  // goes on to the control.
  EXPECT_TRUE(AfxPreTranslateMessage(&enter));
  MSG digit{edit.m_hWnd, WM_KEYDOWN, '5', 0, 0, {0, 0}};
  EXPECT_FALSE(AfxPreTranslateMessage(&digit));
}

TEST_F(EditFixture, ReadOnlyEditLetsClicksThroughAndEditableTakesThem) {
  // An editable edit keeps the click, so the host count stays 0.
  Click(QPointF(5, 5));
  EXPECT_EQ(host.clicks, 0);
  EXPECT_GT(edit.m_nTextTop, 0);  // the click re-centred the line
  edit.SetReadOnly(TRUE);
  EXPECT_EQ(edit.SendMessage(WM_NCHITTEST, 0, 0), HTTRANSPARENT);
  Click(QPointF(5, 5));
  EXPECT_EQ(host.clicks, 1);
  // 15 is the edit's left edge of 10 plus the click's 5, and the same holds for y.
  EXPECT_EQ(host.lastClick.x, 15);
  EXPECT_EQ(host.lastClick.y, 15);
  // Clearing this flag makes a read-only edit answer HTCLIENT again, so it keeps clicks.
  edit.m_bReadOnlyHitTransparent = FALSE;
  EXPECT_EQ(edit.SendMessage(WM_NCHITTEST, 0, 0), HTCLIENT);
}

TEST_F(EditFixture, ColoursFollowTheReadOnlyState) {
  edit.m_crBack = RGB(10, 20, 30);
  // The old brush is deleted before the one matching the new m_crBack replaces it, so the brush
  // and the colour agree.
  DeleteObject(edit.m_hbrBack);
  edit.m_hbrBack = CreateSolidBrush(edit.m_crBack);
  edit.m_crText = RGB(250, 240, 230);
  line->grab();  // paints through the toolkit, as the screen would
  EXPECT_EQ(line->palette().color(QPalette::Base), QColor(10, 20, 30));
  EXPECT_EQ(line->palette().color(QPalette::Text), QColor(250, 240, 230));
  edit.SetReadOnly(TRUE);
  line->grab();  // paints through the toolkit, as the screen would
  // Read-only paints black on white's reverse, white text on black, whatever the colour members
  // hold.
  EXPECT_EQ(line->palette().color(QPalette::Base), QColor(0, 0, 0));
  EXPECT_EQ(line->palette().color(QPalette::Text), QColor(255, 255, 255));
}

}  // namespace
