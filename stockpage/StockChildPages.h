#pragma once
// The stock page's child pages that later work builds (money flow and short-selling analysis): until
// then each is an empty page of its own class name that takes part in the
// page's messages, so the stock page hosts, refreshes and hands codes to them as it will to the real
// ones.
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

class CMoneyFlowDlg : public CStockEmptyPage {
 public:
  using CStockEmptyPage::CStockEmptyPage;
  // The day's turnover of big, medium and small buy orders, then of sell orders.
  void SetTradeDistribution(double buyBig, double buyMiddle, double buySmall, double sellBig, double sellMiddle,
                            double sellSmall) {
    m_distribution[0] = buyBig, m_distribution[1] = buyMiddle, m_distribution[2] = buySmall;
    m_distribution[3] = sellBig, m_distribution[4] = sellMiddle, m_distribution[5] = sellSmall;
  }
  double GetDistribution(int i) const { return i >= 0 && i < 6 ? m_distribution[i] : 0; }

 private:
  double m_distribution[6] = {};
};

class CEmptyAnalyzeDlg : public CStockEmptyPage {
 public:
  using CStockEmptyPage::CStockEmptyPage;
};
