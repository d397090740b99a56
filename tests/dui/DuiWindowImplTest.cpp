// Skin windows of their own class: built from a skin file in the application folder, shown modally
// with the code their Close gives, closed by Esc, dragged by the caption, centred over their owner.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/dui/WindowImplBase.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "tests/dui/DuiTestSupport.h"
#include "tests/support/Deadline.h"
#include "tests/support/TempAppDir.h"

namespace {

// Sparkline is not a built-in tag: the page gets it only through CreateControl, which the first
// test checks by finding "custom". The 30-pixel caption with closebtn inside it is what the
// hit-test cases probe.
const char kSkin[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="200,100" caption="0,0,0,30" roundcorner="4,4">
  <VerticalLayout name="root" bkcolor="#FFF8FAF9">
    <HorizontalLayout name="bar" height="30">
      <Label name="title" text="t"/>
      <Button name="closebtn" width="20" height="20"/>
    </HorizontalLayout>
    <Sparkline name="custom" height="20"/>
    <Button name="ok" text="ok" height="30"/>
  </VerticalLayout>
</Window>)";

// A 4-pixel size box on each edge and a 30-pixel caption, used by the hit-test cases and as a
// plain owner window.
const char kSizedSkin[] = R"(<Window size="200,100" sizebox="4,4,4,4" caption="0,0,0,30">
  <VerticalLayout name="root"/></Window>)";

// What a window tells the test, kept outside the window so that it outlives a window that deletes
// itself.
struct Trace {
  // Raised by InitWindow, once for each Create that built its skin.
  int initCount = 0;
  // Raised after the base's final handling and before any self-delete, so it can be read after the
  // window is gone.
  int finalCount = 0;
  int windowInit = 0;
  std::string lastClick;
};

// Reports to a shared Trace, names its skin file and class, turns the Sparkline tag into a plain
// control, and deletes itself on its final message only when ownsSelf is set.
class TestWnd : public WindowImplBase {
 public:
  TestWnd(std::shared_ptr<Trace> trace, std::string skin, bool ownsSelf)
      : m_trace(std::move(trace)), m_skin(std::move(skin)), m_ownsSelf(ownsSelf) {}

  void InitWindow() override { ++m_trace->initCount; }
  // Counts windowinit, then hands every message to the base so the base's own handling still runs.
  void Notify(TNotifyUI& msg) override {
    if (msg.sType == "windowinit") ++m_trace->windowInit;
    WindowImplBase::Notify(msg);
  }
  void OnClick(TNotifyUI& msg) override {
    m_trace->lastClick = msg.pSender->GetName().GetString();
    // The 7 given to Close is what ShowModal answers in the button case.
    if (msg.pSender->GetName() == "ok") Close(7);
  }

 protected:
  CDuiString GetSkinFile() override { return m_skin.c_str(); }
  LPCTSTR GetWindowClassName() const override { return "KrvTestWnd"; }
  CControlUI* CreateControl(LPCTSTR pstrClass) override {
    // Any other tag gives nullptr, leaving it to the builder.
    return std::string(pstrClass) == "Sparkline" ? new CControlUI() : nullptr;
  }
  void OnFinalMessage(HWND hWnd) override {
    // Nothing touches members after the delete, which is why the counts live in a Trace the test
    // also holds.
    WindowImplBase::OnFinalMessage(hWnd);
    ++m_trace->finalCount;
    // Windows on the stack or in a unique_ptr pass false, so they are not deleted twice.
    if (m_ownsSelf) delete this;
  }

 private:
  std::shared_ptr<Trace> m_trace;
  std::string m_skin;
  bool m_ownsSelf;
};

class WindowImplTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitUi();
    dir.write("win.xml", kSkin);
    dir.write("sized.xml", kSizedSkin);
  }

  // A heap window that deletes itself when its window goes, as the program's pop-ups do.
  TestWnd* MakePopup(HWND owner = nullptr, const char* skin = "win.xml") {
    auto* wnd = new TestWnd(trace, skin, true);
    if (!wnd->Create(owner, "test", WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW)) {
      return nullptr;
    }
    return wnd;
  }

  // Posted, not sent, so the click is handled only once a loop pumps messages. The centre is read
  // from the current layout, so the page must be laid out first.
  static void PostClick(HWND hwnd, CControlUI* control) {
    RECT rc = control->GetPos();
    LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    PostMessageA(hwnd, WM_MOUSEMOVE, 0, at);
    PostMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(hwnd, WM_LBUTTONUP, 0, at);
  }

  TempAppDir dir;
  std::shared_ptr<Trace> trace = std::make_shared<Trace>();
};

