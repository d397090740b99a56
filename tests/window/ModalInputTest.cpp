// Modal windows take real input while their owner is disabled: Qt key and mouse events delivered
// through the toolkit, over each kind of owner (a top-level window, a page inside one, another modal
// window). Messages injected by hand would pass whatever Qt thinks of the window's state.
#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/qt/QtWindowTable.h"
#include "tests/support/Deadline.h"
#include "tests/support/ModalStepWindow.h"
#include "tests/support/RealInput.h"
#include "tests/window/TestWindow.h"

namespace {

constexpr UINT kTemplate = 9101;
const UINT kStep = WM_USER + 11;

void RegisterTemplate() {
  DialogTemplate popup;
  popup.id = kTemplate;
  popup.style = WS_POPUP | DS_SETFONT;
  popup.cx = 100;
  popup.cy = 80;
  RegisterDialogTemplate(popup);
}

// A modal dialog that runs a step once its loop runs and counts the real clicks it gets.
class InputDialog : public CDialog {
 public:
  InputDialog(std::function<void(InputDialog*)> step, CWnd* parent)
      : CDialog(kTemplate, parent), m_step(std::move(step)) {}

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    PostMessage(kStep);
    return TRUE;
  }
  void OnCancel() override {
    m_cancelled = true;
    CDialog::OnCancel();
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kStep) {
      m_step(this);
      // A key that never arrived must fail the test, not hang it.
      if (!m_cancelled) EndDialog(-7);
      return 0;
    }
    if (message == WM_LBUTTONDOWN) ++m_clicks;
    return CDialog::WindowProc(message, wParam, lParam);
  }

  bool m_cancelled = false;
  int m_clicks = 0;

 private:
  std::function<void(InputDialog*)> m_step;
};

// Clicks the dialog and presses Escape on it, as a person would.
void ClickAndEscape(InputDialog* dlg) {
  EXPECT_TRUE(RealClick(dlg->m_hWnd, {10, 10})) << "the modal window refuses input";
  EXPECT_EQ(dlg->m_clicks, 1);
  RealKey(dlg->m_hWnd, "Escape");
}

TEST(ModalInputTest, ModalDialogAnswersRealInputOverEachKindOfOwner) {
  InitUi();
  RegisterTemplate();
  RecordingWindow top(WS_POPUP | WS_VISIBLE, nullptr, {40, 40, 640, 440});
  RecordingWindow page(WS_CHILD | WS_VISIBLE, top.hwnd(), {0, 0, 300, 200});
  for (HWND owner : {top.hwnd(), page.hwnd()}) {
    SCOPED_TRACE(owner == top.hwnd() ? "owned by a top-level window" : "owned through a page");
    bool ownerDisabled = false;
    InputDialog dlg([&](InputDialog* self) {
      ownerDisabled = !IsWindowEnabled(top.hwnd());
      ClickAndEscape(self);
    }, CWnd::FromHandle(owner));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(top.hwnd()));
    // The owner takes input again once the modal window has gone.
    EXPECT_TRUE(RealClick(top.hwnd(), {5, 5}));
  }
}

TEST(ModalInputTest, ModalOverModalTakesInputAndTheOuterOneAgainAfterIt) {
  InitUi();
  RegisterTemplate();
  RecordingWindow top(WS_POPUP | WS_VISIBLE, nullptr, {40, 40, 640, 440});
  bool outerRefusedWhileInnerRan = false;
  InputDialog outer([&](InputDialog* outerSelf) {
    InputDialog inner([&](InputDialog* innerSelf) {
      outerRefusedWhileInnerRan = !RealClick(outerSelf->m_hWnd, {10, 10});
      ClickAndEscape(innerSelf);
    }, outerSelf);
    EXPECT_EQ(inner.DoModal(), IDCANCEL);
    ClickAndEscape(outerSelf);
  }, CWnd::FromHandle(top.hwnd()));
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  EXPECT_TRUE(outerRefusedWhileInnerRan);
}

// The skin windows' modal loop: the window exists before its owner is disabled (message boxes, the
// keyboard wizard, the screener and plate dialogs all run this way). The window closes on Return with
// IDOK; a step that ends before its Return came closes it with a code of its own.
constexpr UINT kReturnNeverCame = 77;

