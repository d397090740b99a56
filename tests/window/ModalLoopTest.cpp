// Modal loops: nesting, ending order, owner disabling, quit, and the message filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/DialogTemplate.h"
#include "tests/window/TestWindow.h"

namespace {

// kStep is a private message that OnInitDialog posts, so the test step runs from inside the
// dialog's own modal loop, once the window exists and its owner is disabled.
const UINT kStep = WM_USER + 10;

// Each test calls this before its first DoModal, because ScriptDialog and EndsAtOnce both build
// their windows from template 9001.
void RegisterTestTemplates() {
  DialogTemplate popup;
  popup.id = 9001;
  popup.style = WS_POPUP | DS_SETFONT;
  popup.cx = 100;
  popup.cy = 80;
  RegisterDialogTemplate(popup);
}

// A dialog that runs a script of steps from posted messages once its loop runs.
class ScriptDialog : public CDialog {
 public:
  // log is held as a raw pointer, so the vector must outlive the dialog. The step receives the
  // dialog itself, so it can end it or open a nested one with it as parent.
  ScriptDialog(std::vector<std::string>* log, std::function<void(ScriptDialog*)> step, CWnd* parent = nullptr)
      : CDialog(9001, parent), m_log(log), m_step(std::move(step)) {}

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Posting the step instead of calling it here makes it wait until DoModal's loop pumps
    // messages. Ending the dialog during OnInitDialog is a separate case, which EndsAtOnce tests.
    PostMessage(kStep);
    return TRUE;
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The step message is consumed here and never reaches CDialog's default handling.
    if (message == kStep) {
      m_step(this);
      return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }

  std::vector<std::string>* m_log;
  std::function<void(ScriptDialog*)> m_step;
};

TEST(ModalLoopTest, NestedDialogsEndInsideOutWithTheirOwnResults) {
  InitUi();
  RegisterTestTemplates();
  std::vector<std::string> log;
  RecordingWindow owner(WS_POPUP | WS_VISIBLE);
  CWnd* ownerWnd = CWnd::FromHandle(owner.hwnd());
  bool ownerDisabledInside = false;
  ScriptDialog* outerPtr = nullptr;
  ScriptDialog outer(&log, [&](ScriptDialog* self) {
    ownerDisabledInside = !IsWindowEnabled(owner.hwnd());
    ScriptDialog inner(&log, [&](ScriptDialog* innerSelf) {
      // Ending the outer loop first must not let it return before the inner one.
      outerPtr->EndDialog(5);
      log.push_back("outer ended");
      innerSelf->EndDialog(7);
      log.push_back("inner ended");
    }, self);
    // The expected log requires that ending the outer dialog from inside the inner loop does not
    // unwind it. The inner dialog returns 7 here first, and the outer DoModal yields 5 only after
    // this step has returned.
    INT_PTR r = inner.DoModal();
    log.push_back("inner returned " + std::to_string(r));
  }, ownerWnd);
  // outerPtr is set after construction because the lambda cannot name outer while it is being
  // built. The lambda reads it only once the outer loop runs the step.
  outerPtr = &outer;
  INT_PTR r = outer.DoModal();
  log.push_back("outer returned " + std::to_string(r));
  EXPECT_EQ(log, (std::vector<std::string>{"outer ended", "inner ended", "inner returned 7", "outer returned 5"}));
  EXPECT_TRUE(ownerDisabledInside);
  EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
  // Once DoModal has returned, the dialog's window handle is expected to be reset to null.
  EXPECT_EQ(outer.m_hWnd, nullptr);
}

TEST(ModalLoopTest, EscapeCancelsAndEndDialogInInitSkipsTheLoop) {
  InitUi();
  RegisterTestTemplates();
  std::vector<std::string> log;
  ScriptDialog dlg(&log, [](ScriptDialog* self) {
    // A hand-made Escape key-down for the dialog goes through PreTranslateMessage, which must
    // claim it and cancel, so DoModal gives IDCANCEL.
    MSG msg{self->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_TRUE(self->PreTranslateMessage(&msg));
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);

  class EndsAtOnce : public CDialog {
   public:
    EndsAtOnce() : CDialog(9001) {}
    BOOL OnInitDialog() override {
      EndDialog(IDOK);
      return TRUE;
    }
  } quick;
  EXPECT_EQ(quick.DoModal(), IDOK);
  EXPECT_EQ(CDialog(424242).DoModal(), -1);  // no such template
}

TEST(ModalLoopTest, ClosingTheDialogFrameCancels) {
  InitUi();
  RegisterTestTemplates();
  std::vector<std::string> log;
  // The WM_CLOSE is sent synchronously from inside the loop, and a frame close is expected to end
  // the dialog as a cancel.
  ScriptDialog dlg(&log, [](ScriptDialog* self) { self->SendMessage(WM_CLOSE); });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(ModalLoopTest, QuitEndsEveryLoopAndStaysPendingForTheMainLoop) {
  InitUi();
  RegisterTestTemplates();
  std::vector<std::string> log;
  // The quit posted inside the modal loop makes DoModal return -1. It must also stay queued, so
  // the next RunMessageLoop ends with exit code 3.
  ScriptDialog dlg(&log, [](ScriptDialog*) { PostQuitMessage(3); });
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_EQ(RunMessageLoop(), 3);
}

TEST(ModalLoopTest, DialogTemplatesParseFromResourceScript) {
  const char text[] =
      "158 DIALOGEX 0, 0, 309, 176\n"
      "STYLE DS_SETFONT | DS_FIXEDSYS | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
      "CAPTION \"\xE5\x8C\xBA\xE9\x97\xB4\xE7\xBB\x9F\xE8\xAE\xA1\"\n"
      "FONT 8, \"MS Shell Dlg\"\n"
      "BEGIN\nEND\n";
  DialogTemplate dlg;
  // Subtracting 1 from sizeof drops the array's terminating null, so the parser sees only the
  // script text.
  ASSERT_TRUE(ParseDialogTemplate(text, sizeof text - 1, &dlg));
  EXPECT_EQ(dlg.id, 158u);
  EXPECT_EQ(dlg.style, static_cast<DWORD>(DS_SETFONT | DS_FIXEDSYS | WS_POPUP | WS_CAPTION | WS_SYSMENU));
  EXPECT_EQ(dlg.caption, "\xC7\xF8\xBC\xE4\xCD\xB3\xBC\xC6");
  EXPECT_EQ(dlg.fontPoints, 8);
  // The pixel size comes from the 309 by 176 dialog units together with the 8-point font, and 463
  // by 286 pins that conversion.
  RECT px = DialogUnitsToPixels(dlg);
  EXPECT_EQ(px.right - px.left, 463);
  EXPECT_EQ(px.bottom - px.top, 286);
  // An unknown style name fails the whole parse, and so does empty input of length 0.
  const char bad[] = "130 DIALOGEX 0, 0, 10, 10\nSTYLE WS_NOSUCHSTYLE\n";
  EXPECT_FALSE(ParseDialogTemplate(bad, sizeof bad - 1, &dlg));
  EXPECT_FALSE(ParseDialogTemplate("", 0, &dlg));
}

}  // namespace
