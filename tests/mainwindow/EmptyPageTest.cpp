// The tab pages as the main window's routing sees them: refreshed pages become the current page of
// the back stack, a tab page that is popped asks its main window for its tab, a container does not.
#include <gtest/gtest.h>

#include <memory>

#include "app/EmptyPage.h"
#include "net/ClientAsk.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/WinMessages.h"
#include "tests/support/Deadline.h"
#include "tests/window/TestWindow.h"

namespace {

// Each test gets a recording popup as its main window, attached to a CWnd so pages can take it as
// their parent. TearDown detaches the CWnd before the recording window goes away, and clears the
// request layer's current page.
class EmptyPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitUi();
    m_main = std::make_unique<RecordingWindow>(WS_POPUP);
    m_mainWnd.Attach(m_main->hwnd());
  }
  void TearDown() override {
    m_mainWnd.Detach();
    theClientAsk.SetCurrentPage(nullptr);
  }

  std::unique_ptr<CEmptyPage> MakePage(const char* tag) {
    // CreateMainTabPage only builds the object, and CreatePage makes its window. A null page fails
    // the expectation and is returned as it is.
    std::unique_ptr<CEmptyPage> page(CreateMainTabPage(tag, &m_mainWnd));
    EXPECT_TRUE(page && page->CreatePage(&m_mainWnd));
    return page;
  }

  std::unique_ptr<RecordingWindow> m_main;
  CWnd m_mainWnd;
};

TEST_F(EmptyPageTest, EveryTabTagMakesAChildPageOfItsTab) {
  // The tags are listed in tab order, so tag i must give main tab i.
  const char* tags[] = {"UsMngDlg", "hkmngdlg", "CnMngDlg", "AcctMngDlg",
                        "SelfMngDlg", "TradeMngDlg", "SelectStockMngDlg", "WatchMngDlg"};
  for (int i = 0; i < MAIN_TAB_COUNT; ++i) {
    std::unique_ptr<CEmptyPage> page = MakePage(tags[i]);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetMainTab(), i);
    EXPECT_EQ(::GetParent(page->GetSafeHwnd()), m_main->hwnd());
    EXPECT_TRUE(page->GetStyle() & WS_CHILD);
    page->DestroyWindow();
  }
  // Tags that are not tabs give no page.
  EXPECT_EQ(CreateMainTabPage("FastTradeDlg", &m_mainWnd), nullptr);
  EXPECT_EQ(CreateMainTabPage("Label", &m_mainWnd), nullptr);
}

TEST_F(EmptyPageTest, RefreshMakesThePageCurrentAndPushesThePreviousOne) {
  std::unique_ptr<CEmptyPage> china = MakePage("CnMngDlg");
  std::unique_ptr<CEmptyPage> screener = MakePage("SelectStockMngDlg");
  // The current page is cleared so the first refresh has nothing to push.
  theClientAsk.SetCurrentPage(nullptr);
  china->SendMessage(WM_PAGE_REFRESH, 0, 0);
  screener->SendMessage(WM_PAGE_REFRESH, 0, 0);
  EXPECT_EQ(theClientAsk.GetCurrentPage(), screener->GetSafeHwnd());
  std::vector<HWND> stack = theClientAsk.GetBackStack();
  ASSERT_FALSE(stack.empty());
  // The page that was current before the second refresh is now on top of the back stack.
  EXPECT_EQ(stack.back(), china->GetSafeHwnd());
  EXPECT_EQ(china->GetRefreshCount(), 1);
  china->DestroyWindow();
  screener->DestroyWindow();
}

TEST_F(EmptyPageTest, BackToATabPageAsksTheMainWindowAndAContainerStaysQuiet) {
  struct Case {
    const char* tag;
    bool asksMainWindow;
  };
  const Case cases[] = {{"SelectStockMngDlg", true}, {"WatchMngDlg", true}, {"TradeMngDlg", true},
                        {"CnMngDlg", false},         {"SelfMngDlg", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    m_main->Clear();
    std::unique_ptr<CEmptyPage> page = MakePage(c.tag);
    page->PostMessage(WM_NAV_BACK, 0, 0);
    // Posted, then pumped until the page has handled it once. The extra pump lets any message the
    // page sent to the main window arrive.
    ASSERT_TRUE(krvtest::PumpUntil([&] { return page->GetNavBackCount() == 1; }));
    PumpMessages();
    std::vector<RecordedMessage> back = m_main->Messages(WM_NAV_BACK);
    if (c.asksMainWindow) {
      ASSERT_EQ(back.size(), 1u);
      // The page's tab index travels in wParam, and lParam is 0.
      EXPECT_EQ(back[0].wParam, static_cast<WPARAM>(page->GetMainTab()));
      EXPECT_EQ(back[0].lParam, 0);
    } else {
      EXPECT_TRUE(back.empty());
    }
    page->DestroyWindow();
  }
}

}  // namespace
