/*
 * The main window shown after login. It is a skin dialog that builds the main tabs' pages and the
 * quick-trade panel as native child windows inside CWndUI hosts, and routes clicks, tab switches,
 * search-edit keys, stock opening and "back" navigation between them. It also keeps the status
 * bar's clock, three index quotes and connection icon current. Pool-timer and network-thread
 * callbacks never touch controls: they store their results under m_clockMutex or m_lock and post a
 * WM_APP_* message whose UI-thread handler applies them. InitOnce runs from whichever of
 * InitWindow and "windowinit" comes first, OnWindowInit then installs the callbacks and starts the
 * timers, and ShutdownCallbacks (from OnDestroy or the destructor) removes them all again.
 */
#include "app/HalvexDlg.h"

#include "app/MainTabPages.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "app/CloseRule.h"
#include "app/CustomerDlg.h"
#include "app/HalvexApp.h"
#include "app/JpjlDlg.h"
#include "app/JpjlFirstKey.h"
#include "app/MainTabPages.h"
#include "app/SearchRows.h"
#include "app/SettingDlg.h"
#include "app/StatusBarFit.h"
#include "net/LoginSession.h"
#include "app/StockFilterDlg.h"
#include "app/TopLevelWindow.h"
#include "common/AppSettings.h"
#include "common/Format.h"
#include "common/Log.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/ReplyRecords.h"
#include "net/StockPanKou.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIEdit.h"
#include "platform/dui/UILabel.h"
#include "platform/dui/UIMenu.h"
#include "platform/dui/UIWnd.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/Browser.h"
#include "platform/win/Encoding.h"
#include "platform/win/WinMessages.h"
#include "ui/MsgWnd.h"

// The quick-trade panel, built once from the skin's "FastTradeDlg" tag and destroyed by this
// window's destructor; for its host control the destructor only clears the pointer.
CWnd* g_pFastTradeDlg = nullptr;
CWndUI* g_pFastTradeHost = nullptr;

namespace {

// The icon resource id, used for the window's icons and for the tray icon.
constexpr UINT kIconResource = 128;
// The clock ticks every second and the index quotes are asked for every five seconds; each
// pool-timer callback restarts its own timer.
constexpr int kClockPeriodMs = 1000;
constexpr int kIndexPeriodMs = 5000;
// The search pop-up's height cap: a list that needs 400 pixels is shown 240 high.
constexpr int kPopupMaxHeight = 240;
// The height of the caption drag band once the window is restored; when maximised the band is
// zero.
constexpr int kCaptionBand = 30;
// The tray menu opens 30 pixels above the cursor.
constexpr int kTrayMenuLift = 30;
// Entry i of the three arrays names the labels of one index quote.
constexpr const char* kQuoteLabels[3] = {"LableDP1", "LableDP2", "LableDP3"};
constexpr const char* kQuoteNameLabels[3] = {"LableDP1Name", "LableDP2Name", "LableDP3Name"};
constexpr const char* kQuoteAmountLabels[3] = {"LableDP1Amount", "LableDP2Amount", "LableDP3Amount"};

// The order in which the status bar's items give way in a narrow window: the amounts first (third
// index first), then whole index quotes, then the account; the clock and the connection icon stay.
struct StatusGiveWay {
  const char* name;
  int level;
};
constexpr StatusGiveWay kStatusGiveWay[] = {
    {"LableDP3Amount", 0}, {"LableDP2Amount", 1}, {"LableDP1Amount", 2}, {"LableDP3Name", 3}, {"LableDP3", 3},
    {"LableDP2Name", 4},   {"LableDP2", 4},       {"LableAccount", 5},   {"LableDP1Name", 6}, {"LableDP1", 6},
};

// A status bar item's give-way level, looked up by skin name; -1 for names the table lacks, such
// as LableTime.
int StatusGiveWayLevel(const CDuiString& name) {
  for (const StatusGiveWay& item : kStatusGiveWay)
    if (name == item.name) return item.level;
  return -1;
}
// The two askType values OnPushMessage acts on; a reply of any other type is accepted and changes
// nothing.
constexpr int64_t kForcedLogout = ASK_BROADCAST_USERLOGIN_STATES;
constexpr int64_t kStockDetail = 30002;

// The background image for a connection state. For any other state it is null, and
// OnConnectionState then drops that state without touching the icon.
const char* SignalImage(int state) {
  switch (state) {
    case NET_STATUS_CONNECTED: return "file='MainFrm\\title\\connect.png'";
    case NET_STATUS_RECONNECTING: return "file='MainFrm\\title\\connecting.png'";
    case NET_STATUS_LOST: return "file='MainFrm\\title\\noconnect.png'";
    default: return nullptr;
  }
}

}  // namespace

CHalvexDlg::CHalvexDlg(CWnd* parent) : CUIDialog(kTemplateId, parent) {}