TEST_F(WindowImplTest, CreateBuildsTheSkinSizesTheWindowAndInitialisesOnce) {
  TestWnd* wnd = MakePopup();
  ASSERT_NE(wnd, nullptr);
  HWND hwnd = wnd->GetHWND();
  RECT rc{};
  GetClientRect(hwnd, &rc);
  // The client area is the skin's size="200,100".
  EXPECT_EQ(RectText(rc), "0,0,200,100");
  EXPECT_EQ(trace->initCount, 1);
  EXPECT_NE(wnd->GetPaintManager().FindControl("custom"), nullptr) << "the custom tag came from CreateControl";
  EXPECT_EQ(GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CAPTION, 0);
  wnd->ShowWindow(true, false);
  // windowinit needs the window shown and messages pumped, unlike InitWindow, which already ran
  // inside Create.
  EXPECT_TRUE(krvtest::PumpUntil([&] { return trace->windowInit == 1; }));
  DestroyWindow(hwnd);
  // DestroyWindow ends in the final message before it returns, so the count is already 1; wnd has
  // deleted itself and is not used again.
  EXPECT_EQ(trace->finalCount, 1);
}

TEST_F(WindowImplTest, ASkinThatCannotBeBuiltRefusesTheWindow) {
  // With no skin file, Create fails and InitWindow never runs.
  EXPECT_EQ(MakePopup(nullptr, "missing.xml"), nullptr);
  EXPECT_EQ(trace->initCount, 0);
}

