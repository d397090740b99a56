// A click on a skin control gives the keyboard to the control's window, so that the control receives
// the keys that follow (they reach it through its window's WM_KEYDOWN), whichever window of the
// program had the keyboard before; the keyboard comes back to that window and control when a modal
// window, a pop-up or another page has had it; a click on a window disabled behind a modal window
// leaves the keyboard with the modal one. Clicks and keys are real Qt events; on an X display (see
// tests/dui/CMakeLists.txt) the click behind the modal window is a real X click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dui/UIDlgBuilder.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIEdit.h"
#include "platform/dui/UIManager.h"
#include "platform/dui/UIMenu.h"
#include "platform/dui/UIWindow.h"
#include "platform/dui/WindowImplBase.h"
#include "platform/qt/QtWindowTable.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "tests/support/Deadline.h"
#include "tests/support/ModalStepWindow.h"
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
  int menuChoices = 0;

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
    if (message == WM_MENU_CLICK) {
      // The menu is a row's menu: its one item deletes the selected row, the one holding the keys.
      CPaintManagerUI::DeletePtr(reinterpret_cast<void*>(wParam));
      ++self->menuChoices;
      if (CListUI* list = self->List()) list->RemoveAt(list->GetCurSel());
      return 0;
    }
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
  ASSERT_TRUE(krvtest::PumpUntil([&] { return !list.manager.IsUpdateNeeded(); })) << "the list was never laid out";
  SetFocus(other.hwnd());

  ASSERT_TRUE(RealClick(list.hwnd(), {50, kRowHeight / 2}));
  EXPECT_EQ(GetFocus(), list.hwnd()) << "the click gave the list's window the keyboard";
  EXPECT_EQ(list.List()->GetCurSel(), 0);

  // Each key as the X server delivers it: to the widget with the toolkit's focus.
  struct Case {
    const char* key;
    bool (*expect)(int selected);
  } const cases[] = {{"Down", [](int s) { return s == 1; }},
                     {"PageDown", [](int s) { return s > 2; }},
                     {"End", [](int s) { return s == 39; }},
                     {"Home", [](int s) { return s == 0; }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(RealKeyToFocus(c.key));
    EXPECT_TRUE(c.expect(list.List()->GetCurSel())) << "selected " << list.List()->GetCurSel();
  }
  EXPECT_EQ(other.List()->GetCurSel(), -1) << "the keys were never the other page's";
  DestroyWindow(top);
}

HWND MakeTopLevel(const char* name, DWORD style, HWND owner, RECT rc) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &TopProc;
  wc.lpszClassName = "KrvFocusTestTop";
  RegisterClassExA(&wc);
  return CreateWindowExA(0, "KrvFocusTestTop", name, style, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                         owner, nullptr, nullptr, nullptr);
}

// A main window with a page holding a list, and another page beside it.
struct Desk {
  Desk() {
    top = MakeTopLevel("top", WS_POPUP | WS_VISIBLE, nullptr, {10, 10, 430, 330});
    host = CreateWindowExA(0, "KrvFocusTestTop", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 300, top, nullptr, nullptr,
                           nullptr);
    list = std::make_unique<SkinChild>(host, RECT{0, 0, 200, 300});
    other = std::make_unique<SkinChild>(top, RECT{210, 0, 410, 300});
    for (int i = 0; i < 40; ++i) {
      auto* row = new CListTextElementUI();
      row->SetFixedHeight(kRowHeight);
      list->List()->Add(row);
    }
    laidOut = krvtest::PumpUntil([&] { return !list->manager.IsUpdateNeeded(); });
  }
  ~Desk() { DestroyWindow(top); }
  HWND top = nullptr;
  HWND host = nullptr;
  std::unique_ptr<SkinChild> list;
  std::unique_ptr<SkinChild> other;
  bool laidOut = false;  // the list's rows have their places: clicks at row positions hit them
};

// Whether Down, as the X server delivers it, moves the list's selection on by one row.
bool ListTakesDown(Desk& desk) {
  const int before = desk.list->List()->GetCurSel();
  if (!RealKeyToFocus("Down")) return false;
  return desk.list->List()->GetCurSel() == before + 1;
}

const char kMenuSkin[] = R"(<Window><Menu name="menu" bkcolor="#FFFFFFFF">
  <MenuElement name="delete" text="Delete" width="90" height="25"/></Menu></Window>)";

std::vector<ListTextRow> TextRows(int count) {
  std::vector<ListTextRow> rows(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) rows[static_cast<size_t>(i)].texts = {"R" + std::to_string(i)};
  return rows;
}

