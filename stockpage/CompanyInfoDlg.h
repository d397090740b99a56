#pragma once
// CCompanyInfoDlg: the company tab: code, name, industry, exchange, location and profile of the
// company, and its executives as tiles, from [URL] CompanyBaseInfo and CompanySeniorInfo.
#include "stockpage/CompanyPage.h"

class CContainerUI;
class CLabelUI;
class CRichEditUI;

class CCompanyInfoDlg : public CCompanyPage {
 public:
  using CCompanyPage::CCompanyPage;

  CDuiString GetSkinFile() override { return "TradeMng/CompanyInfo.xml"; }
  void InitWindow() override;

  // Clears the page and fetches the profile, then the executives (also when the profile failed).
  void LoadCompanyInfo();

 protected:
  void Load() override { LoadCompanyInfo(); }

 private:
  CContainerUI* m_pExecutives = nullptr;
  CRichEditUI* m_pProfile = nullptr;
  CLabelUI* m_pCode = nullptr;
  CLabelUI* m_pName = nullptr;
  CLabelUI* m_pIndustry = nullptr;
  CLabelUI* m_pExchange = nullptr;
  CLabelUI* m_pAddress = nullptr;
};
