/*
 * Loads the stock's shareholder lists from one JSON reply into kHolderTableCount record tables and
 * shows the table of the selected option tab in the page's list. LoadHolders clears every table,
 * fetches, fills rows cell by cell and then calls ShowHolderTable, which rebuilds the list from
 * m_tables[m_nTabIndex]. Notify switches the index on a "selectchanged" message and rebuilds.
 * InitWindow must find the list first: until it does, ShowHolderTable and the colour callback do
 * nothing. GetItemTextColor is the callback InitWindow registers, and it colours the change
 * columns by their sign.
 */
#include "stockpage/ShareholderDlg.h"

#include <strings.h>

#include "common/AppSettings.h"
#include "common/Format.h"
#include "platform/dui/UIListElements.h"
#include "stockpage/CompanyJson.h"

namespace {

constexpr int kShareholderRowHeight = 25;
// The shareholder request logs nothing.
const CompanyFetchTexts kHolderTexts = {nullptr, 0, nullptr, 0, nullptr};

}  // namespace

CShareholderDlg::CShareholderDlg(CWnd* pParent) : CCompanyPage(pParent) {
  // Set before LoadHolders adds any row; LoadHolders skips filling a row with fewer cells than
  // kHolderColumnCount.
  for (CLRRecord& table : m_tables) table.m_nColumns = kHolderColumnCount;
}

void CShareholderDlg::InitWindow() {
  // A missing control, or one of another type, leaves m_pList null.
  m_pList = dynamic_cast<CListExUI*>(m_PaintManager.FindControl("selfsel_holder_Listex"));
  if (!m_pList) return;
  m_pList->InitListCtrl();
  m_pList->SetTextColorCallback(this);
}

void CShareholderDlg::Notify(TNotifyUI& msg) {
  if (msg.sType == "selectchanged" && msg.pSender) {
    const int tab = FindHolderTab(msg.pSender->GetName());
    // A sender that matches no holder tab keeps the current index, but the list is still rebuilt.
    if (tab >= 0) m_nTabIndex = tab;
    ShowHolderTable();
    return;
  }
  CUIDialog::Notify(msg);
}

void CShareholderDlg::LoadHolders() {
  // Cleared before the fetch, so a failed reply shows empty tables rather than the previous
  // stock's rows.
  for (CLRRecord& table : m_tables) table.m_arrRows.RemoveAll();
  Json::Value root;
  // Asks for page 0 with a page size of 10 for the page's code.
  const std::string url = std::string(g_AppSettings.GetQueryStockEquityUrl().GetString()) +
                          "?stockId=" + CompanyQueryCode(m_code, false) + "&pageNum=0&pageSize=10";
  if (FetchCompanyJson(url, kHolderTexts, &root)) {
    const Json::Value& data = JsonData(root);
    for (int t = 0; t < kHolderTableCount; ++t) {
      const Json::Value& list = JsonMember(data, HolderListName(t));
      // A missing or non-list member leaves that table empty and the other tables are still
      // filled.
      if (!IsJsonList(list)) continue;
      for (Json::ArrayIndex i = 0; i < JsonListSize(list); ++i) {
        const int index = m_tables[t].AddRow(-1);
        CLRColumn* row = m_tables[t].GetRow(index);
        if (!row || row->GetCellCount() < kHolderColumnCount) continue;
        const auto cells = HolderRowCells(list[i]);
        for (int c = 0; c < kHolderColumnCount; ++c) row->m_pCells[c] = cells[c].c_str();
      }
    }
  }
  // Runs whether or not the fetch succeeded, so the list always matches the tables.
  ShowHolderTable();
}

void CShareholderDlg::ShowHolderTable() {
  // An index outside 0..kHolderTableCount-1 or a missing list leaves the list as it is.
  if (m_nTabIndex < 0 || m_nTabIndex >= kHolderTableCount || !m_pList) return;
  m_pList->RemoveAll();
  const CLRRecord& table = m_tables[m_nTabIndex];
  for (int r = 0; r < table.m_arrRows.GetSize(); ++r) {
    const CLRColumn* cells = table.GetRow(r);
    auto* row = new CListTextExtElementUI;
    row->SetFixedHeight(kShareholderRowHeight);
    // The list row is added even when GetRow fails, so list rows keep the same indices as table
    // rows.
    m_pList->Add(row);
    if (!cells) continue;
    for (int c = 0; c < kHolderColumnCount && c < cells->GetCellCount(); ++c) {
      row->SetTextQuiet(c, cells->m_pCells[c], 0);
    }
  }
  m_pList->Invalidate();
}

DWORD CShareholderDlg::GetItemTextColor(CControlUI* pRow, int, int nColumn, DWORD dwDefault) {
  auto* row = dynamic_cast<CListTextExtElementUI*>(pRow);
  // Only rows owned by this page's own list are coloured; every other row keeps the default.
  if (!row || !m_pList || row->GetOwner() != static_cast<IListOwnerUI*>(m_pList)) return dwDefault;
  if (nColumn != 3 && nColumn != 4) return dwDefault;
  const char* text = row->GetText(nColumn);
  // A missing text and the text "不变" keep the default colour.
  if (!text || std::strcmp(text, "不变") == 0) return dwDefault;
  DWORD colour = dwDefault;
  // colour starts at dwDefault, so whatever GetRiseFallColor leaves unchanged comes back as the
  // default.
  GetRiseFallColor(colour, HolderCellNumber(text), 0);
  return colour;
}
