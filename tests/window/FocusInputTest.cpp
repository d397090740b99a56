// The keyboard follows the window layer's focus: a posted WM_SETFOCUS moves it as SetFocus does, and
// a key pressed once into a built-in edit reaches the edit's window once. Keys are real Qt key
// events delivered to the widget that has the toolkit's focus, as the X server's keys are.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <thread>
#include <vector>

#include "platform/qt/QtWindowTable.h"
#include "tests/window/TestWindow.h"

namespace {

// Runs what is queued for the UI thread.
void Pump() {
  for (int i = 0; i < 3; ++i) PumpMessages();
}

TEST(FocusInputTest, PostedSetFocusMovesTheKeyboardWithinTheWindowThatHasIt) {
  InitUi();
  RecordingWindow top(WS_POPUP | WS_VISIBLE, nullptr, {20, 20, 420, 320});
  RecordingWindow page(WS_CHILD | WS_VISIBLE, top.hwnd(), {0, 0, 200, 100});
  RecordingWindow chart(WS_CHILD | WS_VISIBLE, top.hwnd(), {0, 100, 200, 200});
  RecordingWindow hidden(WS_CHILD, top.hwnd(), {200, 0, 300, 100});
  RecordingWindow other(WS_POPUP | WS_VISIBLE, nullptr, {500, 20, 700, 220});
  Pump();  // the activations of the windows just shown
  SetFocus(page.hwnd());
  Pump();
  ASSERT_EQ(GetFocus(), page.hwnd());
  page.Clear();

  // The chart asks for the keyboard: it takes it, with the messages of a focus change.
  PostMessageA(chart.hwnd(), WM_SETFOCUS, 0, 0);
  Pump();
  EXPECT_EQ(GetFocus(), chart.hwnd());
  EXPECT_EQ(QApplication::focusWidget(), WidgetOf(chart.hwnd()));
  EXPECT_EQ(page.Count(WM_KILLFOCUS), 1u);
  ASSERT_EQ(chart.Count(WM_SETFOCUS), 1u);
  EXPECT_EQ(chart.Messages(WM_SETFOCUS)[0].wParam, reinterpret_cast<WPARAM>(page.hwnd()));
  // Keys typed now are the chart's.
  chart.Clear();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(chart.Count(WM_KEYDOWN), 1u);

  struct Case {
    const char* what;
    HWND asking;
  } const refused[] = {{"a hidden window", hidden.hwnd()}, {"a window of another top-level window", other.hwnd()}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    chart.Clear();
    PostMessageA(c.asking, WM_SETFOCUS, 0, 0);
    Pump();
    EXPECT_EQ(GetFocus(), chart.hwnd());
    EXPECT_EQ(chart.Count(WM_KILLFOCUS), 0u);
  }
  // Asked for while it has the keyboard: the window is told again and nothing moves.
  chart.Clear();
  PostMessageA(chart.hwnd(), WM_SETFOCUS, 0, 0);
  Pump();
  EXPECT_EQ(GetFocus(), chart.hwnd());
  EXPECT_EQ(chart.Count(WM_SETFOCUS), 1u);
  EXPECT_EQ(chart.Count(WM_KILLFOCUS), 0u);
}

// A busy program reads the mouse's move onto the chart and the key that follows in one go: the chart's
// request for the keyboard, posted while the move was handled, is still queued when the key is. The
// request comes first, as posted messages come before later input, so the key is the chart's.
TEST(FocusInputTest, AKeyAfterAPostedRequestForTheKeyboardGoesToTheWindowThatAsked) {
  InitUi();
  RecordingWindow top(WS_POPUP | WS_VISIBLE, nullptr, {20, 20, 420, 320});
  RecordingWindow page(WS_CHILD | WS_VISIBLE, top.hwnd(), {0, 0, 200, 100});
  RecordingWindow chart(WS_CHILD | WS_VISIBLE, top.hwnd(), {0, 100, 200, 200});
  Pump();
  SetFocus(page.hwnd());
  Pump();
  ASSERT_EQ(GetFocus(), page.hwnd());
  page.Clear();
  chart.Clear();

  PostMessageA(chart.hwnd(), WM_SETFOCUS, 0, 0);
  QTest::keyPress(WidgetOf(page.hwnd()), Qt::Key_Down);  // before the queue has come round
  EXPECT_EQ(GetFocus(), chart.hwnd());
  QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(chart.Count(WM_KEYDOWN), 1u);
  EXPECT_EQ(chart.Count(WM_KEYUP), 1u);
  EXPECT_EQ(page.Count(WM_KEYDOWN), 0u);
  // The request, when it comes round, finds the chart with the keyboard: nothing moves again.
  Pump();
  EXPECT_EQ(GetFocus(), chart.hwnd());
  EXPECT_EQ(chart.Count(WM_SETFOCUS), 1u);
  EXPECT_EQ(page.Count(WM_KILLFOCUS), 1u);
}

// Two charts on a page, a window of the page that cannot take the keyboard, and the page with it.
struct Charts {
  Charts() {
    Pump();
    SetFocus(page.hwnd());
    Pump();
  }
  RecordingWindow top{WS_POPUP | WS_VISIBLE, nullptr, {20, 20, 420, 320}};
  RecordingWindow page{WS_CHILD | WS_VISIBLE, top.hwnd(), {0, 0, 400, 100}};
  RecordingWindow a{WS_CHILD | WS_VISIBLE, top.hwnd(), {0, 100, 200, 300}};
  RecordingWindow b{WS_CHILD | WS_VISIBLE, top.hwnd(), {200, 100, 400, 300}};
  RecordingWindow hidden{WS_CHILD, top.hwnd(), {0, 0, 100, 100}};
};

void AskForKeyboard(const RecordingWindow& w) { PostMessageA(w.hwnd(), WM_SETFOCUS, 0, 0); }

// The mouse crosses several charts before a busy program reads the key that follows: every request
// they posted is still queued. The key and then the keyboard go where handling the requests in order
// leaves it: with the last window that can take it.
TEST(FocusInputTest, AKeyAfterSeveralRequestsForTheKeyboardGoesToTheLastWindowThatCanTakeIt) {
  InitUi();
  struct Case {
    const char* what;
    std::function<RecordingWindow*(Charts&)> ask;  // posts the requests; the window that should get the key
  } const cases[] = {
      {"the mouse crosses a onto b",
       [](Charts& c) {
         AskForKeyboard(c.a);
         AskForKeyboard(c.b);
         return &c.b;
       }},
      {"b asks from another thread",
       [](Charts& c) {
         AskForKeyboard(c.a);
         std::thread([&] { AskForKeyboard(c.b); }).join();
         return &c.b;
       }},
      {"the last to ask cannot take it",
       [](Charts& c) {
         AskForKeyboard(c.a);
         AskForKeyboard(c.hidden);
         return &c.a;
       }},
      {"the last to ask is gone",
       [](Charts& c) {
         AskForKeyboard(c.a);
         AskForKeyboard(c.b);
         DestroyWindow(c.b.hwnd());
         return &c.a;
       }},
      {"the last to ask has it already",
       [](Charts& c) {
         SetFocus(c.b.hwnd());
         Pump();
         AskForKeyboard(c.a);
         AskForKeyboard(c.b);
         return &c.b;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Charts charts;
    RecordingWindow* expected = c.ask(charts);
    RecordingWindow* const all[] = {&charts.page, &charts.a, &charts.b};
    for (RecordingWindow* w : all) w->Clear();

    QTest::keyPress(WidgetOf(GetFocus()), Qt::Key_Down);  // before the queue has come round
    EXPECT_EQ(GetFocus(), expected->hwnd());
    QTest::keyRelease(WidgetOf(GetFocus()), Qt::Key_Down);
    for (RecordingWindow* w : all) {
      EXPECT_EQ(w->Count(WM_KEYDOWN), w == expected ? 1u : 0u);
      EXPECT_EQ(w->Count(WM_KEYUP), w == expected ? 1u : 0u);
    }
    // The requests, when they come round, have been answered: the keyboard stays.
    Pump();
    EXPECT_EQ(GetFocus(), expected->hwnd());
    EXPECT_EQ(charts.a.Count(WM_SETFOCUS), expected == &charts.a ? 1u : 0u);
  }
}

TEST(FocusInputTest, AWindowPutAwayGivesTheKeyboardToItsParent) {
  InitUi();
  RecordingWindow top(WS_POPUP | WS_VISIBLE, nullptr, {20, 20, 420, 320});
  RecordingWindow page(WS_CHILD | WS_VISIBLE, top.hwnd(), {0, 0, 400, 300});
  RecordingWindow chart(WS_CHILD | WS_VISIBLE, page.hwnd(), {0, 0, 200, 200});
  RecordingWindow list(WS_CHILD | WS_VISIBLE, top.hwnd(), {0, 0, 400, 300});
  Pump();
  SetFocus(list.hwnd());
  ShowWindow(page.hwnd(), SW_HIDE);  // without the keyboard: nothing moves
  EXPECT_EQ(GetFocus(), list.hwnd());

  ShowWindow(page.hwnd(), SW_SHOW);
  SetFocus(chart.hwnd());
  chart.Clear();
  ShowWindow(page.hwnd(), SW_HIDE);  // the page around the window with the keyboard
  Pump();
  EXPECT_EQ(GetFocus(), top.hwnd());
  ASSERT_EQ(QApplication::focusWidget(), WidgetOf(top.hwnd()));
  EXPECT_EQ(chart.Count(WM_KILLFOCUS), 1u);
  top.Clear();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
  EXPECT_EQ(chart.Count(WM_KEYDOWN), 0u) << "the put-away chart got a key";
  EXPECT_EQ(top.Count(WM_KEYDOWN), 1u);

  // A pop-up that had the keyboard hands it back to its owner; over a disabled owner it keeps it
  // (the owner of a modal window gets it when the modal loop has enabled it again).
  for (bool ownerEnabled : {true, false}) {
    SCOPED_TRACE(ownerEnabled ? "owner enabled" : "owner disabled");
    RecordingWindow popup(WS_POPUP | WS_VISIBLE, top.hwnd(), {100, 100, 200, 200});
    Pump();
    SetFocus(popup.hwnd());
    EnableWindow(top.hwnd(), ownerEnabled);
    ShowWindow(popup.hwnd(), SW_HIDE);
    EXPECT_EQ(GetFocus(), ownerEnabled ? top.hwnd() : popup.hwnd());
    EnableWindow(top.hwnd(), TRUE);
  }
}

// A container shows a page again (Esc back to it): the page takes up its keys where they were, unless
// the user types into another window by now.
TEST(FocusInputTest, APageShownAgainTakesTheKeyboardBackUnlessItIsElsewhere) {
  InitUi();
  struct Desk {
    RecordingWindow top{WS_POPUP | WS_VISIBLE, nullptr, {20, 20, 420, 320}};
    RecordingWindow host{WS_CHILD | WS_VISIBLE, top.hwnd(), {0, 0, 400, 300}};
    RecordingWindow tabs{WS_CHILD | WS_VISIBLE, host.hwnd(), {0, 0, 400, 30}};
    RecordingWindow page{WS_CHILD | WS_VISIBLE, host.hwnd(), {0, 30, 400, 300}};
    RecordingWindow list{WS_CHILD | WS_VISIBLE, page.hwnd(), {0, 0, 400, 270}};
    RecordingWindow other{WS_POPUP | WS_VISIBLE, nullptr, {500, 20, 700, 220}};
  };
  struct Case {
    const char* what;
    HWND (*keyboard)(const Desk&);  // where the keyboard is when the page is shown again
    bool restored;
  } const cases[] = {
      {"in the container", [](const Desk& d) { return d.host.hwnd(); }, true},
      {"in a window inside it", [](const Desk& d) { return d.tabs.hwnd(); }, true},
      {"nowhere", [](const Desk&) -> HWND { return nullptr; }, true},
      {"in another window", [](const Desk& d) { return d.other.hwnd(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Pump();
    SetFocus(desk.list.hwnd());  // the row the user clicked
    const HWND away = c.keyboard(desk);
    SetFocus(away);
    ASSERT_EQ(GetFocus(), away);
    const HWND given = RestoreFocusWithinUnlessElsewhere(desk.host.hwnd(), desk.page.hwnd());
    EXPECT_EQ(given, c.restored ? desk.list.hwnd() : nullptr);
    EXPECT_EQ(GetFocus(), c.restored ? desk.list.hwnd() : away);
  }
}

// The built-in edit's messages, recorded ahead of its own procedure.
std::vector<RecordedMessage> g_editLog;
WNDPROC g_editProc = nullptr;

LRESULT RecordEdit(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) g_editLog.push_back({hwnd, message, wParam, lParam});
  return CallWindowProcA(g_editProc, hwnd, message, wParam, lParam);
}

size_t CountOf(UINT message, WPARAM wParam) {
  size_t n = 0;
  for (const RecordedMessage& m : g_editLog) n += m.message == message && m.wParam == wParam;
  return n;
}

TEST(FocusInputTest, AKeyPressedOnceInAnEditReachesItsWindowOnce) {
  InitUi();
  RecordingWindow top(WS_POPUP | WS_VISIBLE, nullptr, {20, 20, 320, 120});
  HWND edit = CreateWindowExA(0, "EDIT", "600", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, top.hwnd(), nullptr, nullptr,
                              nullptr);
  ASSERT_NE(edit, nullptr);
  g_editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordEdit)));
  Pump();
  SetFocus(edit);
  Pump();
  QWidget* field = QApplication::focusWidget();
  ASSERT_TRUE(qobject_cast<QLineEdit*>(field)) << "the edit's field has the toolkit's focus";

  // Keys the line edit uses and keys it leaves alone alike.
  struct Case {
    Qt::Key key;
    WPARAM vk;
  } const cases[] = {{Qt::Key_Down, VK_DOWN}, {Qt::Key_Up, VK_UP}, {Qt::Key_Escape, VK_ESCAPE},
                     {Qt::Key_Home, VK_HOME}, {Qt::Key_A, 'A'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.vk));
    g_editLog.clear();
    top.Clear();
    QTest::keyClick(field, c.key);
    EXPECT_EQ(CountOf(WM_KEYDOWN, c.vk), 1u);
    EXPECT_EQ(CountOf(WM_KEYUP, c.vk), 1u);
    EXPECT_EQ(top.Count(WM_KEYDOWN), 0u) << "a key of the edit's is not its parent's";
  }
  EXPECT_EQ(CountOf(WM_CHAR, 'a'), 1u);
  EXPECT_EQ(qobject_cast<QLineEdit*>(field)->text(), QString("a600")) << "Home then a: the field still types";
  DestroyWindow(edit);
}

}  // namespace