// The callbacks go first, so that no network or timer callback can reach the members freed below.
// The stock pop-up is taken out of the application's message filter before its window is
// destroyed.
CHalvexDlg::~CHalvexDlg() {
  ShutdownCallbacks();
  m_trayIcon.DeleteTrayIcon();
  if (m_hIcon) ::DestroyIcon(m_hIcon);
  m_hIcon = nullptr;
  delete m_pTrayMenu;
  m_pTrayMenu = nullptr;
  if (g_pStockFilterDlg) {
    if (CHalvexApp* app = GetHalvexApp()) app->SetStockFilterWindow(nullptr);
    g_pStockFilterDlg->DestroyWindow();
    delete g_pStockFilterDlg;
    g_pStockFilterDlg = nullptr;
  }
  if (g_pFastTradeDlg) {
    g_pFastTradeDlg->DestroyWindow();
    delete g_pFastTradeDlg;
    g_pFastTradeDlg = nullptr;
  }
  g_pFastTradeHost = nullptr;
  // Each page is destroyed and deleted, and its entry is reset so that GetTabPage and GetTabHost
  // answer null from then on.
  for (TabHost& tab : m_tabs) {
    if (tab.page) {
      tab.page->DestroyWindow();
      delete tab.page;
    }
    tab = TabHost();
  }
}

int CHalvexDlg::OnCreate(LPCREATESTRUCT cs) {
  const int result = CUIDialog::OnCreate(cs);
  // -1 means the base creation failed, and then the window is not prepared.
  if (result != -1) PrepareTopLevelWindow(*this);
  return result;
}

BOOL CHalvexDlg::OnInitDialog() {
  CUIDialog::OnInitDialog();
  m_hIcon = ::LoadIconA(nullptr, MAKEINTRESOURCE(kIconResource));
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  SetWindowText("Korvane");
  // Posted: the dialog is shown in its normal state after this returns, which would undo a
  // maximise made here.
  PostMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  return TRUE;
}

// --- page hosts -------------------------------------------------------------------------------

CControlUI* CHalvexDlg::CreateControl(LPCTSTR pstrClass) {
  // The skin builder asks here for each tag it meets; null tells it this window builds nothing for
  // the tag.
  if (const MainTabInfo* info = FindMainTabByTag(pstrClass)) {
    TabHost& tab = m_tabs[info->index];
    if (tab.page) return nullptr;  // a skin naming a page twice keeps the first
    tab.page = MakeMainTabPage(info->index, this);
    if (!tab.page) return nullptr;
    // Only the CN tab's host is made visible straight away, since that tab is the one counted as
    // current before any selection.
    tab.host = CreatePageHost(tab.page, info->index == MAIN_TAB_CN);
    return tab.host;
  }
  // A second "FastTradeDlg" tag gets null and leaves the first panel in place.
  if (pstrClass && strcasecmp(pstrClass, "FastTradeDlg") == 0 && !g_pFastTradeDlg) {
    g_pFastTradeDlg = MakeFastTradePanel(this);
    if (!g_pFastTradeDlg) return nullptr;
    g_pFastTradeHost = CreatePageHost(g_pFastTradeDlg, false);
    return g_pFastTradeHost;
  }
  return nullptr;
}

// The page's window exists already; the host places it over the tab's area.
CWndUI* CHalvexDlg::CreatePageHost(CWnd* page, bool showNow) {
  auto* host = new CWndUI;
  // The host is attached only when the page's window really exists; otherwise it stays empty.
  if (::IsWindow(page->GetSafeHwnd())) host->Attach(page->GetSafeHwnd());
  // On each resize of the host, OnHostSize moves the native page window over it.
  host->OnSize += [this](void* param) { return OnHostSize(param); };
  if (showNow) host->SetInternVisible(true);
  return host;
}

// param is the resized control. Only hosts this window made (a tab host or the quick-trade host)
// move a window, and the answer is always true.
bool CHalvexDlg::OnHostSize(void* param) {
  auto* host = static_cast<CControlUI*>(param);
  auto* wndHost = dynamic_cast<CWndUI*>(host);
  if (!wndHost || !wndHost->GetHWND()) return true;
  bool ours = wndHost == g_pFastTradeHost;
  for (const TabHost& tab : m_tabs) ours = ours || tab.host == wndHost;
  if (ours) {
    // The host's position, in this window's client coordinates, is given as is to SetWindowPos: a
    // host at (10,40)-(810,640) puts an 800×600 page at (10,40).
    RECT rc = wndHost->GetPos();
    ::SetWindowPos(wndHost->GetHWND(), nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOACTIVATE | SWP_NOZORDER);
  }
  return true;
}

CWnd* CHalvexDlg::GetTabPage(int tab) const {
  // An index outside the tab range, such as -1 for the quick-trade panel, gives null.
  return tab >= 0 && tab < MAIN_TAB_COUNT ? m_tabs[tab].page : nullptr;
}

CWndUI* CHalvexDlg::GetTabHost(int tab) const {
  return tab >= 0 && tab < MAIN_TAB_COUNT ? m_tabs[tab].host : nullptr;
}

// Until the tab layout is found, the CN tab counts as current.
int CHalvexDlg::GetCurrentMainTab() const { return m_pMainTabs ? m_pMainTabs->GetCurSel() : MAIN_TAB_CN; }

// --- start ------------------------------------------------------------------------------------

void CHalvexDlg::InitWindow() { InitOnce(); }

// The first layout (and with it "windowinit") may come before InitWindow: whichever comes first
// prepares the window.
void CHalvexDlg::InitOnce() {
  if (m_bInitDone) return;
  m_bInitDone = true;
  FindControls();
  // ShutdownCallbacks takes this hook out again, but only while it is still this one.
  SetJpjlWizardHook(&OpenKeyboardWizardForPage);
  theClientAsk.AskUsIndustryBaseInfo(NetMsgCallback(), std::string(), false);
  theClientAsk.AskSelfStockId();
  m_trayIcon.CreateTrayIcon(m_hWnd, kIconResource, g_LoginSession.m_szUserName, WM_TRAY_NOTIFY);
  // The handler is bound to m_token, so m_token.Revoke in ShutdownCallbacks cuts it off.
  theClientAsk.SetPushHandler(NetMsgCallback::Member(&CHalvexDlg::OnPushMessage, this, &m_token));
  // OnIndexTimer reads this list on a pool thread. Its timer starts only in OnWindowInit, after
  // InitOnce has returned.
  m_indexCodes = MakeIndexCodeList();
}

