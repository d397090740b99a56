// A skin page in a real window: the window's messages reach the paint manager, which lays the page
// out to the client area, paints it, and turns clicks into notifications. The page is captured as PNG.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "tests/dui/DuiTestSupport.h"
#include "tests/support/Deadline.h"
#include "tests/support/TempAppDir.h"

namespace {

// A bare window class whose procedure passes every message to a paint manager, building the page
// from m_xml during WM_CREATE.
class SkinWindow {
 public:
  explicit SkinWindow(const char* xml) {
    InitUi();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &SkinWindow::Proc;
    wc.lpszClassName = "KrvSkinTestWindow";
    // On a second construction, the registration fails and the first one stays in use, with the
    // same procedure.
    RegisterClassExA(&wc);
    // Must be set before CreateWindowExA, because WM_CREATE reads it during that call. The pointer
    // is kept, not copied, so the text must outlive the window.
    m_xml = xml;
    // this travels as the create parameter and is picked up on WM_NCCREATE.
    m_hwnd = CreateWindowExA(0, "KrvSkinTestWindow", "skin", WS_POPUP, 0, 0, 240, 120, nullptr, nullptr, nullptr, this);
  }
  ~SkinWindow() {
    if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
  }

  HWND hwnd() const { return m_hwnd; }
  CPaintManagerUI manager;
  CDialogBuilder builder;
  NotifyRecorder recorder;

 private:
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      // Messages that arrive before this find no self and go to DefWindowProcA.
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<SkinWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_CREATE) {
      // The manager is bound to the window before the page is built into it. The recorder joins
      // after the build, yet windowinit still reaches it, because that notification comes later,
      // once the window is shown.
      self->manager.Init(hwnd);
      self->manager.AttachDialog(self->builder.Create(self->m_xml, nullptr, nullptr, &self->manager));
      self->manager.AddNotifier(&self->recorder);
    }
    // The stored pointer is cleared so later messages find no self; this message itself still
    // reaches the manager, since self was already read.
    if (message == WM_NCDESTROY) SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    LRESULT result = 0;
    // The manager decides first; whatever it leaves goes to DefWindowProcA.
    if (self->manager.MessageHandler(message, wParam, lParam, result)) return result;
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }

  HWND m_hwnd = nullptr;
  const char* m_xml = nullptr;
};

const char kPage[] = R"(<Window size="240,120"><Font id="0" name="WenQuanYi Micro Hei" size="13" default="true"/>
  <VerticalLayout name="root" bkcolor="#FFF4F6FA" inset="8,8,8,8" childpadding="6">
    <Label name="title" height="24" text="Korvane" textcolor="#FF1F3A60" bkcolor="#FFDCE4F0" align="center"/>
    <HorizontalLayout height="28" childpadding="6">
      <Option name="a" group="g" selected="true" text="Day" width="60" bkcolor="#FFFFFFFF" selectedbkcolor="#FF3C78D8" selectedtextcolor="#FFFFFFFF" bordersize="1" bordercolor="#FF3C78D8"/>
      <Option name="b" group="g" text="Week" width="60" bkcolor="#FFFFFFFF" selectedbkcolor="#FF3C78D8" selectedtextcolor="#FFFFFFFF" bordersize="1" bordercolor="#FF3C78D8"/>
      <Control/>
      <Button name="ok" text="OK" width="60" bkcolor="#FF2E8B57" textcolor="#FFFFFFFF"/>
    </HorizontalLayout>
    <Text name="note" text="Skin page in a real window" textcolor="#FF555555"/>
  </VerticalLayout></Window>)";

TEST(SkinWindowTest, LaysOutToTheClientAreaPaintsAndClicks) {
  SkinWindow window(kPage);
  ASSERT_NE(window.hwnd(), nullptr);
  ShowWindow(window.hwnd(), SW_SHOW);
  krvtest::PumpUntil([&] { return !window.recorder.log.empty(); });
  ASSERT_NE(window.manager.GetRoot(), nullptr);
  EXPECT_EQ(window.recorder.Summary({}).front(), "windowinit:root");
  EXPECT_EQ(RectText(window.manager.FindControl("root")->GetPos()), "0,0,240,120");
  // The content spans 8..232 inside the 8-pixel inset, and the 60-wide OK button ends it at
  // 172..232. Vertically it spans 8+24+6=38 to 38+28=66.
  EXPECT_EQ(RectText(window.manager.FindControl("ok")->GetPos()), "172,38,232,66");

  RECT ok = window.manager.FindControl("ok")->GetPos();
  // 5 pixels in from the corner, well inside the button.
  LPARAM at = MAKELPARAM(ok.left + 5, ok.top + 5);
  // Sent, not posted, so the click is recorded before SendMessageA returns.
  SendMessageA(window.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(window.hwnd(), WM_LBUTTONUP, 0, at);
  EXPECT_EQ(window.recorder.Summary().back(), "click:ok");

  std::string png = TestArtifactDir() + "dui_skin_page.png";
  ASSERT_TRUE(CaptureWindowToPng(window.hwnd(), png.c_str()));
  // Opening the file only proves that the capture wrote it.
  FILE* file = std::fopen(png.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
}

// A control that counts its paints.
class PaintCounter : public CControlUI {
 public:
  // Counts, then paints as a plain control would.
  void DoPaint(HDC hDC, const RECT& rcPaint) override {
    ++paints;
    CControlUI::DoPaint(hDC, rcPaint);
  }
  int paints = 0;
};

// The manager asks the window once for an area that is already waiting for a paint; once painted,
// the next change is asked for and painted again.
TEST(SkinWindowTest, RepeatedInvalidationsBeforeAPaintStillRepaintAfterEachPaint) {
  SkinWindow window(kPage);
  ASSERT_NE(window.hwnd(), nullptr);
  auto* counter = new PaintCounter;
  // The fixed height gives the counter a non-empty strip at the end of root, so it is painted at
  // all.
  counter->SetFixedHeight(10);
  static_cast<CContainerUI*>(window.manager.FindControl("root"))->Add(counter);
  ShowWindow(window.hwnd(), SW_SHOW);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return counter->paints > 0; })) << "the first paint";
  for (int round = 0; round < 3; ++round) {
    const int before = counter->paints;
    // Five requests land before any paint. Each round still needs a new paint, so an area already
    // waiting must not block later requests once it is painted.
    for (int i = 0; i < 5; ++i) counter->Invalidate();
    EXPECT_TRUE(krvtest::PumpUntil([&] { return counter->paints > before; })) << "round " << round;
  }
  // A control inside an area already waiting repaints with it; one outside is asked for on its own.
  const int before = counter->paints;
  // Root's area already holds the counter, so the counter's own request falls inside one that is
  // waiting; the paint must still reach it.
  window.manager.FindControl("root")->Invalidate();
  counter->Invalidate();
  window.manager.FindControl("title")->Invalidate();
  EXPECT_TRUE(krvtest::PumpUntil([&] { return counter->paints > before; }));
}

}  // namespace
