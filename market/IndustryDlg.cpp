/*
 * Implements the industry pages of the three markets with one dialog driven by an
 * IndustryPageSpec. A reply to the industry-rank request replaces m_codes under the lock and posts
 * WM_NET_RESPONSE. The UI thread then rebuilds the option region from a copy of those codes. In
 * the vertical layout a pool timer resends the request while the page is visible, and each fill
 * reselects an industry that points the stock list at it. In the strip layout the options are
 * measured, the arrows shown only when the strip overflows, and selecting an option posts a
 * refresh that points the list.
 */
#include "market/IndustryDlg.h"

#include <strings.h>

#include "market/IndexPageDlg.h"
#include "market/RankListParam.h"
#include "market/UsStockList.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/PoolTimer.h"
#include "net/ReplyRecords.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIScrollBar.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/WinMessages.h"

const IndustryPageSpec& ChinaIndustryPageSpec() {
  static const IndustryPageSpec spec{"CnMng/CNIndustryPlateDlg.xml", "cn_industry_Region", "CNS", "CNC_ALL_Industries",
                                     2, "", "fourTab_style", 2, 1, "CCNIndustryPlateDlg", true};
  return spec;
}

const IndustryPageSpec& HongKongIndustryPageSpec() {
  static const IndustryPageSpec spec{"HkMng/HKHsIndustyDlg.xml", "HKPlateRegion", "HKS", "HKC_HSIndustry",
                                     1, "HkPlateTab", "ThirdTab_style", 1, 6, "CHKHsIndustyDlg", false};
  return spec;
}

const IndustryPageSpec& UsIndustryPageSpec() {
  static const IndustryPageSpec spec{"UsMng/UsHotPlateDlg.xml", "UsPlateRegion", "USS", "USC_ALL_INDUSTRY",
                                     1, "UsPlateTab", "ThirdTab_style", 0, 4, "CUsHotPlateDlg", false};
  return spec;
}

CIndustryPageDlg::CIndustryPageDlg(const IndustryPageSpec& spec, CWnd* pParent)
    : CUIDialog(kTemplateId, pParent), m_spec(spec) {}

CIndustryPageDlg::~CIndustryPageDlg() {
  // Destroying a live window runs OnDestroy; the StopRefreshing and DestroyAll calls after it
  // matter only when it did not run.
  if (m_hWnd) DestroyWindow();
  StopRefreshing();
  m_children.DestroyAll();
}

BOOL CIndustryPageDlg::CreatePage(CWnd* pParent) { return CDialog::Create(kTemplateId, pParent); }

void CIndustryPageDlg::StopRefreshing() {
  // Stopping the timer and revoking the token together mean no tick re-arms and no reply carrying
  // the token reaches this object.
  if (m_timer) m_timer->Stop();
  m_token.Revoke();
}

void CIndustryPageDlg::OnDestroy() {
  StopRefreshing();
  m_children.DestroyAll();
  // Cleared because the list went with the children; PointListAt tests it for null.
  m_pList = nullptr;
  CUIDialog::OnDestroy();
}

void CIndustryPageDlg::InitWindow() {
  m_pRegion = dynamic_cast<CContainerUI*>(m_PaintManager.FindControl(m_spec.region));
  // Only the strip layouts have scroll arrows.
  if (!m_spec.bVertical) {
    m_pBtnLeft = dynamic_cast<CButtonUI*>(m_PaintManager.FindControl("BtnLeft"));
    m_pBtnRight = dynamic_cast<CButtonUI*>(m_PaintManager.FindControl("BtnRight"));
  }
}

CControlUI* CIndustryPageDlg::CreateControl(LPCTSTR pstrClass) {
  // One stock list per page; any other class, or a second list tag, gets null.
  if (!pstrClass || strcasecmp(pstrClass, "UsStockListDlg") != 0 || m_pList) return nullptr;
  auto* list = new CUsStockList(this);
  list->CreatePage(this);
  m_pList = list;
  return m_children.Host(list);
}