void CHalvexDlg::FindControls() {
  m_pUserImg = m_PaintManager.FindControl("userImg");
  m_pToolbar = m_PaintManager.FindControl("toolbar");
  m_pSearchEdit = dynamic_cast<CEditUI*>(m_PaintManager.FindControl("stockfilterEdit"));
  m_pMainTabs = dynamic_cast<CTabLayoutUI*>(m_PaintManager.FindControl("MainTabSwitch"));
  for (int i = 0; i < MAIN_TAB_COUNT; ++i) {
    // When the skin has no option for a tab, the entry is null, and SelectTabOption skips it.
    m_pTabOptions[i] = dynamic_cast<COptionUI*>(m_PaintManager.FindControl(GetMainTab(i)->option));
  }
  m_pTime = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl("LableTime"));
  m_pAccount = m_PaintManager.FindControl("LableAccount");
  m_pStatusBar = dynamic_cast<CContainerUI*>(m_PaintManager.FindControl("statusbar"));
  // Each resize of the status bar fits its items again.
  if (m_pStatusBar) m_pStatusBar->OnSize += [this](void*) { FitStatusBar(); return true; };
  for (int i = 0; i < 3; ++i) {
    m_pQuote[i] = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl(kQuoteLabels[i]));
    m_pQuoteName[i] = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl(kQuoteNameLabels[i]));
    m_pQuoteAmount[i] = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl(kQuoteAmountLabels[i]));
  }
}

// Gathers each item's fixed width and give-way level in order. The space to fill is the bar's
// width less its insets: a bar 1000 wide with insets of 5 and 5 leaves 990 for the items and their
// padding. shown[i] then decides item i.
void CHalvexDlg::FitStatusBar() {
  if (!m_pStatusBar) return;
  std::vector<StatusBarItem> items;
  for (int i = 0; i < m_pStatusBar->GetCount(); ++i) {
    CControlUI* item = m_pStatusBar->GetItemAt(i);
    items.push_back({item->GetFixedWidth(), StatusGiveWayLevel(item->GetName())});
  }
  const RECT& inset = m_pStatusBar->GetInset();
  const int available = m_pStatusBar->GetWidth() - inset.left - inset.right;
  const std::vector<bool> shown = FitStatusBarItems(items, m_pStatusBar->GetChildPadding(), available);
  for (int i = 0; i < m_pStatusBar->GetCount(); ++i) {
    CControlUI* item = m_pStatusBar->GetItemAt(i);
    if (item->IsVisible() != shown[i]) item->SetVisible(shown[i]);
  }
}

void CHalvexDlg::OnWindowInit() {
  InitOnce();
  if (m_pUserImg) m_PaintManager.SetFocus(m_pUserImg);
  // Both callbacks are bound to m_token, like the push handler, so the same revocation removes
  // them.
  theClientAsk.SetConnectStatusCallback(NetStatusCallback::Member(&CHalvexDlg::OnConnectionState, this, &m_token));
  theClientAsk.SetLoginFailedCallback(NetLoginFailedCallback::Member(&CHalvexDlg::OnQuitRequest, this, &m_token));
  if (m_pAccount) m_pAccount->SetText(g_LoginSession.m_szUserName);
  boost::asio::io_context& io = theClientAsk.GetIoService();
  m_clockTimer = std::make_unique<CPoolTimer>(io, [this](const boost::system::error_code& e) { OnClockTimer(e); });
  m_indexTimer = std::make_unique<CPoolTimer>(io, [this](const boost::system::error_code& e) { OnIndexTimer(e); });
  // A start of 0 makes the clock and the quotes appear at once; after that each callback restarts
  // its timer with its own period.
  m_clockTimer->Start(0);
  m_indexTimer->Start(0);
  // The CN page is refreshed because its tab is the one shown first.
  if (CWnd* china = GetTabPage(MAIN_TAB_CN)) china->PostMessage(WM_PAGE_REFRESH, 0, 0);
  StockCode first("SH600519");
  if (CWnd* stockPage = GetTabPage(MAIN_TAB_STOCK)) {
    // Sent, not posted, because the message carries the address of the local first, which is gone
    // once this method returns.
    stockPage->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&first), 0);
  }
  // The quick-trade panel starts on the same stock as the stock page.
  HandStockToFastTradePanel(g_pFastTradeDlg, first);
  auto* popup = new CStockFilterDlg(this);
  if (popup->Create(CStockFilterDlg::kTemplateId, this) && ::IsWindow(popup->GetSafeHwnd())) {
    g_pStockFilterDlg = popup;
    // A click anywhere else hides it (the application's message filter).
    if (CHalvexApp* app = GetHalvexApp()) app->SetStockFilterWindow(popup->GetSafeHwnd());
  } else {
    // If creation fails, g_pStockFilterDlg stays null, and OnSearchTextChanged and the key
    // handling then leave the pop-up out.
    delete popup;
  }
}

// --- notifications ----------------------------------------------------------------------------

