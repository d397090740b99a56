/*
 * Fills the company information page. InitWindow looks up the labels, profile box and executives
 * container once. LoadCompanyInfo clears them, shows the code, then fetches the profile and the
 * executives as JSON from two configured URLs and fills in what arrives. The two fetches fail
 * separately: a failed profile leaves blank fields, and the executives are still requested.
 */
#include "stockpage/CompanyInfoDlg.h"

#include "common/AppSettings.h"
#include "common/Format.h"
#include "common/Log.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UILabel.h"
#include "platform/dui/UIRichEdit.h"
#include "stockpage/CompanyJson.h"
#include "stockpage/CompanyProfile.h"

namespace {

// ARGB as the page's colours are given; the controls take COLORREF.
constexpr DWORD kTextColour = 0xFFEBEBEB;

const CompanyFetchTexts kProfileTexts = {"获取公司信息失败,返回空！--state:%d--error:%d--%s--%d!\n", LOG_ERROR,
                                         "获取公司信息失败！--state:%d--error:%d--%s--%d!\n", LOG_ERROR,
                                         "CCompanyInfoDlg"};
const CompanyFetchTexts kExecutiveTexts = {"获取公司高层信息失败,返回空！--state:%d--error:%d--%s--%d!\n", LOG_ERROR,
                                           "获取公司高层信息失败！--state:%d--error:%d--%s--%d!\n", LOG_ERROR,
                                           "CCompanyInfoDlg"};

// A control the skin lacks is skipped.
void SetLabel(CControlUI* control, const std::string& text) {
  if (control) control->SetText(text.c_str());
}

}  // namespace

void CCompanyInfoDlg::InitWindow() {
  m_pExecutives = dynamic_cast<CContainerUI*>(m_PaintManager.FindControl("executiveRegion"));
  m_pProfile = dynamic_cast<CRichEditUI*>(m_PaintManager.FindControl("companyInduRegion"));
  m_pCode = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl("SecuritiesCode"));
  m_pName = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl("Companyname"));
  m_pIndustry = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl("industry"));
  m_pExchange = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl("exchange"));
  m_pAddress = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl("companyAdd"));
  if (m_pProfile) m_pProfile->SetTextColor(SwapRedBlue(kTextColour));
}

void CCompanyInfoDlg::LoadCompanyInfo() {
  // Cleared first, so nothing from the previous stock remains when a fetch fails.
  for (CControlUI* control : {static_cast<CControlUI*>(m_pName), static_cast<CControlUI*>(m_pIndustry),
                              static_cast<CControlUI*>(m_pExchange), static_cast<CControlUI*>(m_pAddress),
                              static_cast<CControlUI*>(m_pProfile)}) {
    SetLabel(control, "");
  }
  if (m_pExecutives) m_pExecutives->RemoveAll();
  const std::string_view code = m_code.view();
  // The first two characters are dropped, so SH600519 shows as 600519; a code of two characters or
  // fewer shows empty.
  SetLabel(m_pCode, std::string(code.size() > 2 ? code.substr(2) : std::string_view()));

  const std::string stockId = CompanyQueryCode(m_code, false);
  Json::Value root;
  if (FetchCompanyJson(std::string(g_AppSettings.GetCompanyBaseInfoUrl().GetString()) + "?stockId=" + stockId,
                       kProfileTexts, &root)) {
    const CompanyProfileTexts texts = ReadCompanyProfile(root);
    SetLabel(m_pName, texts.name);
    SetLabel(m_pIndustry, texts.industry);
    SetLabel(m_pExchange, texts.exchange);
    SetLabel(m_pAddress, texts.address);
    SetLabel(m_pProfile, texts.profile);
  }

  Json::Value executives;
  // Asks for page 0 with up to 50 executives; no further pages are fetched.
  if (!FetchCompanyJson(std::string(g_AppSettings.GetCompanySeniorInfoUrl().GetString()) +
                            "?pageNum=0&pageSize=50&stockId=" + stockId,
                        kExecutiveTexts, &executives)) {
    return;
  }
  // Without the container, the reply is dropped.
  if (!m_pExecutives) return;
  for (const std::string& text : ReadExecutiveLabels(executives)) {
    // The new label is not deleted here; Add hands it to the container.
    auto* label = new CLabelUI;
    label->SetText(text.c_str());
    label->SetFixedHeight(26);
    label->SetTextColor(SwapRedBlue(kTextColour));
    label->SetFont(1);
    // Long texts end in an ellipsis within the 26 px rows.
    label->SetAttribute("endellipsis", "true");
    m_pExecutives->Add(label);
  }
}