TEST_F(WindowImplTest, ShowModalAnswersTheCodeOfTheWayTheWindowClosed) {
  struct Case {
    const char* how;
    int expected;
  };
  const Case cases[] = {{"button closes with 7", 7}, {"escape", IDCANCEL}, {"system close", IDCANCEL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Each case has its own Trace, so finalCount counts only that case's window.
    auto local = std::make_shared<Trace>();
    auto* wnd = new TestWnd(local, "win.xml", true);
    ASSERT_NE(wnd->Create(nullptr, "modal", WS_POPUP, WS_EX_TOOLWINDOW), nullptr);
    HWND hwnd = wnd->GetHWND();
    std::string how = c.how;
    if (how == "button closes with 7") {
      // PostClick reads the button's rectangle right away, so the page is laid out first to give
      // it a real one.
      wnd->GetPaintManager().SetLayoutRect(RECT{0, 0, 200, 100});
      PostClick(hwnd, wnd->GetPaintManager().FindControl("ok"));
    } else if (how == "escape") {
      PostMessageA(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    } else {
      PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    // All three messages were posted before ShowModal, so it is the modal loop that handles them.
    EXPECT_EQ(static_cast<int>(wnd->ShowModal()), c.expected);
    // Only the handle value and the local trace are read, since the window has deleted itself.
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(local->finalCount, 1) << "the window deleted itself exactly once";
  }
}

// Read from inside the modal loop by a timer of the pop-up.
HWND g_ownerSeen = nullptr;
// -1 means the timer never ran; otherwise 1 or 0 for whether the owner was enabled while the loop
// ran.
int g_ownerEnabledDuring = -1;

TEST_F(WindowImplTest, TheOwnerIsDisabledWhileAModalWindowRunsAndEnabledAfter) {
  auto ownerTrace = std::make_shared<Trace>();
  TestWnd owner(ownerTrace, "win.xml", false);
  ASSERT_NE(owner.Create(nullptr, "owner", WS_POPUP, 0), nullptr);
  owner.ShowWindow(true, false);
  TestWnd* popup = MakePopup(owner);
  ASSERT_NE(popup, nullptr);
  g_ownerSeen = owner;
  g_ownerEnabledDuring = -1;
  // The callback must be a plain function pointer and cannot capture, hence the globals. It kills
  // its timer so it runs once inside the modal loop, samples the owner, then ends the loop with
  // Esc.
  SetTimer(*popup, 1, 1, [](HWND hwnd, UINT, UINT_PTR, DWORD) {
    KillTimer(hwnd, 1);
    g_ownerEnabledDuring = IsWindowEnabled(g_ownerSeen) ? 1 : 0;
    PostMessageA(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  EXPECT_EQ(static_cast<int>(popup->ShowModal()), IDCANCEL);
  // 0 here and enabled afterwards: disabled only for the length of the loop.
  EXPECT_EQ(g_ownerEnabledDuring, 0);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

// A window run modally from inside another's modal loop (a message box over a pop-up): the inner
// loop answers first, then the outer one with its own code.
int g_innerResult = -1;
// Global for the same reason: the timer callback cannot capture the test's locals.
TestWnd* g_outer = nullptr;

TEST_F(WindowImplTest, ModalLoopsNestAndEachAnswersItsOwnCode) {
  TestWnd* outer = MakePopup();
  ASSERT_NE(outer, nullptr);
  g_innerResult = -1;
  // The timer fires inside the outer window's modal loop and starts a second modal loop within it.
  SetTimer(*outer, 1, 1, [](HWND hwnd, UINT, UINT_PTR, DWORD) {
    KillTimer(hwnd, 1);
    auto* inner = new TestWnd(std::make_shared<Trace>(), "win.xml", true);
    inner->Create(hwnd, "inner", WS_POPUP, WS_EX_TOOLWINDOW);
    // Posted before the inner ShowModal, so the inner loop is the one that reads the Esc.
    PostMessageA(*inner, WM_KEYDOWN, VK_ESCAPE, 0);
    g_innerResult = static_cast<int>(inner->ShowModal());
    // The outer window's loop is still running: close it with a code of its own.
    g_outer->Close(9);
  });
  g_outer = outer;
  // 9 is the code the timer gave Close after the inner loop had answered.
  EXPECT_EQ(static_cast<int>(outer->ShowModal()), 9);
  EXPECT_EQ(g_innerResult, IDCANCEL);
  // Only the outer window used the fixture's trace, so 1 means it was destroyed exactly once.
  EXPECT_EQ(trace->finalCount, 1);
}

TEST_F(WindowImplTest, TheCaptionDragsExceptOnItsButtonsAndTheSizeBoxSizes) {
  TestWnd* wnd = MakePopup();
  ASSERT_NE(wnd, nullptr);
  HWND hwnd = wnd->GetHWND();
  MoveWindow(hwnd, 50, 60, 200, 100, TRUE);
  // Laid out explicitly so closebtn has a real rectangle before it is hit-tested.
  wnd->GetPaintManager().SetLayoutRect(RECT{0, 0, 200, 100});
  RECT close = wnd->GetPaintManager().FindControl("closebtn")->GetPos();

  auto sized = std::make_unique<TestWnd>(trace, "sized.xml", false);
  ASSERT_NE(sized->Create(nullptr, "sized", WS_POPUP, 0), nullptr);
  MoveWindow(sized->GetHWND(), 300, 60, 200, 100, TRUE);

  struct Case {
    HWND hwnd;
    int x, y;  // client coordinates
    LRESULT expected;
  };
  // For the sized skin, 1,1 falls in the 4-pixel corner (top-left), 198 is past 200-4 (right
  // edge), and 100,10 is below the size box but within the 30-pixel caption. In the first skin,
  // 0,0 is caption because there is no size box.
  const Case cases[] = {
      {hwnd, 10, 10, HTCAPTION},
      {hwnd, (close.left + close.right) / 2, (close.top + close.bottom) / 2, HTCLIENT},
      {hwnd, 10, 50, HTCLIENT},
      {hwnd, 0, 0, HTCAPTION},  // no size box in this skin
      {sized->GetHWND(), 1, 1, HTTOPLEFT},
      {sized->GetHWND(), 100, 1, HTTOP},
      {sized->GetHWND(), 198, 50, HTRIGHT},
      {sized->GetHWND(), 198, 98, HTBOTTOMRIGHT},
      {sized->GetHWND(), 100, 10, HTCAPTION},
      {sized->GetHWND(), 100, 60, HTCLIENT},
  };
  for (const Case& c : cases) {
    POINT pt{c.x, c.y};
    // WM_NCHITTEST takes screen coordinates, so each client point is mapped first.
    ClientToScreen(c.hwnd, &pt);
    EXPECT_EQ(SendMessageA(c.hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)), c.expected) << c.x << "," << c.y;
  }
  DestroyWindow(hwnd);
}

TEST_F(WindowImplTest, CenterWindowCentresOverTheOwnerOrTheWorkArea) {
  auto ownerTrace = std::make_shared<Trace>();
  TestWnd owner(ownerTrace, "sized.xml", false);
  ASSERT_NE(owner.Create(nullptr, "owner", WS_POPUP, 0), nullptr);
  // The owner at 100,120 with size 600x400 has its centre at (400, 320), where the owned window
  // should centre.
  MoveWindow(owner, 100, 120, 600, 400, TRUE);
  owner.ShowWindow(true, false);

  auto center = [](HWND hwnd) {
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  };
  TestWnd* owned = MakePopup(owner);
  ASSERT_NE(owned, nullptr);
  owned->CenterWindow();
  POINT c = center(*owned);
  // A tolerance of 1 absorbs integer halving of odd sizes.
  EXPECT_NEAR(c.x, 400, 1);
  EXPECT_NEAR(c.y, 320, 1);
  DestroyWindow(*owned);

  TestWnd* alone = MakePopup();
  ASSERT_NE(alone, nullptr);
  alone->CenterWindow();
  RECT area{};
  // With no owner, the window centres on the work area.
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  c = center(*alone);
  EXPECT_NEAR(c.x, (area.left + area.right) / 2, 1);
  EXPECT_NEAR(c.y, (area.top + area.bottom) / 2, 1);
  DestroyWindow(*alone);
}

}  // namespace