void CHalvexDlg::Notify(TNotifyUI& msg) {
  const CDuiString& type = msg.sType;
  if (type == "windowinit") {
    OnWindowInit();
  } else if (type == "click") {
    OnClick(msg);
  } else if (type == "selectchanged") {
    auto* option = dynamic_cast<COptionUI*>(msg.pSender);
    const MainTabInfo* tab = option ? FindMainTabByOption(option->GetName()) : nullptr;
    // The option that lost the selection reports too; only the one now selected switches.
    if (tab && option->IsSelected()) OnTabSelected(tab->index);
  } else if (type == "textchanged" && msg.pSender == m_pSearchEdit) {
    // Text set from code after the focus has moved away (OnOpenStock) opens no search list; only
    // typing in the focused edit does.
    if (IsSearchEditFocused()) OnSearchTextChanged();
  } else if (type == "killfocusEX") {
    // lParam 1 makes OnSetTradeCode only move the focus and pass no code on.
    PostMessage(WM_SET_TRADE_CODE, 0, 1);
  }
  // The base class sees every notification, including the ones handled above.
  CUIDialog::Notify(msg);
}

void CHalvexDlg::OnClick(TNotifyUI& msg) {
  // A notification without a sender gives an empty name, which matches no button.
  const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
  if (name == "minbtn") {
    SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  } else if (name == "maxbtn") {
    SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  } else if (name == "restorebtn") {
    SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  } else if (name == "closebtn") {
    OnCloseButton();
  } else if (name.CompareNoCase("jpjl") == 0) {
    // The wizard opened from the button starts with "1" as its first key, for the current tab.
    g_strJpjlFirstKey = "1";
    CJpjlDlg::Open(m_hWnd, GetCurrentMainTab());
  } else if (name.CompareNoCase("BtnSet") == 0) {
    OpenOwnPopup<CSettingDlg>(m_hWnd);
  } else if (name.CompareNoCase("btn_customer") == 0) {
    OpenOwnPopup<CCustomerDlg>(m_hWnd);
  } else if (name.CompareNoCase("btn_guanwang") == 0) {
    OpenUrlInBrowser(g_AppSettings.GetHomePageUrl());
  } else if (name.CompareNoCase("BtnHelp") == 0) {
    OpenUrlInBrowser(g_AppSettings.GetHelpUrl());
  } else if (name.CompareNoCase("BtnTrade") == 0) {
    // The button only shows the panel when it is hidden; once the panel is shown, the click does
    // nothing.
    if (g_pFastTradeHost && !g_pFastTradeHost->IsVisible()) {
      g_pFastTradeHost->SetVisible(true);
      theClientAsk.BroadcastFastTradeToggle();
      if (g_pFastTradeDlg) g_pFastTradeDlg->PostMessage(WM_PAGE_REFRESH, 0, 0);
    }
  }
}

void CHalvexDlg::OnTabSelected(int tab) {
  WriteLog(LOG_INFO, "主标签切换到%d--%s--%d!\n", tab, "CHalvexDlg", __LINE__);
  theClientAsk.BroadcastTabSwitched();
  if (CWnd* page = GetTabPage(tab)) page->PostMessage(WM_PAGE_REFRESH, 0, 0);
  // The page is refreshed before the tab layout switches to it.
  if (m_pMainTabs) m_pMainTabs->SelectItem(tab);
}

void CHalvexDlg::SelectTabOption(int tab) {
  // Selecting the option makes it report "selectchanged", and Notify takes that to OnTabSelected.
  if (tab >= 0 && tab < MAIN_TAB_COUNT && m_pTabOptions[tab]) m_pTabOptions[tab]->Selected(true);
}

void CHalvexDlg::OnCloseButton() {
  // With [Exit] 0 the window goes to the tray without asking. Otherwise the box's answer,
  // including 2 for dismissed, is stored as the new exit mode, and a dismissal does nothing else.
  const int answer = DecideCloseAnswer(g_AppSettings.Exit.load(), [this] {
    return ShowMessageBox(m_hWnd, "为了方便您的使用,建议您最小化到托盘!", 1, "直接退出", "最小化至托盘");
  });
  g_AppSettings.SetExitMode(answer);
  if (answer == CLOSE_TO_TRAY) {
    // Without a tray icon (a desktop with no status area) a hidden window could never come back.
    ShowWindow(m_trayIcon.IsShown() ? SW_HIDE : SW_MINIMIZE);
  } else if (answer == CLOSE_QUIT) {
    ::PostQuitMessage(0);
  }
}

bool CHalvexDlg::IsSearchEditFocused() const {
  return m_pSearchEdit && m_PaintManager.GetFocus() == m_pSearchEdit;
}

