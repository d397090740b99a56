// The main window on real windows built from the program's skin, signed in to the local market server
// on loopback: tab hosts and their pages, index quotes from the server, the message router, the
// search edit with its pop-up, and the close rule.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "app/HalvexDlg.h"
#include "net/LoginSession.h"
#include "app/StockFilterDlg.h"
#include "common/AppSettings.h"
#include "common/Log.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIEdit.h"
#include "platform/dui/UILabel.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIMenu.h"
#include "platform/dui/UIResource.h"
#include "platform/dui/UIWnd.h"
#include "platform/gdi/GdiPlus.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Encoding.h"
#include "platform/win/ShellApi.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "tests/support/Deadline.h"
#include "tests/support/TempAppDir.h"
#include "tools/marketsim/MarketServer.h"
#include "tests/mainwindow/SearchListFit.h"
#include "tests/support/MessageBoxAnswer.h"
#include "tests/support/PageFixture.h"
#include "tests/window/TestWindow.h"

namespace {

using namespace std::chrono_literals;

class MainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitUi();
    InitLog();
    ASSERT_TRUE(SetSkinZipFromResource());
    ASSERT_TRUE(LoadSkinIndex());
    s_server = s_market.Start(200);
    ASSERT_NE(s_server, nullptr);
    ASSERT_TRUE(s_market.SignIn());
  }
  static void TearDownTestSuite() { s_market.Stop(); }

  void SetUp() override {
    m_savedExit = g_AppSettings.Exit.load();
    // Requests the previous test's window sent before it went reach the server before the record is
    // cleared: each test sees only its own window's requests.
    ASSERT_TRUE(LocalMarket::RoundTrip());
    s_server->ClearReceived();
    ASSERT_TRUE(CreateMainWindow(m_app, m_dlg));
    ASSERT_TRUE(krvtest::PumpUntil([&] { return g_pStockFilterDlg != nullptr; }));
  }
  void TearDown() override {
    DestroyMainWindow(m_app, m_dlg);
    g_AppSettings.Exit = m_savedExit;
    theClientAsk.SetCurrentPage(nullptr);
  }

  CControlUI* Find(const char* name) { return m_dlg->GetPaintManager().FindControl(name); }
  CString Text(const char* name) {
    CControlUI* control = Find(name);
    return control ? CString(control->GetText()) : CString();
  }
  int CurrentTab() { return m_dlg->GetCurrentMainTab(); }

  static marketsim::MarketServer* s_server;
  static LocalMarket s_market;
  CWinApp m_app;
  std::unique_ptr<CHalvexDlg> m_dlg;
  int m_savedExit = 1;
};

marketsim::MarketServer* MainWindowTest::s_server = nullptr;
LocalMarket MainWindowTest::s_market;

TEST_F(MainWindowTest, BuildsFromTheSkinWithEveryTabHostAndItsPage) {
  EXPECT_STREQ(Text("LableAccount"), "100001");
  for (int tab = 0; tab < MAIN_TAB_COUNT; ++tab) {
    SCOPED_TRACE(tab);
    auto* page = dynamic_cast<CEmptyPage*>(m_dlg->GetTabPage(tab));
    CWndUI* host = m_dlg->GetTabHost(tab);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetHWND(), page->GetSafeHwnd());
    EXPECT_EQ(::GetParent(page->GetSafeHwnd()), m_dlg->GetSafeHwnd());
    EXPECT_EQ(page->GetMainTab(), tab);
  }
  ASSERT_NE(g_pFastTradeDlg, nullptr);
  EXPECT_EQ(g_pFastTradeHost->GetHWND(), g_pFastTradeDlg->GetSafeHwnd());
  EXPECT_FALSE(g_pFastTradeHost->IsVisible());
  // The China tab is shown first and asked to refresh; the others wait for their tab.
  EXPECT_EQ(CurrentTab(), MAIN_TAB_CN);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return dynamic_cast<CEmptyPage*>(m_dlg->GetTabPage(MAIN_TAB_CN))->GetRefreshCount() == 1; }));
  EXPECT_TRUE(::IsWindowVisible(m_dlg->GetTabPage(MAIN_TAB_CN)->GetSafeHwnd()));
  EXPECT_FALSE(::IsWindowVisible(m_dlg->GetTabPage(MAIN_TAB_SELF)->GetSafeHwnd()));
  EXPECT_EQ(dynamic_cast<CEmptyPage*>(m_dlg->GetTabPage(MAIN_TAB_SELF))->GetRefreshCount(), 0);
}

