/*
 * Builds the three market index pages from one dialog driven by an IndexPageSpec. CIndexPageDlg
 * creates the single market-index panel when the skin asks for the spec's tag. On every windowsize
 * it sizes the index region to a percentage of the client. It forwards page refreshes to the panel
 * before the subclass's RefreshLists and calls LayOutLists after sizing. The US page owns six rank
 * boards built from MakeUsBoardDescriptors, posts refreshes to them, and places the live ones in
 * cells that LayoutRankBoards computes over the list region.
 */
#include "market/IndexPageDlg.h"

#include <strings.h>

#include <atomic>

#include "app/HalvexDlg.h"
#include "chart/MarketIndexDlg.h"
#include "market/ChildRankDlg.h"
#include "market/RankBoardRows.h"
#include "market/UsStockList.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIWnd.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/WinMessages.h"

namespace {

// Read only when CreateControl builds a panel, so SetPanelRefreshForTests affects panels made
// afterwards, not one already running.
std::atomic<int> g_panelRefreshMs{CMarketIndexDlg::kRefreshPeriodMs};

}  // namespace

const IndexPageSpec& ChinaIndexPageSpec() {
  // A function-local static built on first call and kept for the program's life, so the reference
  // each page stores in m_spec stays valid.
  static const IndexPageSpec spec{"CnMng/CNIndexDlg.xml", "IndexRegion", "ListRegion", "MarketIndexDlg",
                                  {"SH000001", "SZ399001", "SZ399006", "SH000016", "SH000300", "SH000688"},
                                  2, 100};
  return spec;
}

const IndexPageSpec& HongKongIndexPageSpec() {
  static const IndexPageSpec spec{"HkMng/HkIndexDlg.xml", "HkIndexRegion", "HkListRegion", "HkMarketIndexDlg",
                                  {"HKHSI", "HKHSCEI", "HKHSCCI"}, 1, 40};
  return spec;
}

const IndexPageSpec& UsIndexPageSpec() {
  static const IndexPageSpec spec{"UsMng/USIndexDlg.xml", "USIndexRegion", "USListRegion", "USMarketIndexDlg",
                                  {"US_S_QQINDEX", "US_S_DJINDEX", "US_S_SPINDEX"}, 0, 40};
  return spec;
}

// Each C string of the spec becomes a StockCode, in the spec's order.
std::vector<StockCode> MakeIndexCodes(const IndexPageSpec& spec) {
  std::vector<StockCode> codes;
  for (const char* code : spec.codes) codes.emplace_back(code);
  return codes;
}

// Example: 40 percent of a 700-pixel client gives 280, and of 701 gives 280.4, cut to 280; 100 or
// more returns the height unchanged, skipping the floating-point step.
int IndexRegionHeight(const IndexPageSpec& spec, int clientHeight) {
  if (spec.nIndexPercent >= 100) return clientHeight;
  return static_cast<int>(clientHeight * (spec.nIndexPercent / 100.0));
}

// The first three entries rank by sort 2 and the last three repeat the same three lists with sort
// -2; kind 1 marks the industry list, which CreateBoards maps to a board page.
std::vector<RankListParam> MakeUsBoardDescriptors() {
  static const struct {
    const char* title;
    const char* marketId;
    int sort;
    int kind;
  } kBoards[] = {
      {"行业涨幅榜", "USC_ALL_INDUSTRY", 2, 1},  {"中概股涨幅榜", "USC_CHINA_STOCK", 2, 0},
      {"知名美股涨幅榜", "USC_STAR_STOCK", 2, 0}, {"行业跌幅榜", "USC_ALL_INDUSTRY", -2, 1},
      {"中概股跌幅榜", "USC_CHINA_STOCK", -2, 0}, {"知名美股跌幅榜", "USC_STAR_STOCK", -2, 0},
  };
  std::vector<RankListParam> out;
  for (const auto& board : kBoards) {
    RankListParam param;
    param.SetTitle(board.title);
    param.SetMarketType("USS");
    param.SetMarketID(board.marketId);
    param.nSortType = board.sort;
    param.nListKind = board.kind;
    out.push_back(param);
  }
  return out;
}

// --- the common page ---------------------------------------------------------------------------------

CIndexPageDlg::CIndexPageDlg(const IndexPageSpec& spec, CWnd* pParent) : CUIDialog(kTemplateId, pParent), m_spec(spec) {}

// Also tears down the children when the page is deleted without OnDestroy having emptied them
// first.
CIndexPageDlg::~CIndexPageDlg() { m_children.DestroyAll(); }

void CIndexPageDlg::SetPanelRefreshForTests(int ms) { g_panelRefreshMs = ms; }

BOOL CIndexPageDlg::CreatePage(CWnd* pParent) { return CDialog::Create(kTemplateId, pParent); }

void CIndexPageDlg::OnDestroy() {
  m_children.DestroyAll();
  // Cleared because the hosted panel went with the children; the refresh and redraw cases test it
  // for null.
  m_pPanel = nullptr;
  CUIDialog::OnDestroy();
}

