// Modal windows take real input while their owner is disabled: Qt key and mouse events delivered
// through the toolkit, over each kind of owner (a top-level window, a page inside one, another modal
// window). Messages injected by hand would pass whatever Qt thinks of the window's state.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/DialogTemplate.h"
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

}  // namespace
