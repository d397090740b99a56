// The keyboard wizard on a real window built from the program's skin, searching a small code table in
// the request layer: ranking, market scope, selection keys, and where the choice goes.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/JpjlDlg.h"
#include "app/JpjlFirstKey.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIEdit.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIResource.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "tests/support/Deadline.h"
#include "tests/support/TempAppDir.h"
#include "tests/mainwindow/SearchListFit.h"
#include "tests/window/TestWindow.h"

namespace {

// Builds eight rows keyed by their code: China codes of two lengths, one of them the
// four-character SH60, plus one HK and one US code, so ranking by length and market scope both
// have something to separate.
StockInfoMap SmallCodeTable() {
  const char* rows[][2] = {
      {"SZ000001", "平安银行"}, {"SH600519", "贵州茅台"}, {"SZ300600", "国瑞科技"}, {"SH600000", "浦发银行"},
      {"SH688126", "沪硅产业"}, {"HK00700", "腾讯控股"},  {"US6MX", "六号美股"},   {"SH60", "短码"},
  };
  StockInfoMap table;
  for (auto& row : rows) {
    CStockInfo info;
    std::memset(info.szCode, 0, sizeof(info.szCode));
    std::strcpy(info.szCode, row[0]);
    std::strcpy(info.szName, row[1]);
    table[StockCode(row[0])] = info;
  }
  return table;
}

std::vector<std::string> Codes(const std::vector<StockSearchItem>& items) {
  std::vector<std::string> out;
  for (const StockSearchItem& item : items) out.emplace_back(item.code.view());
  return out;
}

class JpjlDlgTest : public ::testing::Test {
 protected:
  // UI, skin zip and skin index come first because the wizard builds from the skin. The table goes
  // into theClientAsk, where the wizard searches, and the browse-list flag starts at 1 so the
  // Enter test can see it drop to 0.
  void SetUp() override {
    InitUi();
    ASSERT_TRUE(SetSkinZipFromResource());
    LoadSkinIndex();
    theClientAsk.SetStockTable(SmallCodeTable());
    theClientAsk.SetBrowseListFlag(1);
    // The popup is attached to a CWnd and made the app's main window, which is where an owner-less
    // wizard sends WM_OPEN_STOCK.
    m_main = std::make_unique<RecordingWindow>(WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 1000, 700});
    m_mainWnd.Attach(m_main->hwnd());
    m_app.m_pMainWnd = &m_mainWnd;
  }
  void TearDown() override {
    // m_pMainWnd is unhooked before Detach so the app never points at an emptied CWnd, and the
    // table is emptied so the next test installs its own.
    m_app.m_pMainWnd = nullptr;
    m_mainWnd.Detach();
    theClientAsk.SetStockTable(StockInfoMap());
  }

  // A wizard made as the openers make it, without its modal loop; it deletes itself when closed.
  CJpjlDlg* Open(const char* firstKey, int scope, CWnd* owner = nullptr) {
    // The global first key is set before Create, and the results checked after Open show the
    // wizard searches this text as its initial input.
    g_strJpjlFirstKey = firstKey;
    auto* dlg = new CJpjlDlg;
    dlg->SetMarketScope(scope);
    dlg->SetOwner(owner);
    HWND hwnd = dlg->Create(m_main->hwnd(), nullptr, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW);
    EXPECT_NE(hwnd, nullptr);
    m_hwnd = hwnd;
    // Messages are pumped until there are results or the window has already gone.
    krvtest::PumpUntil([&] { return !dlg->GetResults().empty() || !::IsWindow(hwnd); });
    return dlg;
  }
  bool IsOpen() const { return ::IsWindow(m_hwnd); }
  static CListUI* List(CJpjlDlg* dlg) {
    return static_cast<CListUI*>(dlg->GetPaintManager().FindControl("StockSearchList"));
  }
  // Feeds WM_KEYDOWN straight into the wizard's handler with no lParam, bypassing the native edit.
  static void Key(CJpjlDlg* dlg, WPARAM vk) {
    bool handled = false;
    dlg->MessageHandler(WM_KEYDOWN, vk, 0, handled);
    EXPECT_FALSE(handled);  // the key still reaches the edit
  }
  // Close is skipped when Enter has already closed the wizard; after the pump the wizard has
  // deleted itself, so dlg must not be touched again.
  void CloseAndPump(CJpjlDlg* dlg) {
    if (IsOpen()) dlg->Close(0);
    krvtest::PumpUntil([&] { return !IsOpen(); });
  }

  CWinApp m_app;
  std::unique_ptr<RecordingWindow> m_main;
  CWnd m_mainWnd;
  // Kept apart from dlg so IsOpen can still be asked after the wizard has deleted itself.
  HWND m_hwnd = nullptr;
  TempAppDir m_dir;
};