void CIndexPageDlg::InitWindow() {
  // Registers this window as a quick-trade listener; HandleMessage answers the toggle with
  // WM_FAST_TRADE_TOGGLE.
  theClientAsk.AddFastTradeListener(m_hWnd);
  m_pIndexRegion = m_PaintManager.FindControl(m_spec.indexRegion);
  m_pListRegion = m_PaintManager.FindControl(m_spec.listRegion);
}

CControlUI* CIndexPageDlg::CreateControl(LPCTSTR pstrClass) {
  // Only the spec's panel tag is handled, and only once: any other class, or a second tag of that
  // name, gets null.
  if (!pstrClass || strcasecmp(pstrClass, m_spec.panelTag) != 0 || m_pPanel) return nullptr;
  // The panel's period is fixed now from g_panelRefreshMs.
  auto* panel = new CMarketIndexDlg(g_panelRefreshMs.load());
  panel->SetIndexCodes(MakeIndexCodes(m_spec));
  panel->Create(CMarketIndexDlg::kTemplateId, this);
  m_pPanel = panel;
  // m_children hosts the panel window as a control, and DestroyAll later takes it down with the
  // other children.
  CWndUI* host = m_children.Host(panel);
  // After the host has moved the panel, the whole panel is drawn again for its new cells.
  host->OnSize += [panel](void*) {
    // The lambda holds a raw panel pointer, so the window check keeps a late resize from
    // invalidating a destroyed window.
    if (::IsWindow(panel->GetSafeHwnd())) ::InvalidateRect(panel->GetSafeHwnd(), nullptr, TRUE);
    return true;
  };
  return host;
}

void CIndexPageDlg::Notify(TNotifyUI& msg) {
  if (msg.sType == "windowsize") {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Recomputed from the live client rect on each windowsize, so the index region follows the
    // page's height.
    const int height = IndexRegionHeight(m_spec, client.bottom - client.top);
    // A relayout happens only when the height changed; LayOutLists still runs on every size, since
    // the list region can change width alone.
    if (m_pIndexRegion && m_pIndexRegion->GetFixedHeight() != height) {
      m_pIndexRegion->SetFixedHeight(height);
      // Laid out now rather than at the next paint, so that the regions (and the boards over the list
      // region) take their places with the size.
      m_PaintManager.SetLayoutRect(client);
    }
    LayOutLists();
  }
  CUIDialog::Notify(msg);
}

bool CIndexPageDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (uMsg) {
    case WM_PAGE_REFRESH:
      // Marks this page as the client's active dialog before any request goes out.
      theClientAsk.SetActiveDialog(m_hWnd);
      // Posted, so the panel refreshes on its own turn of the message loop with the same wParam
      // and lParam.
      if (m_pPanel) m_pPanel->PostMessage(WM_PAGE_REFRESH, wParam, lParam);
      RefreshLists(wParam, lParam);
      *pResult = 1;
      return true;
    case WM_NAV_BACK:
      // lParam 0 asks for page 0 of the market's tab, the same back pair the tours post for the
      // index pages.
      if (CWnd* main = AfxGetMainWnd()) ::PostMessageA(main->GetSafeHwnd(), WM_NAV_BACK, m_spec.nMainTab, 0);
      *pResult = 0;
      return true;
    case WM_FAST_TRADE_TOGGLE:
      // The index region is shown exactly when there is no quick-trade host or it is hidden.
      if (m_pIndexRegion) m_pIndexRegion->SetVisible(!(g_pFastTradeHost && g_pFastTradeHost->IsVisible()));
      *pResult = 0;
      return true;
    case WM_REDRAW_ALL:
      // Repaints the whole panel window with erase; the page's own controls keep their normal
      // painting.
      if (m_pPanel) ::InvalidateRect(m_pPanel->GetSafeHwnd(), nullptr, TRUE);
      *pResult = 0;
      return true;
    default:
      return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
  }
}

// --- China ----------------------------------------------------------------------------------------------

CCNIndexDlg::CCNIndexDlg(CWnd* pParent) : CIndexPageDlg(ChinaIndexPageSpec(), pParent) {}

// The China tab is the one shown first: its index page is the current page from the start.
void CCNIndexDlg::InitWindow() {
  CIndexPageDlg::InitWindow();
  theClientAsk.SetCurrentPage(m_hWnd);
}

bool CCNIndexDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Mouse moves are copied to the main window and then still handled by the page as usual.
  if (uMsg == WM_MOUSEMOVE) {
    if (CWnd* main = AfxGetMainWnd()) ::PostMessageA(main->GetSafeHwnd(), uMsg, wParam, lParam);
  }
  return CIndexPageDlg::HandleMessage(uMsg, wParam, lParam, pResult);
}

// --- Hong Kong ------------------------------------------------------------------------------------------

CHKIndexDlg::CHKIndexDlg(CWnd* pParent) : CIndexPageDlg(HongKongIndexPageSpec(), pParent) {}

