/*
 * Runs the order-book dialog. InitWindow finds the price and volume labels of each level and the
 * buy and sell split labels by name, and creates a memory DC used only for measuring text.
 * SetQuote turns a quote into texts and fills the level labels. It then sizes the two split labels
 * through ComputeSplitBar, with widths from CachedTextWidth; InitWindow must have run first for
 * SetQuote to find any label. Mouse moves are also posted to the main window, and the redraw-all
 * message repaints the whole dialog.
 */
#include "stockpage/TradeFilesDlg.h"

#include <cstdio>
#include <cstring>

#include "platform/dui/UILabel.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"

void ForwardMouseMoveToMainWindow(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg != WM_MOUSEMOVE) return;
  CWnd* main = AfxGetMainWnd();
  // The move is posted rather than sent, so this dialog does not wait on the main window; its
  // coordinates are passed unchanged.
  if (main && main->GetSafeHwnd()) ::PostMessageA(main->GetSafeHwnd(), WM_MOUSEMOVE, wParam, lParam);
}

CTradeFilesDlg::~CTradeFilesDlg() {
  if (m_measureDC) ::DeleteDC(m_measureDC);
}

void CTradeFilesDlg::InitWindow() {
  m_measureDC = ::CreateCompatibleDC(nullptr);
  m_pPerRegion = m_PaintManager.FindControl("PerRegion");
  m_pBuyPer = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl("BuyPer"));
  m_pSellPer = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl("SellPer"));
  // Names are a prefix plus the level index, e.g. BuyPrice0; a name not found leaves a null entry,
  // which SetQuote skips.
  static const char* const kPrefixes[kLevelColumns] = {"BuyPrice", "BuyNum", "SellPrice", "SellNum"};
  for (int column = 0; column < kLevelColumns; ++column) {
    for (int i = 0; i < kOrderBookLevels; ++i) {
      char name[32];
      std::snprintf(name, sizeof(name), "%s%d", kPrefixes[column], i);
      m_pLevel[column][i] = m_PaintManager.FindControl(name);
    }
  }
}

bool CTradeFilesDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  ForwardMouseMoveToMainWindow(uMsg, wParam, lParam);
  if (uMsg == WM_REDRAW_ALL) {
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    if (pResult) *pResult = 1;
    return true;
  }
  return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
}

int CTradeFilesDlg::SetQuote(const CStockPanKou& quote) {
  const OrderBookTexts texts = BuildOrderBookTexts(quote);
  const CString* columns[kLevelColumns] = {texts.buyPrice, texts.buyNum, texts.sellPrice, texts.sellNum};
  for (int column = 0; column < kLevelColumns; ++column) {
    for (int i = 0; i < kOrderBookLevels; ++i) {
      if (CControlUI* label = m_pLevel[column][i]) label->SetText(columns[column][i]);
    }
  }
  // Without the region, the bar gets a width of 0.
  const int width = m_pPerRegion ? m_pPerRegion->GetWidth() : 0;
  // The callback measures each text in the label it will appear in, buy or sell.
  const SplitBar bar = ComputeSplitBar(texts.buyTotal, texts.sellTotal, width, [this](const CString& text, bool buy) {
    return CachedTextWidth(buy ? m_pBuyPer : m_pSellPer, text);
  });
  if (m_pBuyPer) {
    m_pBuyPer->SetFixedWidth(bar.buyWidth);
    m_pBuyPer->SetText(bar.buyText);
  }
  if (m_pSellPer) {
    m_pSellPer->SetFixedWidth(bar.sellWidth);
    m_pSellPer->SetText(bar.sellText);
  }
  // The height comes from BuildOrderBookTexts and is returned unchanged.
  return texts.height;
}

// The text's width in the label's font and text style, padding included.
int CTradeFilesDlg::MeasureText(CLabelUI* label, const CString& text) {
  if (!label || !m_measureDC) return 0;
  HFONT font = m_PaintManager.GetFont(label->GetFont());
  if (!font) font = m_PaintManager.GetDefaultFont();
  HGDIOBJ old = font ? ::SelectObject(m_measureDC, font) : nullptr;
  RECT rc = {0, 0, 10000, 100};
  // Alignment flags are dropped so that the measured rectangle keeps its left edge at 0 and right
  // minus left is the text width.
  const UINT style = label->GetTextStyle() & ~(DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM);
  ::DrawTextA(m_measureDC, text, -1, &rc, style | DT_CALCRECT);
  if (old) ::SelectObject(m_measureDC, old);
  const RECT& padding = label->GetTextPadding();
  return static_cast<int>(rc.right - rc.left) + padding.left + padding.right;
}

int CTradeFilesDlg::CachedTextWidth(CLabelUI* label, const CString& text) {
  if (!label || !m_measureDC) return 0;
  // Any label other than the buy label uses the sell cache.
  WidthCache& cache = label == m_pBuyPer ? m_buyWidths : m_sellWidths;
  HFONT font = m_PaintManager.GetFont(label->GetFont());
  if (!font) font = m_PaintManager.GetDefaultFont();
  const RECT& padding = label->GetTextPadding();
  const UINT style = label->GetTextStyle();
  // A label given another font, padding or style measures anew.
  if (font != cache.font || style != cache.style || std::memcmp(&padding, &cache.padding, sizeof padding) != 0) {
    cache.widths.clear();
    cache.font = font;
    cache.style = style;
    cache.padding = padding;
  }
  // The cache is keyed by the text itself, so a repeated percentage is measured once per font,
  // style and padding.
  const std::string key(text.GetString());
  if (auto it = cache.widths.find(key); it != cache.widths.end()) return it->second;
  // Percentages of two decimals: ten thousand texts at most, yet a bound keeps the cache small.
  if (cache.widths.size() >= 4096) cache.widths.clear();
  const int width = MeasureText(label, text);
  cache.widths.emplace(key, width);
  return width;
}