ListTextRowLook TextRowLook() {
  ListTextRowLook look;
  look.height = kRowHeight;
  return look;
}

// The clicked row, which holds the keys, goes from the list (deleted, or not among the rows the list
// is filled with again): Down still reaches the list and selects its first row.
TEST(DuiFocusTest, TheKeysStayWithAListWhoseRowHoldingThemGoes) {
  InitUi();
  struct Case {
    const char* what;
    bool textRows;
    std::function<void(CListUI*)> rowGoes;
  } const cases[] = {
      {"a row removed", false, [](CListUI* list) { list->RemoveAt(list->GetCurSel()); }},
      {"a text row removed", true, [](CListUI* list) { list->RemoveAt(list->GetCurSel()); }},
      {"text rows set again without it", true, [](CListUI* list) { list->SetTextRows(TextRows(2), TextRowLook()); }},
      {"every row removed and others added", false,
       [](CListUI* list) {
         list->RemoveAll();
         for (int i = 0; i < 3; ++i) {
           auto* row = new CListTextElementUI();
           row->SetFixedHeight(kRowHeight);
           list->Add(row);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    ASSERT_TRUE(desk.laidOut);
    CListUI* list = desk.list->List();
    if (c.textRows) {
      list->SetTextRows(TextRows(40), TextRowLook());
      ASSERT_TRUE(krvtest::PumpUntil([&] { return !desk.list->manager.IsUpdateNeeded(); }));
    }
    SetFocus(desk.other->hwnd());
    ASSERT_TRUE(RealClick(desk.list->hwnd(), {50, 2 * kRowHeight + kRowHeight / 2}));
    ASSERT_EQ(GetFocus(), desk.list->hwnd());
    ASSERT_EQ(list->GetCurSel(), 2);
    c.rowGoes(list);
    PumpMessages();
    ASSERT_EQ(list->GetCurSel(), -1);
    ASSERT_TRUE(RealKeyToFocus("Down"));
    EXPECT_EQ(list->GetCurSel(), 0) << "Down reached no control of the list's window";
    EXPECT_EQ(desk.other->List()->GetCurSel(), -1);
  }
}

TEST(DuiFocusTest, TheKeyboardComesBackToTheWindowAndControlThatHadIt) {
  InitUi();
  struct Case {
    const char* what;
    std::function<void(Desk&)> awayAndBack;
  } const cases[] = {
      {"a modal loop ends",
       [](Desk& desk) {
         // The step sends no Esc: its end closes the window with IDOK.
         ModalStepWindow modal(VK_ESCAPE, IDOK, [&](ModalStepWindow* self) { EXPECT_EQ(GetFocus(), self->GetHWND()); });
         EXPECT_EQ(modal.Run(desk.top, {100, 100, 300, 220}), static_cast<UINT>(IDOK));
       }},
      {"a pop-up hides",
       [](Desk& desk) {
         HWND popup = MakeTopLevel("popup", WS_POPUP | WS_VISIBLE, desk.top, {100, 100, 300, 220});
         SetFocus(popup);
         ASSERT_TRUE(krvtest::PumpUntil([&] { return QApplication::activeWindow() == WidgetOf(popup); }));
         ShowWindow(popup, SW_HIDE);
         DestroyWindow(popup);
       }},
      {"its page is shown again",
       [](Desk& desk) {
         ShowWindow(desk.host, SW_HIDE);
         EXPECT_EQ(GetFocus(), desk.top) << "a page put away keeps no keys";
         ShowWindow(desk.host, SW_SHOW);
         EXPECT_EQ(RestoreFocusWithin(desk.host), desk.list->hwnd());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    ASSERT_TRUE(desk.laidOut);
    SetFocus(desk.other->hwnd());
    ASSERT_TRUE(RealClick(desk.list->hwnd(), {50, kRowHeight / 2}));
    ASSERT_EQ(GetFocus(), desk.list->hwnd());
    ASSERT_TRUE(ListTakesDown(desk));
    c.awayAndBack(desk);
    PumpMessages();
    EXPECT_EQ(GetFocus(), desk.list->hwnd());
    EXPECT_TRUE(ListTakesDown(desk)) << "the list's row no longer follows Down";
    EXPECT_EQ(desk.other->List()->GetCurSel(), -1);
  }
}

// A click as the X server gives it with no window manager: the window clicked becomes the active one.
// On an X display a real click through the server; offscreen, the click and the activation it brings.
void ClickAsTheServerDoes(HWND hwnd, POINT client) {
  QWidget* widget = WidgetOf(hwnd);
  ASSERT_NE(widget, nullptr);
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    const QPoint at = widget->mapToGlobal(QPoint(client.x, client.y));
    const std::string command =
        "xdotool mousemove --sync " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " click 1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  } else {
    RealClick(hwnd, client);
    widget->activateWindow();
  }
}

// Keys as the X server sends them: to the window it has made active.
void KeyAsTheServerDoes(const char* xName, Qt::Key key) {
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    ASSERT_EQ(std::system((std::string("xdotool key ") + xName).c_str()), 0);
  } else if (QWidget* active = QApplication::activeWindow()) {
    QTest::keyClick(active->focusWidget() ? active->focusWidget() : active, key);
  }
}

// Counts the toolkit's activations of a window.
struct ActivationCount : QObject {
  bool eventFilter(QObject*, QEvent* e) override {
    count += e->type() == QEvent::WindowActivate;
    return false;
  }
  int count = 0;
};

TEST(DuiFocusTest, AClickOnTheWindowBehindAModalWindowLeavesTheKeyboardWithTheModalOne) {
  InitUi();
  Desk desk;
  ASSERT_TRUE(desk.laidOut);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return QApplication::activeWindow() == WidgetOf(desk.top); }));
  ASSERT_TRUE(RealClick(desk.list->hwnd(), {50, kRowHeight / 2}));
  HWND modalWindow = nullptr;
  ActivationCount activations;
  WidgetOf(desk.top)->installEventFilter(&activations);
  // A step that ends without its Esc closes the window with IDOK.
  ModalStepWindow modal(VK_ESCAPE, IDOK, [&](ModalStepWindow* self) {
    modalWindow = self->GetHWND();
    QWidget* modalWidget = WidgetOf(modalWindow);
    ASSERT_TRUE(krvtest::PumpUntil([&] { return QApplication::activeWindow() == modalWidget; }));
    ASSERT_EQ(GetFocus(), modalWindow);
    // The list row behind the modal window, clicked.
    activations.count = 0;
    ClickAsTheServerDoes(desk.list->hwnd(), {50, 3 * kRowHeight + kRowHeight / 2});
    // The server activates the window clicked; the modal window is made the active one again.
    ASSERT_TRUE(krvtest::PumpUntil([&] { return activations.count > 0; }));
    ASSERT_EQ(GetFocus(), modalWindow) << "the disabled window behind took the keyboard";
    ASSERT_TRUE(krvtest::PumpUntil([&] { return QApplication::activeWindow() == modalWidget; }));
    EXPECT_EQ(GetFocus(), modalWindow);
    KeyAsTheServerDoes("Escape", Qt::Key_Escape);
    PumpMessages();
  });
  EXPECT_EQ(modal.Run(desk.top, {250, 150, 410, 250}), static_cast<UINT>(IDCANCEL)) << "Esc never reached the modal window";
  EXPECT_EQ(desk.list->List()->GetCurSel(), 0) << "the click behind the modal window reached the list";
}

