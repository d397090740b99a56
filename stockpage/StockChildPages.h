#pragma once
// The stock page's child pages that later work builds (the company pages): until then each is an
// empty page of its own class name that takes part in the page's messages, so the stock page hosts,
// refreshes and hands codes to them as it will to the real ones.
#include "common/StockCode.h"
#include "platform/mfc/Dialog.h"

class CStockEmptyPage : public CDialog {
 public:
  static constexpr UINT kTemplateId = 130;
  explicit CStockEmptyPage(CWnd* parent = nullptr) : CDialog(kTemplateId, parent) {}

  void SetStockCode(const StockCode& code) { m_code = code; }
  const StockCode& GetStockCode() const { return m_code; }
  int GetRefreshCount() const { return m_nRefreshCount; }
  WPARAM GetLastRefreshWParam() const { return m_lastRefreshWParam; }

  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  StockCode m_code;
  int m_nRefreshCount = 0;
  WPARAM m_lastRefreshWParam = 0;
};

class CCompanyInfoDlg : public CStockEmptyPage {
 public:
  using CStockEmptyPage::CStockEmptyPage;
};
class CNewDlg : public CStockEmptyPage {
 public:
  using CStockEmptyPage::CStockEmptyPage;
};
class CNoticeDlg : public CStockEmptyPage {
 public:
  using CStockEmptyPage::CStockEmptyPage;
};
class CFinanceDlg : public CStockEmptyPage {
 public:
  using CStockEmptyPage::CStockEmptyPage;
};
class CShareholderDlg : public CStockEmptyPage {
 public:
  using CStockEmptyPage::CStockEmptyPage;
};