void CIndustryPageDlg::Notify(TNotifyUI& msg) {
  if (msg.sType == "windowinit" && m_spec.bVertical) {
    // Only the vertical page refreshes by itself; the callback runs OnRefreshTimer on a pool
    // thread.
    m_timer = std::make_unique<CPoolTimer>(theClientAsk.GetIoService(),
                                           [this](const boost::system::error_code& e) { OnRefreshTimer(e); });
    m_timer->Start(m_nRefreshMs);
  } else if (msg.sType == "selectchanged" && msg.pSender && strcmp(msg.pSender->GetClass(), "OptionUI") == 0) {
    // The option that lost the selection is told too; only the one now selected counts.
    auto* option = dynamic_cast<COptionUI*>(msg.pSender);
    if (option && option->IsSelected()) {
      m_strSelected = option->GetName();
      // The vertical page points the list at once; a strip page posts a refresh, which OnRefresh
      // turns into PointListAt once the region has options.
      if (m_spec.bVertical) {
        PointListAt(m_strSelected);
      } else {
        PostMessage(WM_PAGE_REFRESH, 0, 0);
      }
    }
  } else if (msg.sType == "click" && msg.pSender && !m_spec.bVertical && m_pRegion) {
    CScrollBarUI* bar = m_pRegion->GetHorizontalScrollBar();
    // Arrow clicks scroll only while the strip overflows and its scroll bar is visible.
    if (bar && bar->IsVisible()) {
      if (msg.pSender == m_pBtnLeft) m_pRegion->LineLeft();
      if (msg.pSender == m_pBtnRight) m_pRegion->LineRight();
    }
  }
  CUIDialog::Notify(msg);
}

bool CIndustryPageDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (uMsg) {
    case WM_MOUSEMOVE:
      // Only the vertical page copies mouse moves to the main window; every page still passes them
      // on to the base.
      if (m_spec.bVertical) {
        if (CWnd* main = AfxGetMainWnd()) ::PostMessageA(main->GetSafeHwnd(), uMsg, wParam, lParam);
      }
      break;
    case WM_PAGE_REFRESH:
      *pResult = OnRefresh();
      return true;
    case WM_NAV_BACK:
      if (CWnd* main = AfxGetMainWnd()) {
        ::PostMessageA(main->GetSafeHwnd(), WM_NAV_BACK, m_spec.nBackTab, m_spec.nBackPage);
      }
      *pResult = 0;
      return true;
    case WM_NET_RESPONSE:
      // Only industry-rank replies rebuild the options; other ask types are consumed without
      // effect.
      if (wParam == static_cast<WPARAM>(ASK_STOCK_INDUSTRYRANK)) FillIndustryOptions();
      *pResult = 0;
      return true;
    default:
      break;
  }
  return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
}

void CIndustryPageDlg::SendIndustryRequest() {
  // The callback carries m_token, which StopRefreshing revokes when the page goes away.
  theClientAsk.AskIndustryRank(2, m_spec.nClassMode, -1, 1000, false,
                               NetMsgCallback::Member(&CIndustryPageDlg::OnIndustryReply, this, &m_token),
                               m_spec.marketType, m_spec.listCode);
}

// The China column is rebuilt from every reply; the strips are built once and afterwards only point
// the list at the selected industry again.
int CIndustryPageDlg::OnRefresh() {
  theClientAsk.SetActiveDialog(m_hWnd);
  // Requests for the vertical page every time, and for a strip page only while it has no region or
  // no options yet; otherwise the current selection is reused.
  if (m_spec.bVertical || !m_pRegion || m_pRegion->GetCount() == 0) {
    SendIndustryRequest();
  } else {
    PointListAt(m_strSelected);
  }
  return 1;
}

// The industry code comes from the server: the descriptor's copy is bounded to its field.
void CIndustryPageDlg::PointListAt(const CString& industry) {
  if (!m_pList) return;
  // The stock list's descriptor is built from the page's market type and list code plus the
  // industry code.
  const RankListParam param = MakeListParam(m_spec.marketType, m_spec.listCode, std::string(industry));
  m_pList->SetRankListParam(&param);
}

void CIndustryPageDlg::SetRefreshPeriod(int ms) {
  m_nRefreshMs = ms;
  // A running timer restarts with the new period; without one, only the stored period changes.
  if (m_timer) m_timer->Start(ms);
}

// Pool thread.
void CIndustryPageDlg::OnRefreshTimer(const boost::system::error_code& error) {
  // An error such as a stop ends the chain, and the timer is not re-armed.
  if (error) return;
  // A hidden page skips the request but keeps ticking, so refreshing resumes once it is shown.
  if (m_hWnd && ::IsWindowVisible(m_hWnd)) SendIndustryRequest();
  m_timer->Start(m_nRefreshMs);
}