// A skin dialog of one field, opened as the program's name dialogs are: its edit is given the focus
// before the window is shown and activated.
const char kNameSkin[] = R"(<Window size="240,120"><VerticalLayout bkcolor="#FFFFFFFF" inset="10,10,10,10">
  <Label text="name" height="24"/><Edit name="name" height="26"/><Control/></VerticalLayout></Window>)";

class NameWindow : public WindowImplBase {
 public:
  CEditUI* Edit() { return static_cast<CEditUI*>(m_PaintManager.FindControl("name")); }

 protected:
  CDuiString GetSkinFile() override { return kNameSkin; }
  LPCTSTR GetWindowClassName() const override { return "KrvFocusTestName"; }
};

// A key typed as a person types it, once the window has become the active one.
void TypeInto(HWND window, const char* xName, Qt::Key key) {
  ASSERT_TRUE(krvtest::PumpUntil([&] { return QApplication::activeWindow() == WidgetOf(window); }));
  KeyAsTheServerDoes(xName, key);
}

TEST(DuiFocusTest, AWindowGivenTheKeyboardPassesItToItsFieldDrawnFocusedAndEscClosesItFromThere) {
  InitUi();
  Desk desk;
  ASSERT_TRUE(desk.laidOut);
  ASSERT_TRUE(RealClick(desk.list->hwnd(), {50, kRowHeight / 2}));
  NameWindow dialog;
  ASSERT_TRUE(dialog.Create(desk.top, nullptr, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW));
  const HWND window = dialog.GetHWND();
  CEditUI* edit = dialog.Edit();
  ASSERT_NE(edit, nullptr);
  edit->SetFocus();
  dialog.CenterWindow();
  dialog.ShowWindow(true, true);  // as the modal loop shows it
  EXPECT_TRUE(edit->IsFocused());
  for (auto [xName, key] : {std::pair{"a", Qt::Key_A}, std::pair{"b", Qt::Key_B}}) TypeInto(window, xName, key);
  EXPECT_TRUE(krvtest::PumpUntil([&] { return std::string(edit->GetText().GetString()) == "ab"; }))
      << "typed into the field drawn focused: \"" << edit->GetText().GetString() << "\"";

  // The keyboard given to the window itself (as after a message box over it) goes on into the field.
  SetFocus(window);
  EXPECT_TRUE(IsChild(window, GetFocus())) << "the keyboard stayed on the window, not in its field";
  TypeInto(window, "c", Qt::Key_C);
  EXPECT_TRUE(krvtest::PumpUntil([&] { return std::string(edit->GetText().GetString()) == "abc"; }))
      << "\"" << edit->GetText().GetString() << "\"";

  // Esc pressed in the field closes the dialog; the keys go back to the list that had them.
  TypeInto(window, "Escape", Qt::Key_Escape);
  EXPECT_TRUE(krvtest::PumpUntil([&] { return !IsWindow(window); })) << "Esc in the field left the dialog open";
  EXPECT_EQ(GetFocus(), desk.list->hwnd());
}