TEST(ModalInputTest, SkinWindowShownModalAfterItsCreationTakesRealInput) {
  InitUi();
  RecordingWindow top(WS_POPUP | WS_VISIBLE, nullptr, {40, 40, 640, 440});
  RecordingWindow page(WS_CHILD | WS_VISIBLE, top.hwnd(), {0, 0, 300, 200});
  for (HWND owner : {top.hwnd(), page.hwnd()}) {
    SCOPED_TRACE(owner == top.hwnd() ? "owned by a top-level window" : "owned through a page");
    bool ownerRefused = false;
    ModalStepWindow box(VK_RETURN, kReturnNeverCame, [&](ModalStepWindow* self) {
      ownerRefused = !RealClick(top.hwnd(), {5, 5});
      EXPECT_TRUE(RealClick(self->GetHWND(), {10, 10})) << "the modal window refuses input";
      EXPECT_EQ(self->Clicks(), 1);
      RealKey(self->GetHWND(), "Return");
    });
    EXPECT_EQ(box.Run(owner, {100, 100, 300, 220}), static_cast<UINT>(IDOK));
    EXPECT_TRUE(ownerRefused);
    EXPECT_TRUE(RealClick(top.hwnd(), {5, 5}));
  }
}

// The desktop may hand keys typed just as a modal window opens to the owner it still thinks active;
// they go on to the window with the focus instead of being lost on the disabled owner.
TEST(ModalInputTest, KeysDeliveredToTheDisabledOwnerReachTheModalWindow) {
  InitUi();
  RecordingWindow top(WS_POPUP | WS_VISIBLE, nullptr, {40, 40, 640, 440});
  ModalStepWindow box(VK_RETURN, kReturnNeverCame, [&](ModalStepWindow* self) {
    EXPECT_EQ(GetFocus(), self->GetHWND());
    RealKey(top.hwnd(), "Return");
  });
  EXPECT_EQ(box.Run(top.hwnd(), {100, 100, 300, 220}), static_cast<UINT>(IDOK));
  EXPECT_EQ(top.Count(WM_KEYDOWN), 0u);
}

TEST(ModalInputTest, OwnedWindowKeepsItsOwnStateWhenItsOwnerIsDisabled) {
  InitUi();
  RecordingWindow top(WS_POPUP | WS_VISIBLE, nullptr, {40, 40, 640, 440});
  RecordingWindow owned(WS_POPUP | WS_VISIBLE, top.hwnd(), {60, 60, 200, 160});
  RecordingWindow ownedByOwned(WS_POPUP | WS_VISIBLE, owned.hwnd(), {80, 80, 180, 140});
  EnableWindow(top.hwnd(), FALSE);
  EXPECT_FALSE(RealClick(top.hwnd(), {5, 5}));
  EXPECT_TRUE(RealClick(owned.hwnd(), {5, 5}));
  EXPECT_TRUE(RealClick(ownedByOwned.hwnd(), {5, 5}));
  EnableWindow(top.hwnd(), TRUE);
  EXPECT_TRUE(RealClick(top.hwnd(), {5, 5}));
}

TEST(ModalInputTest, WindowCreatedOverADisabledOwnerStartsEnabled) {
  InitUi();
  RecordingWindow top(WS_POPUP | WS_VISIBLE, nullptr, {40, 40, 640, 440});
  EnableWindow(top.hwnd(), FALSE);
  RecordingWindow owned(WS_POPUP | WS_VISIBLE, top.hwnd(), {60, 60, 200, 160});
  EXPECT_TRUE(IsWindowEnabled(owned.hwnd()));
  EXPECT_TRUE(RealClick(owned.hwnd(), {5, 5}));
  EXPECT_FALSE(RealClick(top.hwnd(), {5, 5}));
  // A window disabled on its own stays so when its owner comes back.
  EnableWindow(owned.hwnd(), FALSE);
  EnableWindow(top.hwnd(), TRUE);
  EXPECT_FALSE(RealClick(owned.hwnd(), {5, 5}));
  EXPECT_TRUE(RealClick(top.hwnd(), {5, 5}));
}

// ---- a click the moment a modal window has left the screen ----

bool OnX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The window is gone from the X server's screen: asked over the toolkit's own connection, after the
// requests it has queued (the unmap among them).
bool UnmappedOnTheServer(QWidget* widget) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return false;
  xcb_connection_t* c = x11->connection();
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, static_cast<xcb_window_t>(widget->winId())), nullptr),
      &std::free);
  return attributes && attributes->map_state == XCB_MAP_STATE_UNMAPPED;
}