// The window and the tray show the program's icon, resource 128: a drawn image, not a blank one.
TEST_F(MainWindowTest, WindowCarriesTheProgramsIcon) {
  HICON big = m_dlg->GetIcon(TRUE);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(m_dlg->GetIcon(FALSE), big);
  const void* data = nullptr;
  size_t size = 0;
  ASSERT_TRUE(GetIconBytes(big, &data, &size));
  std::unique_ptr<Gdiplus::Bitmap> image(Gdiplus::Bitmap::FromMemory(data, size));
  ASSERT_EQ(image->GetLastStatus(), Gdiplus::Ok);
  EXPECT_GE(image->GetWidth(), 32u);
  int opaque = 0, colours = 0;
  Gdiplus::ARGB first = 0;
  for (UINT y = 0; y < image->GetHeight(); ++y) {
    for (UINT x = 0; x < image->GetWidth(); ++x) {
      Gdiplus::Color pixel;
      image->GetPixel(static_cast<INT>(x), static_cast<INT>(y), &pixel);
      if (pixel.GetAlpha() < 255) continue;
      if (opaque++ == 0) first = pixel.GetValue();
      if (pixel.GetValue() != first) ++colours;
    }
  }
  EXPECT_GT(opaque, static_cast<int>(image->GetWidth() * image->GetHeight() / 2));
  EXPECT_GT(colours, 0);
}

TEST_F(MainWindowTest, IndexLabelsFillFromTheServerAndTheClockRuns) {
  ASSERT_TRUE(krvtest::PumpUntil([&] { return !Text("LableDP3").IsEmpty() && !Text("LableTime").IsEmpty(); }));
  EXPECT_STREQ(Text("LableDP1Name"), "上证指数");
  EXPECT_STREQ(Text("LableDP2Name"), "深证成指");
  // The third index rotates; the maximise at start restarts the timer, so a second request follows
  // the first at once.
  const std::string third(Text("LableDP3Name"));
  EXPECT_TRUE(third == "创业板指" || third == "上证50") << third;
  EXPECT_NE(std::string(Text("LableDP1")).find('%'), std::string::npos);
  EXPECT_FALSE(Text("LableDP1Amount").IsEmpty());
  EXPECT_EQ(Text("LableTime").GetLength(), 14);  // "MM/DD hh:mm:ss"
  std::vector<std::string> thirdCodes;
  for (const auto& entry : s_server->Received()) {
    if (entry.askType != 30002) continue;
    QZ::QZ_VXN_ASK_STOCK_DETAIL_REQ req;
    ASSERT_TRUE(req.ParseFromString(entry.payload));
    ASSERT_EQ(req.m_stockiday_size(), 3);
    EXPECT_EQ(StockCode(req.m_stockiday(0)).view(), "SH000001");
    EXPECT_EQ(StockCode(req.m_stockiday(1)).view(), "SZ399001");
    thirdCodes.emplace_back(StockCode(req.m_stockiday(2)).view());
  }
  ASSERT_FALSE(thirdCodes.empty());
  const std::vector<std::string> rotation = {"SZ399006", "SH000016", "SH000300", "SH000688"};
  for (size_t i = 0; i < thirdCodes.size(); ++i) EXPECT_EQ(thirdCodes[i], rotation[i % 4]);
  ::InvalidateRect(m_dlg->GetSafeHwnd(), nullptr, FALSE);
  PumpMessages();
  EXPECT_TRUE(CaptureWindowToPng(m_dlg->GetSafeHwnd(), (TestArtifactDir() + "main_window.png").c_str()));
}

