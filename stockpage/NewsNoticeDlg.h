#pragma once
// CNewDlg and CNoticeDlg: the news and notice tabs, twins: a list of the stock's latest items (title
// and date, at most 200) from [URL] News and Notice; a double click opens the item's web page when its
// link is an absolute http or https address.
#include <string>
#include <vector>

#include "stockpage/CompanyNews.h"
#include "stockpage/CompanyPage.h"

class CListExUI;

class CNewsListPage : public CCompanyPage {
 public:
  using CCompanyPage::CCompanyPage;
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  CListExUI* GetList() const { return m_pList; }

 protected:
  void Load() override;
  // The list's name in the skin, the query's address, and how the reply becomes rows.
  virtual const char* ListName() const = 0;
  virtual std::string QueryUrl() const = 0;
  virtual bool FetchRows(const std::string& url, std::vector<CompanyNewsRow>* rows) const = 0;

 private:
  CListExUI* m_pList = nullptr;
};

class CNewDlg : public CNewsListPage {
 public:
  using CNewsListPage::CNewsListPage;
  CDuiString GetSkinFile() override { return "TradeMng/new.xml"; }
  void LoadNews() { Load(); }

 protected:
  const char* ListName() const override { return "selfsel_new_Listex"; }
  std::string QueryUrl() const override;
  bool FetchRows(const std::string& url, std::vector<CompanyNewsRow>* rows) const override;
};

class CNoticeDlg : public CNewsListPage {
 public:
  using CNewsListPage::CNewsListPage;
  CDuiString GetSkinFile() override { return "TradeMng/notice.xml"; }
  void LoadNotices() { Load(); }

 protected:
  const char* ListName() const override { return "selfsel_notice_Listex"; }
  std::string QueryUrl() const override;
  bool FetchRows(const std::string& url, std::vector<CompanyNewsRow>* rows) const override;
};