TEST_F(JpjlDlgTest, FirstKeySearchesTheScopeWithCodePrefixesFirst) {
  struct Case {
    const char* typed;
    int scope;
    std::vector<std::string> expected;
  };
  // Worked for "6" on tab 2: SH60, SH600000, SH600519 and SH688126 start with 6 after the market
  // and lead, the four-character SH60 first; SZ300600 only contains 6 and comes last. US6MX is
  // left out until tab 5, where at five characters it slots in right after SH60.
  const Case cases[] = {
      // China tab: code prefixes first, shorter codes first and equal lengths in the code table's
      // order, then other matches (a code containing the text).
      {"6", 2, {"SH60", "SH600000", "SH600519", "SH688126", "SZ300600"}},
      // Lower case is matched as upper case (pinyin initials).
      {"gzmt", 2, {"SH600519"}},
      // Tabs 3-7 search every market; the US tab only US codes.
      {"6", 5, {"SH60", "US6MX", "SH600000", "SH600519", "SH688126", "SZ300600"}},
      {"6", 0, {"US6MX"}},
      {"txkg", 1, {"HK00700"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CJpjlDlg* dlg = Open(c.typed, c.scope);
    EXPECT_EQ(Codes(dlg->GetResults()), c.expected);
    CListUI* list = List(dlg);
    ASSERT_NE(list, nullptr);
    // The list holds exactly the result rows, and row 0 is selected so Enter picks it without any
    // arrow key.
    ASSERT_EQ(list->GetCount(), static_cast<int>(c.expected.size()));
    EXPECT_EQ(list->GetCurSel(), 0);
    CloseAndPump(dlg);
  }
}

TEST_F(JpjlDlgTest, RowsShowCodeNameAndRegionAndAnEmptyInputKeepsThem) {
  CJpjlDlg* dlg = Open("600519", 2);
  auto* row = static_cast<CListTextElementUI*>(List(dlg)->GetItemAt(0));
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(row->GetText(0), "600519");
  EXPECT_STREQ(row->GetText(1), "贵州茅台");
  EXPECT_STREQ(row->GetText(2), "上海");
  // An empty search leaves the previous single result in place, while an unmatched one empties
  // both results and list.
  dlg->SearchStock("");
  EXPECT_EQ(dlg->GetResults().size(), 1u);
  dlg->SearchStock("ZZZZ");
  EXPECT_TRUE(dlg->GetResults().empty());
  EXPECT_EQ(List(dlg)->GetCount(), 0);
  Key(dlg, VK_RETURN);  // nothing selected: the wizard stays
  PumpMessages();
  EXPECT_TRUE(IsOpen());
  CloseAndPump(dlg);
}

TEST_F(JpjlDlgTest, UpAndDownStopAtTheEnds) {
  // "600" on tab 2 gives three rows: SH600000 and SH600519 by prefix, then SZ300600 by
  // containment; SH60 does not contain 600.
  CJpjlDlg* dlg = Open("600", 2);
  CListUI* list = List(dlg);
  ASSERT_EQ(list->GetCount(), 3);
  // Up at row 0 and Down at row 2 both leave the selection where it is instead of wrapping.
  Key(dlg, VK_UP);
  EXPECT_EQ(list->GetCurSel(), 0);
  Key(dlg, VK_DOWN);
  Key(dlg, VK_DOWN);
  EXPECT_EQ(list->GetCurSel(), 2);
  Key(dlg, VK_DOWN);
  EXPECT_EQ(list->GetCurSel(), 2);
  Key(dlg, VK_UP);
  EXPECT_EQ(list->GetCurSel(), 1);
  CloseAndPump(dlg);
}

TEST_F(JpjlDlgTest, EnterWithoutOwnerOpensTheStockInTheMainWindow) {
  StockCode opened;
  // The code is copied out of the pointer inside the handler, and answering 1 marks the message
  // handled.
  m_main->SetHandler([&](UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (message != WM_OPEN_STOCK) return false;
    opened = *reinterpret_cast<const StockCode*>(wParam);
    *result = 1;
    return true;
  });
  CJpjlDlg* dlg = Open("600", 2);
  Key(dlg, VK_DOWN);
  Key(dlg, VK_RETURN);
  EXPECT_EQ(opened.view(), "SH600519");
  // Opening a stock also clears the browse-list flag SetUp set to 1; one Down from row 0 selected
  // SH600519.
  EXPECT_EQ(theClientAsk.GetBrowseListFlag(), 0);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return !IsOpen(); }));
}

TEST_F(JpjlDlgTest, AnOwnerKeepsTheWizardOpenByAnsweringOne) {
  // With an owner, WM_STOCK_PICKED goes to it instead of WM_OPEN_STOCK to the main window, and the
  // owner's answer decides: 1 keeps the wizard open for another pick, 0 lets it close.
  for (LRESULT answer : {1, 0}) {
    SCOPED_TRACE(answer);
    RecordingWindow owner(WS_POPUP);
    CWnd ownerWnd;
    ownerWnd.Attach(owner.hwnd());
    std::vector<std::string> picked;
    owner.SetHandler([&](UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
      if (message != WM_STOCK_PICKED) return false;
      picked.emplace_back(reinterpret_cast<const StockCode*>(wParam)->view());
      *result = answer;
      return true;
    });
    CJpjlDlg* dlg = Open("gzmt", 2, &ownerWnd);
    Key(dlg, VK_RETURN);
    PumpMessages();
    EXPECT_EQ(picked, std::vector<std::string>{"SH600519"});
    EXPECT_TRUE(m_main->Messages(WM_OPEN_STOCK).empty());
    if (answer) {
      EXPECT_TRUE(IsOpen());
      CloseAndPump(dlg);
    } else {
      EXPECT_TRUE(krvtest::PumpUntil([&] { return !IsOpen(); }));
    }
    ownerWnd.Detach();
  }
}