TEST_F(MainWindowTest, NavBackSelectsTheTabAndForwardsOnlyToContainers) {
  krvtest::PumpUntil([&] { return dynamic_cast<CEmptyPage*>(m_dlg->GetTabPage(MAIN_TAB_CN))->GetRefreshCount() == 1; });
  // A tab page of its own: the tab switches, the page is refreshed, nothing is forwarded.
  m_dlg->PostMessage(WM_NAV_BACK, MAIN_TAB_SCREENER, 0);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return CurrentTab() == MAIN_TAB_SCREENER; }));
  auto* screener = dynamic_cast<CEmptyPage*>(m_dlg->GetTabPage(MAIN_TAB_SCREENER));
  ASSERT_TRUE(krvtest::PumpUntil([&] { return screener->GetRefreshCount() == 1; }));
  EXPECT_EQ(screener->GetNavBackCount(), 0);
  // A container gets the back pair to show its sub-page.
  auto* self = dynamic_cast<CEmptyPage*>(m_dlg->GetTabPage(MAIN_TAB_SELF));
  m_dlg->PostMessage(WM_NAV_BACK, MAIN_TAB_SELF, 3);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return self->GetNavBackCount() == 1; }));
  EXPECT_EQ(CurrentTab(), MAIN_TAB_SELF);
  EXPECT_EQ(self->GetLastNavBackTab(), static_cast<WPARAM>(MAIN_TAB_SELF));
  // Back to the tab already shown: no new "selectchanged", so no refresh; the container still hears.
  const int refreshes = self->GetRefreshCount();
  m_dlg->PostMessage(WM_NAV_BACK, MAIN_TAB_SELF, 0);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return self->GetNavBackCount() == 2; }));
  PumpMessages();
  EXPECT_EQ(self->GetRefreshCount(), refreshes);
  // Out of range: nothing.
  m_dlg->PostMessage(WM_NAV_BACK, 9, 0);
  PumpMessages();
  EXPECT_EQ(CurrentTab(), MAIN_TAB_SELF);
}

TEST_F(MainWindowTest, OpenStockShowsTheStockPageAndTheCodeInTheSearchEdit) {
  auto* stockPage = dynamic_cast<CEmptyPage*>(m_dlg->GetTabPage(MAIN_TAB_STOCK));
  StockCode code("SZ000001");
  m_dlg->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&code), 0);
  EXPECT_EQ(CurrentTab(), MAIN_TAB_STOCK);
  EXPECT_STREQ(Text("stockfilterEdit"), "000001");
  ASSERT_TRUE(krvtest::PumpUntil([&] { return stockPage->GetRefreshCount() == 1; }));
  // Already on the stock page: the page is refreshed directly.
  m_dlg->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&code), 0);
  EXPECT_TRUE(krvtest::PumpUntil([&] { return stockPage->GetRefreshCount() == 2; }));
}

TEST_F(MainWindowTest, TypingInTheSearchEditShowsThePopupAndEnterOpensTheStock) {
  auto* edit = static_cast<CEditUI*>(Find("stockfilterEdit"));
  ASSERT_NE(edit, nullptr);
  m_dlg->GetPaintManager().SetFocus(edit);
  HWND native = edit->GetNativeWindow();
  ASSERT_NE(native, nullptr);
  ::SetWindowTextA(native, "600");
  ASSERT_TRUE(krvtest::PumpUntil([&] { return g_pStockFilterDlg->IsWindowVisible(); }));
  const std::vector<StockSearchItem>& results = g_pStockFilterDlg->GetResults();
  ASSERT_GT(results.size(), 8u);
  EXPECT_EQ(std::string(results[0].code.view()).substr(2, 3), "600");
  RECT popup{}, field = edit->GetPos();
  ::GetWindowRect(g_pStockFilterDlg->GetSafeHwnd(), &popup);
  EXPECT_EQ(popup.bottom - popup.top, 240);  // eight rows at most; the list scrolls
  EXPECT_EQ(popup.right - popup.left, field.right - field.left);
  EXPECT_TRUE(CaptureWindowToPng(g_pStockFilterDlg->GetSafeHwnd(), (TestArtifactDir() + "search_popup.png").c_str()));
  // Names and regions show whole, beside the scroll bar that eight rows and more bring.
  EXPECT_EQ(SearchListFault(g_pStockFilterDlg->GetStockList()), "");
  // Down walks every row, then stays on the last one.
  CListUI* list = g_pStockFilterDlg->GetStockList();
  for (size_t i = 0; i < results.size() + 2; ++i) ::PostMessageA(native, WM_KEYDOWN, VK_DOWN, 0);
  krvtest::PumpUntil([&] { return list->GetCurSel() == static_cast<int>(results.size()) - 1; });
  EXPECT_EQ(list->GetCurSel(), static_cast<int>(results.size()) - 1);
  ::PostMessageA(native, WM_KEYDOWN, VK_UP, 0);
  const StockCode expected = results[results.size() - 2].code;
  ::PostMessageA(native, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return CurrentTab() == MAIN_TAB_STOCK; }));
  EXPECT_FALSE(g_pStockFilterDlg->IsWindowVisible());
  EXPECT_STREQ(Text("stockfilterEdit"), CString(std::string(expected.view().substr(2))));
}

