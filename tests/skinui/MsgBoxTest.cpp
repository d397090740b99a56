// The message box from the program's own skin: shown from a worker thread (carried to the UI thread
// while the worker waits) and from the UI thread, answered by its buttons, its close box, Enter and
// Esc; its captions go to the buttons of the page shown. A capture of each box is left as an artefact.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/dui/UIContainer.h"
#include "platform/dui/UIManager.h"
#include "platform/dui/UIResource.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "tests/gdi/GdiTestSupport.h"
#include "tests/support/Deadline.h"
#include "tests/support/TempAppDir.h"
#include "ui/MsgWnd.h"

namespace {

// What the box showed, read on the UI thread before it was answered.
struct Seen {
  std::string title, text, confirm, cancel;
  int page = -1;
  // The box painted into memory, with the pixels of the text's own area (its layout) left out.
  std::vector<COLORREF> outsideText;
};

std::vector<COLORREF> PixelsOutside(CPaintManagerUI* pm, const RECT& client, const RECT& excluded) {
  MemoryCanvas canvas(client.right, client.bottom);
  pm->GetRoot()->DoPaint(canvas.dc.GetSafeHdc(), client);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      const bool inside = x >= excluded.left && x < excluded.right && y >= excluded.top && y < excluded.bottom;
      pixels.push_back(inside ? 0 : canvas.At(x, y));
    }
  }
  return pixels;
}

CPaintManagerUI* OpenBox() {
  for (CPaintManagerUI* pm : CPaintManagerUI::GetPaintManagers()) {
    char name[32] = {};
    HWND hwnd = pm->GetPaintWindow();
    if (IsWindow(hwnd) && IsWindowVisible(hwnd) && GetClassNameA(hwnd, name, sizeof name) && std::string(name) == "MsgWnd")
      return pm;
  }
  return nullptr;
}

// The named control on the page of the button row that is shown.
CControlUI* Shown(CPaintManagerUI* pm, const char* name) {
  auto* layout = static_cast<CTabLayoutUI*>(pm->FindControl("select_layout"));
  CControlUI* found = nullptr;
  layout->GetItemAt(layout->GetCurSel())->ForEach([&](CControlUI* c) {
    if (c->GetName() == name) found = c;
    return found == nullptr;
  });
  return found;
}

void PostClick(HWND hwnd, CControlUI* control) {
  RECT rc = control->GetPos();
  LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  PostMessageA(hwnd, WM_MOUSEMOVE, 0, at);
  PostMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(hwnd, WM_LBUTTONUP, 0, at);
}

