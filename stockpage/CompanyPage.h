#pragma once
// The base of the stock page's company tabs (profile, news, notices, finance, shareholders): each
// fetches its documents over HTTP when the stock page shows it for a stock it does not show yet, and
// keeps what it shows until another stock comes. The fetches block the UI thread, at most
// kHttpWaitMs each.
#include "common/StockCode.h"
#include "ui/UIDialog.h"

class CCompanyPage : public CUIDialog {
 public:
  static constexpr UINT kTemplateId = 130;
  explicit CCompanyPage(CWnd* pParent = nullptr) : CUIDialog(kTemplateId, pParent) {}

  // WM_PAGE_REFRESH (wParam: the StockCode) runs OnStockChanged; WM_REDRAW_ALL runs OnRedraw. 1.
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // Copies the code and loads it when it differs from the one shown (in any letter case).
  virtual void OnStockChanged(const StockCode& code);
  const StockCode& GetStockCode() const { return m_code; }

 protected:
  // Clears the page and fetches everything for m_code.
  virtual void Load() = 0;
  virtual void OnRedraw();

  StockCode m_code;
};