TEST_F(MainWindowTest, EmptyOrUnmatchedSearchKeepsThePopupHidden) {
  EXPECT_EQ(FillStockSearchList(""), 0);
  EXPECT_FALSE(g_pStockFilterDlg->IsWindowVisible());
  EXPECT_EQ(FillStockSearchList("QQQQQQQ"), 0);
  EXPECT_FALSE(g_pStockFilterDlg->IsWindowVisible());
  // No trade channels in this version: the channel page hides itself even when asked for all.
  EXPECT_EQ(FillChannelSearchList("", true), 0);
  EXPECT_FALSE(g_pStockFilterDlg->IsWindowVisible());
}

// The offscreen desktop has no status area, so there is no tray icon to come back from: the window
// is minimised rather than hidden, and stays reachable.
TEST_F(MainWindowTest, CloseButtonWithExitModeZeroAndNoTrayIconMinimisesWithoutAsking) {
  g_AppSettings.Exit = 0;
  ASSERT_TRUE(m_dlg->IsWindowVisible());
  TNotifyUI msg;
  msg.sType = "click";
  msg.pSender = Find("closebtn");
  m_dlg->Notify(msg);
  EXPECT_TRUE(m_dlg->IsWindowVisible());
  EXPECT_TRUE(m_dlg->IsIconic());
  EXPECT_EQ(g_AppSettings.Exit.load(), 0);
  // The tray's double click (and the task bar) brings it back.
  m_dlg->SendMessage(WM_TRAY_NOTIFY, 0, WM_LBUTTONDBLCLK);
  EXPECT_TRUE(m_dlg->IsWindowVisible());
  EXPECT_FALSE(m_dlg->IsIconic());
}


TEST_F(MainWindowTest, CloseButtonAsksWhenTheExitModeSaysSoAndStoresTheAnswer) {
  struct Case {
    const char* button;
    int stored;
    bool iconicAfter;
  };
  // "最小化至托盘" stores 0 and, with no tray icon here, minimises; the box's own close button does
  // nothing and stores 2, so the question comes again next time. ("直接退出" ends the program's loop
  // and is not run here.)
  const Case cases[] = {{"cancel_btn", 0, true}, {"closebtn", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    g_AppSettings.Exit = 1;
    MessageBoxAnswer answer(c.button, "main_window_message_box.png");
    TNotifyUI msg;
    msg.sType = "click";
    msg.pSender = Find("closebtn");
    m_dlg->Notify(msg);
    EXPECT_EQ(answer.Boxes(), 1);
    EXPECT_EQ(answer.Text(), "为了方便您的使用,建议您最小化到托盘!");
    EXPECT_EQ(g_AppSettings.Exit.load(), c.stored);
    EXPECT_TRUE(m_dlg->IsWindowVisible());
    EXPECT_EQ(static_cast<bool>(m_dlg->IsIconic()), c.iconicAfter);
    m_dlg->ShowWindow(SW_RESTORE);
  }
}

TEST_F(MainWindowTest, ForcedLogoutShowsTheServersTextAndEndsTheWindow) {
  MessageBoxAnswer answer("confirm_btn", "main_window_message_box.png");
  ASSERT_TRUE(m_dlg->IsWindowVisible());
  s_server->BroadcastForcedLogout(GbkToUtf8("您的账号已在别处登录"));
  ASSERT_TRUE(krvtest::PumpUntil([&] { return answer.Boxes() == 1 && !m_dlg->IsWindowVisible(); }));
  EXPECT_EQ(answer.Text(), "您的账号已在别处登录");
  EXPECT_EQ(m_dlg->GetPaintManager().GetOpacity(), 0);
}

TEST_F(MainWindowTest, MaximiseAndRestoreSwapTheButtonsAndTheCaption) {
  CControlUI* maxButton = Find("maxbtn");
  CControlUI* restoreButton = Find("restorebtn");
  ASSERT_TRUE(maxButton && restoreButton);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return m_dlg->IsZoomed(); }));  // maximised at start
  EXPECT_FALSE(maxButton->IsVisible());
  EXPECT_TRUE(restoreButton->IsVisible());
  m_dlg->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(m_dlg->IsZoomed());
  EXPECT_TRUE(maxButton->IsVisible());
  EXPECT_FALSE(restoreButton->IsVisible());
  EXPECT_EQ(m_dlg->GetPaintManager().GetCaptionRect().bottom, 30);
  m_dlg->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(m_dlg->IsZoomed());
  EXPECT_FALSE(maxButton->IsVisible());
  EXPECT_EQ(m_dlg->GetPaintManager().GetCaptionRect().bottom, 0);
  // A double click on the caption changes nothing.
  m_dlg->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  EXPECT_TRUE(m_dlg->IsZoomed());
}