// Counts the mouse button releases that reach the program from the X server.
struct ReleasesFromTheServer : QAbstractNativeEventFilter {
  ReleasesFromTheServer() { QCoreApplication::instance()->installNativeEventFilter(this); }
  ~ReleasesFromTheServer() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const uint8_t kind = event->response_type & 0x7F;
    // The toolkit reads the mouse through the input extension where the server has it.
    constexpr uint16_t kXInputButtonRelease = 5;
    if (kind == XCB_BUTTON_RELEASE ||
        (kind == XCB_GE_GENERIC && reinterpret_cast<xcb_ge_generic_event_t*>(event)->event_type == kXInputButtonRelease))
      ++count;
    return false;
  }
  int count = 0;
};

// A click at a point of the window as a person gives it: on an X display through the server (the
// program then reads it whenever it gets to it), offscreen through the toolkit. Answers once the
// program has read it, whoever took it.
void ClickAsAPersonDoes(HWND hwnd, POINT client) {
  QWidget* widget = WidgetOf(hwnd);
  ASSERT_NE(widget, nullptr);
  if (!OnX()) {
    RealClick(hwnd, client);
    return;
  }
  ReleasesFromTheServer releases;
  const QPoint at = widget->mapToGlobal(QPoint(client.x, client.y));
  // The server moves the pointer and then clicks, in the order asked (no wait for the move: a pointer
  // already there would never report one).
  const std::string command = "xdotool mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " click 1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  ASSERT_TRUE(krvtest::PumpUntil([&] { return releases.count > 0; })) << "the click never came from the server";
  PumpMessages();  // the toolkit hands the click on after it has read it
}

// What a click on the owner found when it came the moment the modal window had left the screen.
struct ClickAtLeaving : QObject {
  ClickAtLeaving(HWND modal, HWND owner, POINT at, std::function<int()> ownerClicks)
      : m_modal(modal), m_owner(owner), m_at(at), m_ownerClicks(std::move(ownerClicks)) {
    WidgetOf(modal)->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::Hide || clicked) return false;
    clicked = true;
    if (OnX()) {
      EXPECT_TRUE(UnmappedOnTheServer(WidgetOf(m_modal))) << "the window is still on the screen";
    }
    ownerEnabled = IsWindowEnabled(m_owner);
    focus = GetFocus();
    const int before = m_ownerClicks();
    ClickAsAPersonDoes(m_owner, m_at);
    ownerTookIt = m_ownerClicks() > before;
    return false;
  }
  HWND m_modal, m_owner;
  POINT m_at;
  std::function<int()> m_ownerClicks;
  bool clicked = false, ownerEnabled = false, ownerTookIt = false;
  HWND focus = nullptr;
};