CControlUI* CHKIndexDlg::CreateControl(LPCTSTR pstrClass) {
  // One list per page; any other class, or a second list tag, falls through to the base, which may
  // build the index panel.
  if (pstrClass && strcasecmp(pstrClass, "UsStockListDlg") == 0 && !m_pList) {
    auto* list = new CUsStockList(this);
    list->CreatePage(this);
    m_pList = list;
    return m_children.Host(list);
  }
  return CIndexPageDlg::CreateControl(pstrClass);
}

// The list of every Hong Kong index: the whole market's list, kept to names holding "指数".
void CHKIndexDlg::RefreshLists(WPARAM, LPARAM) {
  if (!m_pList) return;
  const RankListParam param = MakeListParam("HKS", "HKC_ALL_STOCK");
  m_pList->SetNameFilter("指数");
  m_pList->SetRankListParam(&param);
}

// --- United States --------------------------------------------------------------------------------------

struct CUSIndexDlg::_tag_RankInfo {
  CChildRankDlg* pDlg = nullptr;
  int nKind = 0;
  // Owns its board: destroys the window if it is still alive, then deletes the object.
  ~_tag_RankInfo() {
    if (!pDlg) return;
    if (::IsWindow(pDlg->GetSafeHwnd())) pDlg->DestroyWindow();
    delete pDlg;
  }
};

CUSIndexDlg::CUSIndexDlg(CWnd* pParent) : CIndexPageDlg(UsIndexPageSpec(), pParent) {}

// Clearing drops each shared_ptr, running _tag_RankInfo's destructor for boards OnDestroy did not
// already free.
CUSIndexDlg::~CUSIndexDlg() { m_boards.clear(); }

void CUSIndexDlg::OnDestroy() {
  // Boards are destroyed first, then the base tears down the panel and the other children.
  m_boards.clear();
  CIndexPageDlg::OnDestroy();
}

void CUSIndexDlg::InitWindow() {
  CIndexPageDlg::InitWindow();
  // Stored in a member before CreateBoards, which reads it by index.
  m_descriptors = MakeUsBoardDescriptors();
  CreateBoards();
  // The boards follow the list region wherever the layout puts it (the index region's height moves it).
  if (m_pListRegion) m_pListRegion->OnSize += [this](void*) {
    LayOutLists();
    return true;
  };
}

// A board whose window cannot be made is dropped and leaves no hole in the grid.
void CUSIndexDlg::CreateBoards() {
  m_boards.clear();
  // At most six boards, one per descriptor in order.
  for (size_t i = 0; i < m_descriptors.size() && i < 6; ++i) {
    auto* board = new CChildRankDlg(this);
    if (!board->Create(CChildRankDlg::kTemplateId, this)) {
      delete board;
      continue;
    }
    auto info = std::make_shared<_tag_RankInfo>();
    info->pDlg = board;
    // The page comes from the list kind, and RankBoardIcon picks the title arrow from the sort
    // type.
    info->nKind = RankBoardPageOfListKind(m_descriptors[i].nListKind);
    board->InitRank(&m_descriptors[i], info->nKind, RankBoardIcon(m_descriptors[i].nSortType));
    m_boards.push_back(std::move(info));
  }
}

std::vector<CChildRankDlg*> CUSIndexDlg::GetBoards() const {
  // Raw pointers owned by m_boards, valid only until OnDestroy or the destructor clears it.
  std::vector<CChildRankDlg*> out;
  for (const auto& info : m_boards) out.push_back(info->pDlg);
  return out;
}

void CUSIndexDlg::RefreshLists(WPARAM wParam, LPARAM lParam) {
  // Posted to each board, which restarts its own refresh at once.
  for (const auto& info : m_boards) info->pDlg->PostMessage(WM_PAGE_REFRESH, wParam, lParam);
}

void CUSIndexDlg::LayOutLists() {
  if (!m_pListRegion) return;
  std::vector<CChildRankDlg*> boards;
  for (const auto& info : m_boards) {
    // Only boards with a live window take a cell, so the grid has no holes.
    if (::IsWindow(info->pDlg->GetSafeHwnd())) boards.push_back(info->pDlg);
  }
  // One cell per live board, computed from the list region's current position.
  const std::vector<RECT> cells = LayoutRankBoards(static_cast<int>(boards.size()), m_pListRegion->GetPos());
  for (size_t i = 0; i < cells.size(); ++i) {
    // The move uses SWP_NOREDRAW, and each board is then invalidated without erase so it repaints
    // once in its new cell.
    const RECT& rc = cells[i];
    ::SetWindowPos(boards[i]->GetSafeHwnd(), nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOREDRAW);
    boards[i]->ShowWindow(SW_SHOW);
    ::InvalidateRect(boards[i]->GetSafeHwnd(), nullptr, FALSE);
  }
}

// --- makers ---------------------------------------------------------------------------------------------


CWnd* MakeCNIndexPage(CWnd* host) { return MakeHostedPage<CCNIndexDlg>(host); }
// Each maker returns null, having deleted the page, when its window cannot be created.
CWnd* MakeHKIndexPage(CWnd* host) { return MakeHostedPage<CHKIndexDlg>(host); }
CWnd* MakeUSIndexPage(CWnd* host) { return MakeHostedPage<CUSIndexDlg>(host); }