// The keys after a pop-up has gone, given as the X server gives them: a row menu's item chosen with a click,
// an alert pop-up that never activates clicked and hidden (its close box). On an X display the X input
// focus must be back on the main window, or the keys typed next go nowhere.
TEST(DuiFocusTest, AfterAMenuChoiceOrAClickedAlertPopUpTheKeysGoOnToTheList) {
  InitUi();
  Desk desk;
  ASSERT_TRUE(desk.laidOut);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return QApplication::activeWindow() == WidgetOf(desk.top); }));
  ClickAsTheServerDoes(desk.list->hwnd(), {50, kRowHeight / 2});
  ASSERT_TRUE(krvtest::PumpUntil([&] { return desk.list->List()->GetCurSel() == 0; }));
  const auto downMovesTheList = [&](const char* after) {
    SCOPED_TRACE(after);
    const int before = desk.list->List()->GetCurSel();
    ASSERT_TRUE(krvtest::PumpUntil([&] { return QApplication::activeWindow() == WidgetOf(desk.top); }))
        << "the main window did not become the active one again";
    KeyAsTheServerDoes("Down", Qt::Key_Down);
    EXPECT_TRUE(krvtest::PumpUntil([&] { return desk.list->List()->GetCurSel() == before + 1; }))
        << "Down did not reach the list (selected " << desk.list->List()->GetCurSel() << ")";
  };
  downMovesTheList("the list clicked");

  CMenuWnd menu;
  ASSERT_TRUE(menu.Init(kMenuSkin, POINT{100, 100}, &desk.list->manager));
  const HWND menuWindow = menu.GetHWND();
  ASSERT_TRUE(krvtest::PumpUntil([&] { return QApplication::activeWindow() == WidgetOf(menuWindow); }));
  ClickAsTheServerDoes(menuWindow, {40, 12});
  ASSERT_TRUE(krvtest::PumpUntil([&] { return desk.list->menuChoices == 1 && !IsWindow(menuWindow); }));
  ASSERT_EQ(desk.list->List()->GetCurSel(), -1) << "the menu's choice deleted the selected row";
  downMovesTheList("a menu's choice deleting the row");

  const HWND popup = CreateWindowExA(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, "KrvFocusTestTop", "alert", WS_POPUP, 300,
                                     200, 120, 100, desk.top, nullptr, nullptr, nullptr);
  ShowWindow(popup, SW_SHOWNOACTIVATE);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return WidgetOf(popup)->isVisible(); }));

  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    ClickAsTheServerDoes(popup, {100, 10});
  } else {
    RealClick(popup, {100, 10});
  }
  PumpMessages();
  EXPECT_NE(GetFocus(), popup) << "a window that never activates took the keyboard";
  ShowWindow(popup, SW_HIDE);  // its close box
  downMovesTheList("the alert pop-up's close box");
  DestroyWindow(popup);
}

}  // namespace