// However a modal window leaves (its own Close, WM_CLOSE, destroyed, hidden, EndDialog), its owner
// is enabled, active and has its keyboard back before the window is gone: a click on the owner right
// after is the owner's. Over a dialog that is itself modal only that dialog comes back.
TEST(ModalInputTest, AClickTheMomentTheModalWindowHasLeftReachesTheOwner) {
  InitUi();
  RegisterTemplate();
  RecordingWindow top(WS_POPUP | WS_VISIBLE, nullptr, {40, 40, 640, 440});
  RecordingWindow page(WS_CHILD | WS_VISIBLE, top.hwnd(), {0, 0, 300, 200});
  const POINT free{450, 350};  // of the owner, clear of every modal window
  const RECT modalPlace{100, 100, 300, 220};
  // Clicks at one place in quick succession come as double clicks.
  auto topClicks = [&] { return static_cast<int>(top.Count(WM_LBUTTONDOWN) + top.Count(WM_LBUTTONDBLCLK)); };

  struct Case {
    const char* what;
    std::function<void(HWND)> leave;
  } const skinWindowCases[] = {
      {"its own Close", [](HWND) {}},  // the step window closes itself once its step is done
      {"WM_CLOSE", [](HWND w) { SendMessageA(w, WM_CLOSE, 0, 0); }},
      {"destroyed", [](HWND w) { DestroyWindow(w); }},
      {"hidden", [](HWND w) { ShowWindow(w, SW_HIDE); }},
  };
  for (const Case& c : skinWindowCases) {
    SCOPED_TRACE(c.what);
    SetFocus(page.hwnd());
    std::unique_ptr<ClickAtLeaving> watch;
    ModalStepWindow box(VK_RETURN, IDOK, [&](ModalStepWindow* self) {
      watch = std::make_unique<ClickAtLeaving>(self->GetHWND(), top.hwnd(), free, topClicks);
      c.leave(self->GetHWND());
    });
    box.Run(top.hwnd(), modalPlace);
    ASSERT_TRUE(watch && watch->clicked) << "the modal window never left the screen";
    EXPECT_TRUE(watch->ownerEnabled);
    EXPECT_EQ(watch->focus, page.hwnd()) << "the keyboard is not back where it was";
    EXPECT_TRUE(watch->ownerTookIt) << "the click on the owner was lost";
  }

  {
    SCOPED_TRACE("EndDialog");
    SetFocus(page.hwnd());
    std::unique_ptr<ClickAtLeaving> watch;
    InputDialog dlg([&](InputDialog* self) {
      watch = std::make_unique<ClickAtLeaving>(self->m_hWnd, top.hwnd(), free, topClicks);
      self->EndDialog(IDOK);
    }, CWnd::FromHandle(top.hwnd()));
    dlg.DoModal();
    ASSERT_TRUE(watch && watch->clicked);
    EXPECT_TRUE(watch->ownerEnabled);
    EXPECT_EQ(watch->focus, page.hwnd());
    EXPECT_TRUE(watch->ownerTookIt) << "the click on the owner was lost";
  }

  {
    SCOPED_TRACE("a box over a dialog over the main window");
    std::unique_ptr<ClickAtLeaving> watch;
    bool topStayedDisabled = false;
    HWND dialogWindow = nullptr;
    InputDialog dlg([&](InputDialog* dialog) {
      dialogWindow = dialog->m_hWnd;
      ModalStepWindow box(VK_RETURN, IDOK, [&](ModalStepWindow* self) {
        watch = std::make_unique<ClickAtLeaving>(self->GetHWND(), dialog->m_hWnd, POINT{10, 10},
                                                 [dialog] { return dialog->m_clicks; });
      });
      box.Run(dialog->m_hWnd, RECT{300, 300, 400, 360});
      topStayedDisabled = !IsWindowEnabled(top.hwnd());
      RealKey(dialog->m_hWnd, "Escape");
    }, CWnd::FromHandle(top.hwnd()));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_TRUE(watch && watch->clicked);
    EXPECT_TRUE(watch->ownerEnabled);
    EXPECT_EQ(watch->focus, dialogWindow);
    EXPECT_TRUE(watch->ownerTookIt) << "the click on the dialog was lost";
    EXPECT_TRUE(topStayedDisabled) << "the box gave back the main window under the dialog";
  }
}

// ---- the owner made active again by a click ----

// With no window manager the X server makes the window clicked the active one; offscreen the click
// and that activation are given by hand.
void ClickAndActivateAsTheServerDoes(HWND hwnd, POINT client) {
  ClickAsAPersonDoes(hwnd, client);
  if (!OnX()) WidgetOf(hwnd)->activateWindow();
  ASSERT_TRUE(krvtest::PumpUntil([&] { return QApplication::activeWindow() == WidgetOf(hwnd); }))
      << "the clicked window never became the active one";
}

// A window made active again gives the keyboard to the window inside it that had it (the list the
// user was in), not to itself: so the keys typed after a click on its frame are the list's.
TEST(ModalInputTest, AWindowActivatedByAClickGivesTheKeyboardToTheWindowInsideThatHadIt) {
  InitUi();
  RecordingWindow top(WS_POPUP | WS_VISIBLE, nullptr, {40, 40, 640, 440});
  RecordingWindow page(WS_CHILD | WS_VISIBLE, top.hwnd(), {0, 0, 300, 200});
  RecordingWindow other(WS_POPUP | WS_VISIBLE, nullptr, {700, 40, 900, 240});
  // The window shown last is made active; the click comes once that has settled, so that its
  // activation cannot land after the click's and take the keyboard back from the clicked window.
  ASSERT_TRUE(krvtest::PumpUntil([&] { return QApplication::activeWindow() == WidgetOf(other.hwnd()); }));
  ClickAndActivateAsTheServerDoes(top.hwnd(), {450, 350});
  SetFocus(page.hwnd());
  ClickAndActivateAsTheServerDoes(other.hwnd(), {10, 10});
  SetFocus(other.hwnd());
  ASSERT_EQ(GetFocus(), other.hwnd());

  page.Clear();
  ClickAndActivateAsTheServerDoes(top.hwnd(), {450, 350});
  EXPECT_EQ(GetFocus(), page.hwnd());
  RealKeyToFocus("Down");
  EXPECT_EQ(page.Count(WM_KEYDOWN), 1u) << "the key did not reach the window that had the keyboard";
}

}  // namespace