// Waits on its own thread for the box to open, records it, captures it and answers it with `how`.
std::thread Answer(const std::string& how, const std::string& capture, Seen* seen) {
  return std::thread([how, capture, seen] {
    bool done = false;
    auto deadline = std::chrono::steady_clock::now() + krvtest::kHangDeadline;
    while (!done && std::chrono::steady_clock::now() < deadline) {
      RunOnUiThread([&] {
        CPaintManagerUI* pm = OpenBox();
        if (!pm || !pm->GetRoot()) return;
        HWND hwnd = pm->GetPaintWindow();
        RECT client{};
        GetClientRect(hwnd, &client);
        pm->SetLayoutRect(client);
        auto* layout = static_cast<CTabLayoutUI*>(pm->FindControl("select_layout"));
        seen->page = layout->GetCurSel();
        seen->title = pm->FindControl("MessageTitle")->GetText().GetString();
        seen->text = pm->FindControl("MessageText")->GetText().GetString();
        seen->confirm = Shown(pm, "confirm_btn")->GetText().GetString();
        if (CControlUI* cancel = Shown(pm, "cancel_btn")) seen->cancel = cancel->GetText().GetString();
        seen->outsideText = PixelsOutside(pm, client, pm->FindControl("MessageText")->GetParent()->GetPos());
        if (!capture.empty()) CaptureWindowToPng(hwnd, (TestArtifactDir() + capture).c_str());
        if (how == "confirm") PostClick(hwnd, Shown(pm, "confirm_btn"));
        if (how == "cancel") PostClick(hwnd, Shown(pm, "cancel_btn"));
        if (how == "close box") PostClick(hwnd, pm->FindControl("closebtn"));
        if (how == "enter") PostMessageA(hwnd, WM_KEYDOWN, VK_RETURN, 0);
        if (how == "escape") PostMessageA(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
        done = true;
      });
      if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
}

class MsgBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitUi();
    ASSERT_TRUE(SetSkinZipFromResource());
  }
  void TearDown() override { ClearSkinZip(); }
  TempAppDir dir;
};

TEST_F(MsgBoxTest, FromAWorkerThreadTheBoxAnswersHowItWasClosed) {
  struct Case {
    int type;
    const char* how;
    int expected;
    int page;
    const char* capture;
  };
  const Case cases[] = {
      {0, "confirm", 1, 0, "msgbox_one_button.png"},
      {1, "confirm", 1, 1, "msgbox_two_buttons.png"},
      {1, "cancel", 0, 1, ""},
      {1, "close box", 2, 1, ""},
      {1, "enter", 1, 1, ""},
      {1, "escape", 2, 1, ""},
      {2, "cancel", 0, 1, ""},
      {-1, "cancel", 0, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.how) + " type " + std::to_string(c.type));
    Seen seen;
    std::thread answer = Answer(c.how, c.capture, &seen);
    std::atomic<int> result{-100};
    std::thread caller([&] { result = ShowMessageBox(nullptr, "委托已提交", c.type, "确认", "取消"); });
    EXPECT_TRUE(krvtest::PumpUntil([&] { return result != -100; }));
    caller.join();
    answer.join();
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(seen.page, c.page);
    EXPECT_EQ(seen.title, "提示");
    EXPECT_EQ(seen.text, "委托已提交");
    EXPECT_EQ(seen.confirm, "确认");
  }
}

TEST_F(MsgBoxTest, OnTheUiThreadCaptionsGoToTheShownButtonsAndEmptyTextsKeepTheSkins) {
  Seen seen;
  std::thread answer = Answer("cancel", "msgbox_close_question.png", &seen);
  int result = ShowMessageBox(nullptr, "为了方便您的使用,建议您最小化到托盘!", 1, "直接退出", "最小化至托盘");
  answer.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(seen.confirm, "直接退出");
  EXPECT_EQ(seen.cancel, "最小化至托盘");

  Seen empty;
  std::thread again = Answer("confirm", "", &empty);
  EXPECT_EQ(ShowMessageBox(nullptr, "", 1, nullptr, ""), 1);
  again.join();
  EXPECT_EQ(empty.text, "");
  EXPECT_EQ(empty.confirm, "确认");
  EXPECT_EQ(empty.cancel, "取消");
}

// A server's message of a million characters: the box shows what fits, its buttons stay clear of the
// text, and Enter still answers it.
TEST_F(MsgBoxTest, AMessageOfAMillionCharactersStaysInsideItsBox) {
  std::string huge;
  for (int i = 0; i < 1000000; ++i) huge += "错";
  Seen shortBox;
  Seen hugeBox;
  for (auto [text, capture, seen] : {std::tuple<const std::string, const char*, Seen*>{"委托已提交", "msgbox_short_text.png", &shortBox},
                                     std::tuple<const std::string, const char*, Seen*>{huge, "msgbox_huge_text.png", &hugeBox}}) {
    std::thread answer = Answer("enter", capture, seen);
    EXPECT_EQ(ShowMessageBox(nullptr, text.c_str(), 0, "确认", nullptr), 1);
    answer.join();
    EXPECT_TRUE(seen->text == text) << seen->text.size();
  }
  ASSERT_FALSE(shortBox.outsideText.empty());
  EXPECT_TRUE(shortBox.outsideText == hugeBox.outsideText) << "the text paints outside its area";
}

}  // namespace