void CHalvexDlg::OnSearchTextChanged() {
  // A zero height (nothing found) leaves the pop-up as it was.
  if (!g_pStockFilterDlg || !m_pSearchEdit) return;
  const CString text = m_pSearchEdit->GetText();
  const RECT rc = m_pSearchEdit->GetPos();
  // The pop-up opens at the edit's bottom-left corner in screen coordinates and takes the edit's
  // width.
  POINT corner{rc.left, rc.bottom};
  ClientToScreen(&corner);
  // The scope is set before the list is filled, so the search runs in the current tab's market.
  g_pStockFilterDlg->SetMarketScope(GetCurrentMainTab());
  const int height = FillStockSearchList(text);
  if (height == 0) return;
  ::SetWindowPos(g_pStockFilterDlg->GetSafeHwnd(), nullptr, corner.x, corner.y, rc.right - rc.left,
                 std::min(height, kPopupMaxHeight), SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

// --- window messages --------------------------------------------------------------------------

bool CHalvexDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* lRes) {
  switch (uMsg) {
    case WM_MOUSEMOVE: {
      // The band runs from the window's origin to the toolbar's right edge and is the toolbar's
      // height: a toolbar at (0,0)-(1200,60) gives a 1200×60 band. Leaving the band takes the
      // focus off the search edit.
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT toolbar = m_pToolbar ? m_pToolbar->GetPos() : RECT{0, 0, 0, 0};
      RECT band{0, 0, toolbar.right, toolbar.bottom - toolbar.top};
      const bool inside = pt.x >= band.left && pt.x < band.right && pt.y >= band.top && pt.y < band.bottom;
      if (!inside && IsSearchEditFocused() && m_pUserImg) m_PaintManager.SetFocus(m_pUserImg);
      return CUIDialog::HandleMessage(uMsg, wParam, lParam, lRes);
    }
    case WM_NCLBUTTONDBLCLK:
      *lRes = 0;
      return true;
    case WM_SYSCOMMAND:
      // Every system command goes through OnSysCommand, so SC_CLOSE quits without the close
      // button's question.
      OnSysCommand(wParam);
      *lRes = 0;
      return true;
    case WM_TRAY_NOTIFY:
      OnTrayNotify(lParam);
      *lRes = 1;
      return true;
    case WM_OPEN_STOCK:
      *lRes = OnOpenStock(wParam, lParam);
      return true;
    case WM_NAV_BACK:
      *lRes = OnNavBack(wParam, lParam);
      return true;
    case WM_SET_TRADE_CODE:
      *lRes = OnSetTradeCode(wParam, lParam);
      return true;
    case WM_REDRAW_ALL:
      *lRes = OnRedrawAll();
      return true;
    case WM_WATCH_RESULT:
      *lRes = 1;
      return true;
    case WM_WATCH_ALERT:
      // An alert while minimised starts the flashing, which ApplyClock repeats each second until
      // the window is brought back.
      if (IsIconic()) m_nFlash = 1;
      *lRes = 1;
      return true;
    // The WM_APP_* messages below carry the work of the timer and network threads to the UI
    // thread.
    case WM_APP_CLOCK:
      ApplyClock();
      *lRes = 0;
      return true;
    case WM_APP_INDEX_LABELS:
      ApplyIndexLabels();
      *lRes = 0;
      return true;
    case WM_APP_CONNECTION:
      ApplyConnectionState();
      *lRes = 0;
      return true;
    case WM_APP_FORCED_LOGOUT:
      ShowForcedLogout();
      *lRes = 0;
      return true;
    case WM_APP_QUIT_REQUEST:
      ::PostQuitMessage(0);
      *lRes = 0;
      return true;
    default:
      return CUIDialog::HandleMessage(uMsg, wParam, lParam, lRes);
  }
}

LRESULT CHalvexDlg::OnOpenStock(WPARAM wParam, LPARAM lParam) {
  // wParam is the address of a StockCode; without one the message does nothing.
  if (!wParam) return 1;
  StockCode code = *reinterpret_cast<const StockCode*>(wParam);
  // The focus leaves the search edit before its text is set, so that Notify opens no search list.
  if (m_pUserImg) m_PaintManager.SetFocus(m_pUserImg);
  if (m_pSearchEdit) m_pSearchEdit->SetText(CodeWithoutMarket(code));
  CWnd* stockPage = GetTabPage(MAIN_TAB_STOCK);
  // The page gets the address of this method's own copy of the code.
  if (stockPage) stockPage->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&code), lParam);
  if (GetCurrentMainTab() == MAIN_TAB_STOCK) {
    if (stockPage) stockPage->PostMessage(WM_PAGE_REFRESH, 0, 0);
  } else {
    // Selecting the option leads to OnTabSelected, which refreshes the page there.
    SelectTabOption(MAIN_TAB_STOCK);
  }
  return 1;
}

LRESULT CHalvexDlg::OnNavBack(WPARAM wParam, LPARAM lParam) {
  // The current page is cleared even when the tab index turns out to be unknown.
  theClientAsk.SetCurrentPage(nullptr);
  const MainTabInfo* tab = GetMainTab(static_cast<int>(wParam));
  if (!tab) return 1;
  SelectTabOption(tab->index);
  CWnd* page = GetTabPage(tab->index);
  if (!page) return 1;
  // The page shown again takes up its keys where they were (the list row that was clicked), unless
  // the keyboard is in another window by now.
  ::RestoreFocusWithinUnlessElsewhere(m_hWnd, page->GetSafeHwnd());
  // Only containers get the message back to show their sub-page. The other pages post WM_NAV_BACK
  // here and get nothing back, so the message never bounces between the two.
  if (tab->forwardsNavBack) page->PostMessage(WM_NAV_BACK, wParam, lParam);
  return 1;
}

LRESULT CHalvexDlg::OnSetTradeCode(WPARAM wParam, LPARAM lParam) {
  CControlUI* account = m_pAccount;
  // The focus goes to the account label unless that label has it already, in which case it goes to
  // userImg.
  if (account && m_PaintManager.GetFocus() != account) {
    m_PaintManager.SetFocus(account);
  } else if (m_pUserImg) {
    m_PaintManager.SetFocus(m_pUserImg);
  }
  // lParam 1 (from "killfocusEX") or a missing code only moves the focus. Otherwise wParam points
  // to a CString, which is copied and sent on to the order page.
  if (lParam == 1 || !wParam) return 1;
  CString text = *reinterpret_cast<const CString*>(wParam);
  if (g_pFastTradeDlg) {
    if (CWnd* orderPage = GetFastTradeOrderPage(g_pFastTradeDlg)) {
      orderPage->SendMessage(WM_SET_TRADE_CODE, reinterpret_cast<WPARAM>(&text), 0);
    }
  }
  return 1;
}

