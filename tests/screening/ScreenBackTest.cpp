// Going back from a stock opened from a screener's result list, inside the real main window signed in
// to the local market server on loopback, with the application object's Esc: the user clicks the
// screener tab, double-clicks a result row, and one Esc shows the screener again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>

#include "app/HalvexApp.h"
#include "app/HalvexDlg.h"
#include "app/MainTabPages.h"
#include "app/MainTabs.h"
#include "common/AppSettings.h"
#include "market/StockListRows.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIList.h"
#include "platform/qt/QtWindowTable.h"
#include "platform/win/UiThread.h"
#include "screening/ScreeningPages.h"
#include "screening/SelectStockChildDlg.h"
#include "screening/SelectStockMngDlg.h"
#include "stockpage/StockPages.h"
#include "tests/screening/ScreenTestSupport.h"
#include "tests/support/Deadline.h"
#include "tests/support/PageFixture.h"
#include "tests/support/RealInput.h"
#include "tests/support/TempAppDir.h"

namespace {

class ScreenBackTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitScreenUi();
    s_server = s_market.Start(200);
    ASSERT_NE(s_server, nullptr);
    ASSERT_TRUE(s_market.SignIn());
  }
  static void TearDownTestSuite() { s_market.Stop(); }

  void SetUp() override {
    g_AppSettings.Load();
    RegisterScreeningPages();
    RegisterStockPages();
    ASSERT_TRUE(CreateMainWindow(m_app, m_dlg));
    ASSERT_TRUE(krvtest::PumpUntil([&] { return Screener() != nullptr; }));
    ::SetWindowPos(m_dlg->GetSafeHwnd(), nullptr, 0, 0, 1280, 800, SWP_NOZORDER | SWP_NOACTIVATE);
    m_dlg->ShowWindow(SW_SHOW);
    PumpMessages();
  }
  void TearDown() override {
    DestroyMainWindow(m_app, m_dlg);
    ClearMainTabPages();
    theClientAsk.SetCurrentPage(nullptr);
  }

  CSelectStockMngDlg* Screener() {
    return m_dlg ? dynamic_cast<CSelectStockMngDlg*>(m_dlg->GetTabPage(MAIN_TAB_SCREENER)) : nullptr;
  }
  // A click on a main tab's option in the toolbar, as the user gives it.
  void ClickMainTab(int tab) {
    CControlUI* option = m_dlg->GetPaintManager().FindControl(GetMainTab(tab)->option);
    ASSERT_NE(option, nullptr);
    ASSERT_TRUE(RealClickCentre(m_dlg->GetSafeHwnd(), option->GetPos()));
    ASSERT_TRUE(krvtest::PumpUntil([&] { return m_dlg->GetCurrentMainTab() == tab; }));
  }

  static marketsim::MarketServer* s_server;
  static LocalMarket s_market;
  TempAppDir m_dir;
  CHalvexApp m_app;
  std::unique_ptr<CHalvexDlg> m_dlg;
};

marketsim::MarketServer* ScreenBackTest::s_server = nullptr;
LocalMarket ScreenBackTest::s_market;

TEST_F(ScreenBackTest, OneEscapeFromAStockOpenedFromTheResultListShowsTheScreenerAgain) {
  CStockFilterContent* record = CSelectStockMngDlg::MakeNewScreener("选股器1");
  for (const char* code : {"SH600519", "SZ000001", "SH600000"}) record->m_arrCodes.Add(code);
  Screener()->AdoptScreener(record, true);
  ClickMainTab(MAIN_TAB_SCREENER);
  CSelectStockChildDlg* tab = Screener()->SelectedScreener();
  ASSERT_NE(tab, nullptr);
  CListExUI* list = tab->GetStockList();
  ASSERT_TRUE(krvtest::PumpUntil([&] { return list->GetCount() == 3 && ::IsWindowVisible(tab->GetSafeHwnd()); }));

  // The row is laid out by the paint that shows it; then a double click opens its stock.
  ::UpdateWindow(tab->GetSafeHwnd());
  ASSERT_TRUE(krvtest::PumpUntil([&] { return list->GetItemAt(0) && list->GetItemAt(0)->GetWidth() > 0; }));
  const RECT row = list->GetItemAt(0)->GetPos();
  // A point in the code column, whatever the width of the columns to its right.
  ASSERT_TRUE(RealDoubleClick(tab->GetSafeHwnd(), POINT{row.left + 150, (row.top + row.bottom) / 2}));
  ASSERT_TRUE(krvtest::PumpUntil([&] { return m_dlg->GetCurrentMainTab() == MAIN_TAB_STOCK; }));
  HWND stockPage = m_dlg->GetTabPage(MAIN_TAB_STOCK)->GetSafeHwnd();
  ASSERT_TRUE(krvtest::PumpUntil([&] { return theClientAsk.GetCurrentPage() == stockPage; }));

  // One Esc, where the X server sends it: the widget with the keyboard, or the main window.
  QWidget* keyboard = QApplication::focusWidget();
  QTest::keyClick(keyboard ? keyboard : WidgetOf(m_dlg->GetSafeHwnd()), Qt::Key_Escape);
  EXPECT_TRUE(krvtest::PumpUntil([&] { return m_dlg->GetCurrentMainTab() == MAIN_TAB_SCREENER; }))
      << "the first Esc did not show the screener";
  EXPECT_TRUE(::IsWindowVisible(tab->GetSafeHwnd()));
}

}  // namespace
