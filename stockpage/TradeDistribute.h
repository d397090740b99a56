#pragma once
// CTradeDistribute: the money-flow page's chart "成交分布": a ring of the day's turnover split into
// big, middle and small orders on the buy and the sell side, each slice with its percentage on a
// leader line, and below it the two groups of three bars with their amounts. UI thread only.
#include <array>

#include "platform/dui/UIControl.h"
#include "stockpage/TradeDistributeGeometry.h"

class CTradeDistribute : public CControlUI {
 public:
  static constexpr COLORREF kTitleColour = RGB(0xEB, 0xEB, 0xEB);
  // The ring's outline before the first amounts, so that the chart does not look missing.
  static constexpr DWORD kEmptyRingColour = 0xFF252D37;

  LPCTSTR GetClass() const override { return "TradeDistribute"; }
  void DoPaint(HDC hDC, const RECT& rcPaint) override;

  // Buy big, middle, small, then sell big, middle, small. The caller invalidates the control.
  void SetData(double buyBig, double buyMiddle, double buySmall, double sellBig, double sellMiddle, double sellSmall);
  const CTradeDistribution& GetData() const { return m_data; }

 private:
  void DrawRing(HDC hDC, const TradeDistributeLayout& layout);
  void DrawBars(HDC hDC, const TradeDistributeLayout& layout);

  CTradeDistribution m_data;
};