LRESULT CHalvexDlg::OnRedrawAll() {
  // The index timer is restarted at 0, so the quotes are asked for at once; if the cancelled wait
  // reports an error, its callback ends without starting a second chain.
  if (m_indexTimer) {
    m_indexTimer->Cancel();
    m_indexTimer->Start(0);
  }
  for (CPaintManagerUI* manager : CPaintManagerUI::GetPaintManagers()) {
    // This window is skipped: posting WM_REDRAW_ALL to itself would bring it back here over and
    // over.
    if (manager == &m_PaintManager) continue;
    if (HWND hwnd = manager->GetPaintWindow()) ::PostMessageA(hwnd, WM_REDRAW_ALL, 0, 0);
  }
  return 1;
}

void CHalvexDlg::OnSysCommand(WPARAM command) {
  // The low four bits of a system command are masked off before comparing, so 0xF061 counts as
  // SC_CLOSE (0xF060).
  const UINT sc = static_cast<UINT>(command & 0xFFF0);
  if (sc == SC_CLOSE) {
    ::PostQuitMessage(0);
    return;
  }
  const bool wasZoomed = IsZoomed();
  DefWindowProc(WM_SYSCOMMAND, command, 0);
  // Minimising changes neither the buttons nor the flashing, and it triggers no redraw.
  if (sc == SC_MINIMIZE) return;
  const bool zoomed = IsZoomed();
  if (zoomed != wasZoomed) {
    CControlUI* maxButton = m_PaintManager.FindControl("maxbtn");
    CControlUI* restoreButton = m_PaintManager.FindControl("restorebtn");
    if (maxButton) maxButton->SetVisible(!zoomed);
    if (restoreButton) restoreButton->SetVisible(zoomed);
    // Restored, the window gets a 30-pixel caption band and is centred. Maximised, it fills the
    // work area reported by SPI_GETWORKAREA and has no drag band.
    if (!zoomed) {
      m_PaintManager.SetCaptionRect(RECT{0, 0, 0, kCaptionBand});
      CenterWindow();
    } else {
      RECT work{};
      ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
      ::SetWindowPos(m_hWnd, nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top,
                     SWP_NOZORDER);
      m_PaintManager.SetCaptionRect(RECT{0, 0, 0, 0});
    }
  }
  // Any system command that leaves the window not minimised stops the flashing.
  if (!IsIconic()) m_nFlash = 0;
  PostMessage(WM_REDRAW_ALL, 0, 0);
}

// lParam carries the mouse message the tray icon received.
void CHalvexDlg::OnTrayNotify(LPARAM mouseMessage) {
  switch (mouseMessage) {
    case WM_LBUTTONDBLCLK:
      m_nFlash = 0;
      // A hidden window (sent to the tray) is shown again; a minimised one is maximised instead.
      if (!IsWindowVisible()) {
        ShowWindow(SW_SHOW);
      } else if (IsIconic()) {
        SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
      }
      break;
    case WM_RBUTTONUP:
      ShowTrayMenu();
      break;
    case WM_MOUSEMOVE:
      m_trayIcon.OnMouseMove();
      break;
    default:
      break;
  }
}

void CHalvexDlg::ShowTrayMenu() {
  // Any earlier menu object is deleted before the new one is built.
  delete m_pTrayMenu;
  m_pTrayMenu = nullptr;
  POINT point{};
  ::GetCursorPos(&point);
  point.y -= kTrayMenuLift;
  auto* menu = new CMenuWnd;
  if (!menu->Init("menu.xml", point, &m_PaintManager, eMenuAlignment_Left | eMenuAlignment_Top)) {
    delete menu;
    return;
  }
  m_pTrayMenu = menu;
  if (CMenuUI* items = menu->GetMenuUI()) {
    // The quit entry is added from code, on top of the items in menu.xml.
    auto* quit = new CMenuElementUI;
    quit->SetName("quit_brisel");
    quit->SetText("退出");
    quit->SetFixedWidth(100);
    quit->SetFixedHeight(25);
    quit->SetChildAlign(DT_CENTER);
    items->Add(quit);
  }
  menu->ResizeMenu();
}

LRESULT CHalvexDlg::OnMenuClick(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  bHandled = TRUE;
  // wParam is the MenuCmd sent by the menu. Its name is read before DeletePtr frees it, and only
  // then is quitting decided.
  auto* cmd = reinterpret_cast<MenuCmd*>(wParam);
  if (!cmd) return 0;
  const bool quit = std::strcmp(cmd->szName, "quit_brisel") == 0;
  CPaintManagerUI::DeletePtr(cmd);
  if (quit) ::PostQuitMessage(0);
  return 0;
}

