#pragma once
// CTradeFilesDlg: the stock page's ten-level order book with the buy/sell split bar above it. It asks
// for nothing: the stock page hands it every pushed snapshot of the stock shown and sizes the
// order-book region by the height it returns. UI thread only.
#include <string>
#include <unordered_map>

#include "net/StockPanKou.h"
#include "stockpage/OrderBookTexts.h"
#include "ui/UIDialog.h"

class CLabelUI;

class CTradeFilesDlg : public CUIDialog {
 public:
  static constexpr UINT kTemplateId = 130;
  explicit CTradeFilesDlg(CWnd* pParent = nullptr) : CUIDialog(kTemplateId, pParent) {}
  ~CTradeFilesDlg() override;

  CDuiString GetSkinFile() override { return "TradeFilesDlg.xml"; }
  void InitWindow() override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // Shows the snapshot's levels and the bar; returns the height the rows in use and the bar need.
  int SetQuote(const CStockPanKou& quote);

 private:
  int MeasureText(CLabelUI* label, const CString& text);
  // MeasureText through a cache of the widths measured in that label's font: the bar's texts come
  // back again and again as the book moves, and shaping a text costs more than the rest of a push.
  int CachedTextWidth(CLabelUI* label, const CString& text);

  // The level labels, found once: BuyPrice0..9, BuyNum0..9, SellPrice0..9, SellNum0..9 (NULL where
  // the skin has none).
  enum { kBuyPrice, kBuyNum, kSellPrice, kSellNum, kLevelColumns };
  CControlUI* m_pLevel[kLevelColumns][kOrderBookLevels] = {};
  CControlUI* m_pPerRegion = nullptr;
  CLabelUI* m_pBuyPer = nullptr;
  CLabelUI* m_pSellPer = nullptr;
  // Texts are measured on a memory context of their own: a window's context would be a canvas of the
  // window's size, made and filled for every snapshot.
  HDC m_measureDC = nullptr;
  struct WidthCache {
    HFONT font = nullptr;
    RECT padding = {0, 0, 0, 0};
    UINT style = 0;
    std::unordered_map<std::string, int> widths;
  };
  WidthCache m_buyWidths, m_sellWidths;
};

// Sends WM_MOUSEMOVE on to the application's main window too, as every page of the stock page does,
// so that the main window sees the pointer move over its children.
void ForwardMouseMoveToMainWindow(UINT uMsg, WPARAM wParam, LPARAM lParam);