TEST_F(JpjlDlgTest, SitsAtTheMainWindowsBottomRightAndIsCaptured) {
  // Enough matches for the list to scroll.
  StockInfoMap table = SmallCodeTable();
  // Three more codes containing 6 bring tab 5 to nine matches: the six of the earlier case plus
  // SZ002600, SH603986 and BJ430600.
  const char* more[][2] = {{"SZ002600", "领益智造"}, {"SH603986", "兆易创新"}, {"BJ430600", "北交六号"}};
  for (auto& row : more) {
    CStockInfo info;
    std::memset(&info, 0, sizeof(info));
    std::strcpy(info.szCode, row[0]);
    std::strcpy(info.szName, row[1]);
    table[StockCode(row[0])] = info;
  }
  theClientAsk.SetStockTable(table);
  CJpjlDlg* dlg = Open("6", 5);
  RECT main{}, own{};
  ::GetClientRect(m_main->hwnd(), &main);
  POINT corner{main.right, main.bottom};
  ::ClientToScreen(m_main->hwnd(), &corner);
  ::GetWindowRect(dlg->GetHWND(), &own);
  // In screen coordinates the wizard's right edge meets the main client area's right edge, its
  // bottom sits 35 pixels above the client bottom, and it is 250 pixels wide.
  EXPECT_EQ(own.right, corner.x);
  EXPECT_EQ(own.bottom, corner.y - 35);
  EXPECT_EQ(own.right - own.left, 250);
  ::InvalidateRect(dlg->GetHWND(), nullptr, FALSE);
  PumpMessages();
  // Codes, names and regions show whole, the region centred, beside the scroll bar.
  EXPECT_EQ(SearchListFault(List(dlg)), "");
  EXPECT_TRUE(CaptureWindowToPng(dlg->GetHWND(), (TestArtifactDir() + "keyboard_wizard.png").c_str()));
  CloseAndPump(dlg);
}

TEST_F(JpjlDlgTest, TheSearchEditTakesTheKeyboardBackOnlyFromInsideTheWizard) {
  CJpjlDlg* dlg = Open("6", 2);
  auto* edit = static_cast<CEditUI*>(dlg->GetPaintManager().FindControl("StockSearch"));
  ASSERT_NE(edit, nullptr);
  // The edit's native window may not exist yet, so the wait covers both its creation and its
  // taking focus.
  ASSERT_TRUE(krvtest::PumpUntil([&] { return edit->GetNativeWindow() && ::GetFocus() == edit->GetNativeWindow(); }));
  // A click on the list moves the keyboard within the wizard: the edit takes it back.
  ::SetFocus(dlg->GetHWND());
  EXPECT_TRUE(krvtest::PumpUntil([&] { return ::GetFocus() == edit->GetNativeWindow(); }));
  // Another window taking the keyboard keeps it: no focus passed back and forth.
  RecordingWindow other(WS_POPUP | WS_VISIBLE);
  ::SetFocus(other.hwnd());
  for (int i = 0; i < 5; ++i) PumpMessages();
  EXPECT_EQ(::GetFocus(), other.hwnd());
  CloseAndPump(dlg);
}

TEST_F(JpjlDlgTest, ModalRunEndsWithEnterTypedIntoTheSearchEdit) {
  StockCode opened;
  m_main->SetHandler([&](UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (message != WM_OPEN_STOCK) return false;
    opened = *reinterpret_cast<const StockCode*>(wParam);
    return true;
  });
  // Worked: "60" on tab 2 ranks SH60, SH600000, SH600519, then SZ300600, so one Down selects
  // SH600000.
  g_strJpjlFirstKey = "60";
  // Once the wizard is up, Down then Enter arrive at the native search edit, as typed keys do.
  std::thread driver([] {
    HWND edit = nullptr;
    for (int i = 0; i < 2000 && !edit; ++i) {
      RunOnUiThread([&] {
        HWND focus = ::GetFocus();
        char name[32] = {};
        HWND root = focus ? ::GetAncestor(focus, GA_ROOT) : nullptr;
        if (root && root != focus && ::GetClassNameA(root, name, sizeof(name)) > 0 &&
            std::strcmp(name, "JpjlDlg") == 0) {
          edit = focus;
        }
      });
      if (!edit) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!edit) return;
    ::PostMessageA(edit, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
  });
  // The modal loop runs on this thread while the driver works; it returns after Enter ends the
  // wizard, and only then is the driver joined.
  CJpjlDlg::Open(m_main->hwnd(), 2);
  driver.join();
  EXPECT_EQ(opened.view(), "SH600000");
}

}  // namespace