// PgUp/PgDn step the stock page's chart to the neighbouring stock even while the keyboard is in the
// main window's own controls (the search edit after a pick): the stock page takes them on.
bool CHalvexDlg::HandOnNeighbourKey(MSG* msg) {
  // Key-up passes too, so that the page sees both halves of each press.
  if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP) return false;
  if (msg->wParam != VK_PRIOR && msg->wParam != VK_NEXT) return false;
  if (GetCurrentMainTab() != MAIN_TAB_STOCK) return false;
  // While the search pop-up is visible the keys are left to it.
  if (g_pStockFilterDlg && g_pStockFilterDlg->IsWindowVisible()) return false;
  CWnd* page = GetTabPage(MAIN_TAB_STOCK);
  const HWND pageWnd = page ? page->GetSafeHwnd() : nullptr;
  // Keys from inside the page have passed through it on their way here.
  if (!pageWnd || msg->hwnd == pageWnd || ::IsChild(pageWnd, msg->hwnd)) return false;
  // The answer is the page's own: TRUE means the page took the key.
  return page->PreTranslateMessage(msg) != FALSE;
}

BOOL CHalvexDlg::PreTranslateMessage(MSG* msg) {
  // Messages of the windows this one owns (the keyboard wizard, message boxes) pass here on their way
  // up; their keys are theirs.
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
  if (msg->message == WM_IME_COMPOSITION) {
    // A finished IME string typed into the search edit is appended to its text and the caret is
    // put at the end. At most 255 bytes are read into the zeroed 256-byte buffer.
    if (IsSearchEditFocused() && (msg->lParam & GCS_RESULTSTR)) {
      char buffer[256] = {};
      HIMC context = ::ImmGetContext(msg->hwnd);
      LONG bytes = ::ImmGetCompositionStringA(context, GCS_RESULTSTR, buffer, sizeof(buffer) - 1);
      ::ImmReleaseContext(msg->hwnd, context);
      if (bytes > 0) {
        CString text = m_pSearchEdit->GetText();
        text += CString(buffer, static_cast<int>(bytes));
        m_pSearchEdit->SetText(text);
        m_pSearchEdit->SetSel(text.GetLength(), text.GetLength());
      }
      return TRUE;
    }
    return CUIDialog::PreTranslateMessage(msg);
  }
  if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
    const bool popupShown = g_pStockFilterDlg && g_pStockFilterDlg->IsWindowVisible();
    switch (msg->wParam) {
      // Enter confirms the pop-up's choice when it is shown, and it is swallowed either way.
      case VK_RETURN:
        if (popupShown) g_pStockFilterDlg->ConfirmSelection();
        return TRUE;
      // Esc is the program's "back" key, never a way to close the main window.
      case VK_ESCAPE:
        return TRUE;
      // Up and Down move through the pop-up's list only while it is shown; otherwise they go on as
      // usual.
      case VK_UP:
        if (popupShown) {
          g_pStockFilterDlg->SelectPrevItem();
          return TRUE;
        }
        break;
      case VK_DOWN:
        if (popupShown) {
          g_pStockFilterDlg->SelectNextItem();
          return TRUE;
        }
        break;
      default:
        break;
    }
    if (HandOnNeighbourKey(msg)) return TRUE;
    // While the search edit has the focus, its keys go to CDialog::PreTranslateMessage and skip
    // CUIDialog's.
    if (IsSearchEditFocused()) return CDialog::PreTranslateMessage(msg);
  }
  if (msg->message == WM_KEYUP && HandOnNeighbourKey(msg)) return TRUE;
  return CUIDialog::PreTranslateMessage(msg);
}

// --- timers (pool threads) --------------------------------------------------------------------

void CHalvexDlg::OnClockTimer(const boost::system::error_code& error) {
  // An error (such as a cancelled or stopped timer) ends the chain without a restart.
  if (error) return;
  {
    std::lock_guard<std::mutex> lock(m_clockMutex);
    // The text is read by ApplyClock on the UI thread under the same mutex.
    m_strClock = FormatClockText(time(nullptr));
  }
  PostMessage(WM_APP_CLOCK, 0, 0);
  if (m_clockTimer) m_clockTimer->Start(kClockPeriodMs);
}

void CHalvexDlg::OnIndexTimer(const boost::system::error_code& error) {
  if (error) return;
  std::vector<StockCode> codes;
  {
    std::lock_guard<std::mutex> lock(m_rotationMutex);
    // m_rotation chooses which codes this tick asks for; an empty answer sends nothing.
    codes = m_rotation.NextRequest(m_indexCodes);
  }
  // Discardable: a tick while the last one is still unanswered adds nothing worth sending.
  if (!codes.empty()) {
    theClientAsk.AskStockDetail(codes, true, NetMsgCallback::Member(&CHalvexDlg::OnPushMessage, this, &m_token));
  }
  if (m_indexTimer) m_indexTimer->Start(kIndexPeriodMs);
}

void CHalvexDlg::ApplyClock() {
  CString text;
  {
    std::lock_guard<std::mutex> lock(m_clockMutex);
    text = m_strClock;
  }
  if (m_pTime) m_pTime->SetText(text);
  // While m_nFlash is set, the window flashes once per clock tick.
  if (m_nFlash) FlashWindowEx(FLASHW_ALL, 1, 0);
}

// --- network thread ---------------------------------------------------------------------------