bool CIndustryPageDlg::OnIndustryReply(const Min_Net_MsgBody& head, const std::string& payload,
                                       const int64_t& askType, const int64_t& reserved) {
  // A failed envelope check or another ask type drops the reply; true is returned either way.
  if (!ReplyEnvelopeOk(head, payload, askType, m_spec.className, __LINE__)) return true;
  if (askType != ASK_STOCK_INDUSTRYRANK) return true;
  std::vector<IndustryRankRow> rows;
  std::string error;
  if (ParseIndustryRankReply(payload, &rows, &error) != ReplyResult::Ok) {
    LogReplyFailure(error, ASK_STOCK_INDUSTRYRANK, m_spec.className, __LINE__);
    return true;
  }
  {
    // The whole list is replaced under the write lock, so FillIndustryOptions never reads a
    // half-built list.
    CWriteLockGuard hold(m_lock);
    m_codes.clear();
    for (const IndustryRankRow& row : rows) m_codes.push_back(row.strIndustry);
  }
  // Only the low 32 bits of reserved travel in lParam.
  PostMessage(WM_NET_RESPONSE, ASK_STOCK_INDUSTRYRANK, static_cast<LPARAM>(static_cast<uint32_t>(reserved)));
  return true;
}

int CIndustryPageDlg::MeasureText(const CString& text) {
  // A measuring hook, when set, replaces the font measurement.
  if (m_measure) return m_measure(text);
  // The options draw with the skin's default font, so the strip is measured with it too.
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old = ::SelectObject(dc, m_PaintManager.GetDefaultFont());
  SIZE size{};
  ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  return size.cx;
}

void CIndustryPageDlg::FillIndustryOptions() {
  if (!m_pRegion) return;
  std::vector<CString> codes;
  {
    CReadLockGuard hold(m_lock);
    // Copied under the read lock, so the options are built without holding it.
    codes = m_codes;
  }
  // Each fill starts from an empty region, so a repeated reply never duplicates options.
  m_pRegion->RemoveAll();
  std::vector<CString> names;
  for (const CString& code : codes) {
    auto* option = new COptionUI();
    option->SetName(code);
    // The option's name is the industry code; its text is the name the client resolves for that
    // code.
    const CString name(theClientAsk.GetIndustryName(std::string(code)).c_str());
    option->SetText(name);
    names.push_back(name);
    m_pRegion->Add(option);
    // A group is set only when the spec gives one.
    if (m_spec.group[0]) option->SetGroup(m_spec.group);
    option->SetAttribute("style", m_spec.style);
  }
  if (m_spec.bVertical) {
    // The vertical page reselects the option PickIndustryOption chooses from the codes and the
    // last selection.
    const int pick = PickIndustryOption(codes, m_strSelected);
    if (auto* option = dynamic_cast<COptionUI*>(m_pRegion->GetItemAt(pick))) option->Selected(true);
    return;
  }
  // Counted afresh at each fill, so a second fill never doubles the strip's width.
  const IndustryStripLayout strip =
      MeasureIndustryStrip(names, m_pRegion->GetChildPadding(), m_pRegion->GetPos().right - m_pRegion->GetPos().left,
                           [this](const CString& text) { return MeasureText(text); });
  // Bounded by both the option count and the width count.
  for (int i = 0; i < m_pRegion->GetCount() && i < static_cast<int>(strip.widths.size()); ++i) {
    m_pRegion->GetItemAt(i)->SetFixedWidth(strip.widths[i]);
  }
  m_nTotalWidth = strip.nTotalWidth;
  // On an empty fill the total width is still reset, but the arrows and the selection are left
  // alone.
  if (m_pRegion->GetCount() == 0) return;
  if (m_pBtnLeft) m_pBtnLeft->SetVisible(strip.bShowArrows);
  if (m_pBtnRight) m_pBtnRight->SetVisible(strip.bShowArrows);
  m_pRegion->SetScrollStepSize(kStripScrollStep);
  // The first option is selected after every strip fill.
  if (auto* first = dynamic_cast<COptionUI*>(m_pRegion->GetItemAt(0))) first->Selected(true);
}


// Same maker pattern as the index pages: null, with the page deleted, when the window cannot be
// created.
CWnd* MakeCNIndustryPage(CWnd* host) { return MakeHostedPage<CCNIndustryPlateDlg>(host); }
CWnd* MakeHKIndustryPage(CWnd* host) { return MakeHostedPage<CHKHsIndustyDlg>(host); }
CWnd* MakeUSIndustryPage(CWnd* host) { return MakeHostedPage<CUsHotPlateDlg>(host); }
