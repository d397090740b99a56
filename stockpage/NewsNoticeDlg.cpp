/*
 * Shared code of the news and notice tabs. Load empties the list, asks the subclass's QueryUrl and
 * FetchRows for rows, and adds one title and date row per item, keeping its link as the row's user
 * data. A double click on a row of this list opens that link. The two subclasses differ only in
 * the settings address, the query parameter, the log texts and the reader of the reply.
 */
#include "stockpage/NewsNoticeDlg.h"

#include "common/AppSettings.h"
#include "common/Log.h"
#include "market/NewStockList.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"
#include "platform/sys/Browser.h"
#include "stockpage/CompanyJson.h"

namespace {

constexpr int kNewsRowHeight = 25;

// Warning text for an empty reply and error text for a failed one, with their log levels and
// source name, as FetchCompanyJson takes them.
const CompanyFetchTexts kNewsTexts = {"获取新闻数据，返回空！--state:%d--error:%d--%s--%d!\n", LOG_WARN,
                                      "获取新闻数据失败！--state:%d--error:%d--%s--%d!\n", LOG_ERROR, "CNewDlg"};
const CompanyFetchTexts kNoticeTexts = {"获取公告数据，返回空！--state:%d--error:%d--%s--%d!\n", LOG_WARN,
                                        "获取公告数据失败！--state:%d--error:%d--%s--%d!\n", LOG_ERROR, "CNoticeDlg"};

}  // namespace

void CNewsListPage::InitWindow() {
  m_pList = dynamic_cast<CListExUI*>(m_PaintManager.FindControl(ListName()));
  if (m_pList) m_pList->InitListCtrl();
}

void CNewsListPage::Notify(TNotifyUI& msg) {
  if (msg.sType == "itemdbclick" && m_pList && msg.pSender) {
    auto* row = dynamic_cast<CListTextExtElementUI*>(msg.pSender);
    // Only rows owned by this page's list are handled here; other double clicks reach the base
    // Notify.
    if (row && row->GetOwner() == static_cast<IListOwnerUI*>(m_pList)) {
      const std::string link = row->GetUserData().GetString();
      if (link.empty()) return;
      // A link from the server is opened only as a web page.
      if (!IsOpenableWebUrl(link)) {
        WriteLog(LOG_WARN, "链接不是网页地址,不打开--%s--%d!\n", "CNewsListPage", __LINE__);
        return;
      }
      OpenUrlInBrowser(link.c_str());
      return;
    }
  }
  CUIDialog::Notify(msg);
}

void CNewsListPage::Load() {
  // The list is emptied before the fetch, so a failed fetch leaves it empty instead of showing the
  // previous items.
  if (m_pList) m_pList->RemoveAll();
  std::vector<CompanyNewsRow> rows;
  if (!FetchRows(QueryUrl(), &rows) || !m_pList) return;
  for (const CompanyNewsRow& item : rows) {
    auto* row = new CListTextExtElementUI;
    row->SetFixedHeight(kNewsRowHeight);
    m_pList->Add(row);
    row->SetTextQuiet(0, item.title.c_str(), 0);
    row->SetTextQuiet(1, item.date.c_str(), 0);
    // A row without a link gets no user data, so a double click on it stops at the empty-link
    // check.
    if (!item.link.empty()) row->SetUserData(item.link.c_str());
  }
  m_pList->Invalidate();
}

std::string CNewDlg::QueryUrl() const {
  // pageSize=200 limits the reply to 200 items; the notice query uses stockId in place of
  // stockName.
  return std::string(g_AppSettings.GetNewsUrl().GetString()) + "?stockName=" + CompanyQueryCode(m_code, true) +
         "&pageSize=200";
}

bool CNewDlg::FetchRows(const std::string& url, std::vector<CompanyNewsRow>* rows) const {
  Json::Value root;
  return FetchCompanyJson(url, kNewsTexts, &root) && ReadNewsRows(root, rows);
}

std::string CNoticeDlg::QueryUrl() const {
  return std::string(g_AppSettings.GetNoticeUrl().GetString()) + "?stockId=" + CompanyQueryCode(m_code, true) +
         "&pageSize=200";
}

bool CNoticeDlg::FetchRows(const std::string& url, std::vector<CompanyNewsRow>* rows) const {
  Json::Value root;
  return FetchCompanyJson(url, kNoticeTexts, &root) && ReadNoticeRows(root, rows);
}
