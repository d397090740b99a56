// A click on a skin control gives the keyboard to the control's window, so that the control receives
// the keys that follow (they reach it through its window's WM_KEYDOWN), whichever window of the
// program had the keyboard before. Clicks and keys are real Qt events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/dui/UIDlgBuilder.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIManager.h"
#include "platform/qt/QtWindowTable.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "tests/support/Deadline.h"
#include "tests/support/RealInput.h"

namespace {

const char kPage[] = R"(<Window><VerticalLayout bkcolor="#FFFFFFFF">
  <List name="list" header="hidden"><ListHeader><ListHeaderItem name="a" width="200"/></ListHeader></List>
  </VerticalLayout></Window>)";
constexpr int kRowHeight = 20;

// A page as the program's pages are: a child window whose messages go to its paint manager.
class SkinChild {
 public:
  SkinChild(HWND parent, RECT rc) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &SkinChild::Proc;
    wc.lpszClassName = "KrvFocusTestPage";
    RegisterClassExA(&wc);
    m_hwnd = CreateWindowExA(0, "KrvFocusTestPage", "", WS_CHILD | WS_VISIBLE, rc.left, rc.top, rc.right - rc.left,
                             rc.bottom - rc.top, parent, nullptr, nullptr, this);
  }
  ~SkinChild() {
    if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
  }
  HWND hwnd() const { return m_hwnd; }
  CListUI* List() { return static_cast<CListUI*>(manager.FindControl("list")); }

  CPaintManagerUI manager;

 private:
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
      SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<SkinChild*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_CREATE) {
      self->manager.Init(hwnd);
      self->manager.AttachDialog(self->builder.Create(kPage, nullptr, nullptr, &self->manager));
    }
    if (message == WM_NCDESTROY) SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    LRESULT result = 0;
    if (self->manager.MessageHandler(message, wParam, lParam, result)) return result;
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }

  CDialogBuilder builder;
  HWND m_hwnd = nullptr;
};

LRESULT TopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(DuiFocusTest, AClickOnAListRowGivesTheListTheKeysThatFollow) {
  InitUi();
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &TopProc;
  wc.lpszClassName = "KrvFocusTestTop";
  RegisterClassExA(&wc);
  HWND top = CreateWindowExA(0, "KrvFocusTestTop", "top", WS_POPUP | WS_VISIBLE, 10, 10, 420, 320, nullptr, nullptr,
                             nullptr, nullptr);
  SkinChild list(top, {0, 0, 200, 300});
  SkinChild other(top, {210, 0, 410, 300});  // had the keyboard before the click
  for (int i = 0; i < 40; ++i) {
    auto* row = new CListTextElementUI();
    row->SetFixedHeight(kRowHeight);
    list.List()->Add(row);
  }
  krvtest::PumpUntil([&] { return !list.manager.IsUpdateNeeded(); });
  SetFocus(other.hwnd());

  ASSERT_TRUE(RealClick(list.hwnd(), {50, kRowHeight / 2}));
  EXPECT_EQ(GetFocus(), list.hwnd()) << "the click gave the list's window the keyboard";
  EXPECT_EQ(list.List()->GetCurSel(), 0);

  // Each key as the X server delivers it: to the widget with the toolkit's focus.
  struct Case {
    Qt::Key key;
    bool (*expect)(int selected);
  } const cases[] = {{Qt::Key_Down, [](int s) { return s == 1; }},
                     {Qt::Key_PageDown, [](int s) { return s > 2; }},
                     {Qt::Key_End, [](int s) { return s == 39; }},
                     {Qt::Key_Home, [](int s) { return s == 0; }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    QTest::keyClick(QApplication::focusWidget(), c.key);
    EXPECT_TRUE(c.expect(list.List()->GetCurSel())) << "selected " << list.List()->GetCurSel();
  }
  EXPECT_EQ(other.List()->GetCurSel(), -1) << "the keys were never the other page's";
  DestroyWindow(top);
}

}  // namespace