bool CHalvexDlg::OnPushMessage(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                               const int64_t& reserved) {
  // The write lock covers m_strLogoutText and m_pendingLabels, which the UI thread reads under a
  // read lock. The handler always answers true.
  CWriteLockGuard guard(m_lock);
  if (head.m_lresult() != 0) {
    // The body of a failed reply is the server's message, not the reply: log it, change nothing.
    LogReplyFailure(Utf8ToGbk(payload), askType, "CHalvexDlg", __LINE__);
    return true;
  }
  if (askType == kForcedLogout) {
    std::string text;
    ForcedLogoutText(payload, &text);
    m_strLogoutText = text;
    PostMessage(WM_APP_FORCED_LOGOUT, 0, 0);
  } else if (askType == kStockDetail) {
    std::vector<IndexQuoteLabel> labels;
    std::string error;
    // Names come from the stock information the client already holds; a code it does not know gets
    // an empty name.
    if (!BuildIndexQuoteLabels(payload, [](const StockCode& code) {
          CStockInfo info;
          return theClientAsk.GetStockInfo(&info, code) ? CString(info.szName) : CString();
        }, &labels, &error)) {
      LogReplyFailure(error, kStockDetail, "CHalvexDlg", __LINE__);
      return true;
    }
    // Newer labels replace older ones, so two replies applied late both show the latest.
    m_pendingLabels = std::move(labels);
    PostMessage(WM_APP_INDEX_LABELS, 0, 0);
  }
  return true;
}

void CHalvexDlg::OnConnectionState(int state) {
  // A reconnection subscribes the stocks again before the icon changes.
  if (state == NET_STATUS_CONNECTED) theClientAsk.ResubscribeStocks();
  if (!SignalImage(state)) return;
  m_nConnectionState = state;
  PostMessage(WM_APP_CONNECTION, 0, 0);
}

void CHalvexDlg::OnQuitRequest() { PostMessage(WM_APP_QUIT_REQUEST, 0, 0); }

// --- applied on the UI thread -------------------------------------------------------------------

void CHalvexDlg::ApplyIndexLabels() {
  std::vector<IndexQuoteLabel> labels;
  {
    CReadLockGuard guard(m_lock);
    labels = m_pendingLabels;
  }
  // At most three labels are used; with fewer, the remaining label sets keep their old text.
  for (size_t i = 0; i < labels.size() && i < 3; ++i) {
    if (m_pQuoteName[i]) m_pQuoteName[i]->SetText(labels[i].name);
    if (m_pQuote[i]) {
      m_pQuote[i]->SetText(labels[i].quote);
      // SwapRedBlue changes the colour's byte order to the one the label takes.
      m_pQuote[i]->SetTextColor(SwapRedBlue(labels[i].colour));
    }
    if (m_pQuoteAmount[i]) m_pQuoteAmount[i]->SetText(labels[i].amount);
  }
}

void CHalvexDlg::ApplyConnectionState() {
  const char* image = SignalImage(m_nConnectionState.load());
  CControlUI* signal = m_PaintManager.FindControl("signal");
  if (image && signal) signal->SetBkImage(image);
}

void CHalvexDlg::ShowForcedLogout() {
  // A second notice while the first is still on screen ends the same way: one box is enough.
  if (m_bLoggingOut) return;
  // The flag is set before the modal box runs, because its message loop can deliver a second
  // WM_APP_FORCED_LOGOUT.
  m_bLoggingOut = true;
  std::string text;
  {
    CReadLockGuard guard(m_lock);
    text = m_strLogoutText;
  }
  // The window is made fully transparent behind the box and closes once the box is answered.
  m_PaintManager.SetOpacity(0);
  Invalidate();
  ShowMessageBox(m_hWnd, text.c_str(), 0, "确认", "取消");
  PostMessage(WM_CLOSE, 0, 0);
}

// --- shutdown ---------------------------------------------------------------------------------

void CHalvexDlg::OnDestroy() {
  CUIDialog::OnDestroy();
  // The destructor calls ShutdownCallbacks as well; m_bCallbacksDown turns the second call into
  // nothing.
  ShutdownCallbacks();
}

void CHalvexDlg::ShutdownCallbacks() {
  if (m_bCallbacksDown) return;
  m_bCallbacksDown = true;
  // The pages' wizard hook is ours only while this window lives.
  JpjlWizardHook previous = SetJpjlWizardHook(nullptr);
  // If another hook had replaced this one, that hook is put back, so only this window's own hook
  // is removed.
  if (previous != &OpenKeyboardWizardForPage) SetJpjlWizardHook(previous);
  theClientAsk.SetPushHandler(NetMsgCallback());
  theClientAsk.SetConnectStatusCallback(NetStatusCallback());
  theClientAsk.SetLoginFailedCallback(NetLoginFailedCallback());
  // Waits for a callback still running on the network thread; none starts after this.
  m_token.Revoke();
  if (m_clockTimer) m_clockTimer->Stop();
  if (m_indexTimer) m_indexTimer->Stop();
}

// --- opening the keyboard wizard from any page --------------------------------------------------

bool OpenKeyboardWizardForPage(CUIDialog* page, UINT virtualKey, const CString* imeText) {
  // IME text takes precedence over the key: empty text, or a key the wizard does not capture,
  // gives false and opens nothing.
  if (imeText) {
    if (imeText->IsEmpty()) return false;
    SetJpjlFirstKey(*imeText);
  } else if (!CaptureJpjlFirstKey(virtualKey)) {
    return false;
  }
  CWnd* mainWnd = AfxGetMainWnd();
  auto* main = dynamic_cast<CHalvexDlg*>(mainWnd);
  HWND parent = mainWnd ? mainWnd->GetSafeHwnd() : nullptr;
  // The wizard opens over the main window for its current tab, or with -1 when the main window is
  // not a CHalvexDlg.
  CJpjlDlg::Open(parent, main ? main->GetCurrentMainTab() : -1);
  return true;
}