// The status bar's fixed items are wider than the narrowest window: the least important give way, and
// the clock and the connection icon always show whole inside the bar.
TEST_F(MainWindowTest, StatusBarKeepsTheClockAndConnectionIconWholeAtEveryWidth) {
  auto* bar = dynamic_cast<CContainerUI*>(Find("statusbar"));
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return m_dlg->IsZoomed(); }));
  m_dlg->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  struct Case {
    int width;
    bool allShown;
  } cases[] = {{1024, false}, {1280, false}, {1600, true}, {1024, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    ::SetWindowPos(m_dlg->GetSafeHwnd(), nullptr, 0, 0, c.width, 700, SWP_NOZORDER | SWP_NOACTIVATE);
    auto settled = [&] {
      ::UpdateWindow(m_dlg->GetSafeHwnd());
      const RECT rc = bar->GetPos();
      if (rc.right - rc.left != c.width) return false;
      for (int i = 0; i < bar->GetCount(); ++i) {
        CControlUI* item = bar->GetItemAt(i);
        if (item->IsVisible() && item->GetPos().right > rc.right - bar->GetInset().right) return false;
      }
      return true;
    };
    ASSERT_TRUE(krvtest::PumpUntil(settled));
    const RECT rc = bar->GetPos();
    for (const char* name : {"LableTime", "signal", "LableDP1"}) {
      CControlUI* item = Find(name);
      ASSERT_NE(item, nullptr);
      EXPECT_TRUE(item->IsVisible()) << name;
      EXPECT_EQ(item->GetPos().right - item->GetPos().left, item->GetFixedWidth()) << name;
      EXPECT_LE(item->GetPos().right, rc.right) << name;
    }
    int shown = 0;
    for (int i = 0; i < bar->GetCount(); ++i) shown += bar->GetItemAt(i)->IsVisible() ? 1 : 0;
    EXPECT_EQ(shown == bar->GetCount(), c.allShown);
    // The amounts give way before any index quote does.
    if (!Find("LableDP3")->IsVisible()) EXPECT_FALSE(Find("LableDP1Amount")->IsVisible());
  }
}

TEST_F(MainWindowTest, TrayMenuOffersQuitAndItsChoiceIsFreed) {
  m_dlg->SendMessage(WM_TRAY_NOTIFY, 0, WM_RBUTTONUP);
  CPaintManagerUI* menu = nullptr;
  for (CPaintManagerUI* manager : CPaintManagerUI::GetPaintManagers()) {
    if (manager->FindControl("quit_brisel")) menu = manager;
  }
  ASSERT_NE(menu, nullptr);
  EXPECT_STREQ(menu->FindControl("quit_brisel")->GetText(), "退出");
  // A second right click replaces the menu rather than adding one.
  m_dlg->SendMessage(WM_TRAY_NOTIFY, 0, WM_RBUTTONUP);
  int menus = 0;
  for (CPaintManagerUI* manager : CPaintManagerUI::GetPaintManagers()) menus += manager->FindControl("quit_brisel") ? 1 : 0;
  EXPECT_EQ(menus, 1);
  // Another item's record is freed by the window (ASan would see a leak) and changes nothing.
  auto* cmd = new MenuCmd{};
  std::strcpy(cmd->szName, "other");
  m_dlg->SendMessage(WM_MENU_CLICK, reinterpret_cast<WPARAM>(cmd), 0);
  EXPECT_TRUE(m_dlg->IsWindowVisible());
}

TEST_F(MainWindowTest, ShutdownStopsTimersAndCallbacksBeforeTheWindowGoes) {
  ASSERT_TRUE(krvtest::PumpUntil([&] { return !Text("LableTime").IsEmpty(); }));
  m_dlg->DestroyWindow();
  m_dlg.reset();
  // Pushes and replies that arrive now find no main window handler.
  s_server->BroadcastForcedLogout(GbkToUtf8("已在别处登录"));
  // A reply sent after the push comes back after it on the same connection: once it is here, the
  // push has been handled (by nobody).
  auto replied = std::make_shared<std::atomic<bool>>(false);
  theClientAsk.AskStockDetail({StockCode("SH600519")}, false,
                              NetMsgCallback([replied](const Min_Net_MsgBody&, const std::string&, const int64_t&,
                                                       const int64_t&) { return *replied = true; }));
  ASSERT_TRUE(krvtest::PumpUntil([&] { return replied->load(); }));
  PumpMessages();
}

}  // namespace
