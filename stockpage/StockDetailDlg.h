#pragma once
// CStockDetailDlg: the block of 22 labelled figures under the stock page's header. It asks for
// nothing: the stock page's detail reply handler has the texts computed (SetDetail, network thread,
// under the page's lock) and the page shows them here on the UI thread (ShowDetail).
#include "stockpage/StockDetailTexts.h"
#include "ui/UIDialog.h"

class CStockDetailDlg : public CUIDialog {
 public:
  static constexpr UINT kTemplateId = 130;
  explicit CStockDetailDlg(CWnd* pParent = nullptr) : CUIDialog(kTemplateId, pParent) {}

  CDuiString GetSkinFile() override { return "TradeMng/StockDetailDlg.xml"; }
  void InitWindow() override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // The texts of one quote item, its valuation rows decided by the item's own code; also keeps the
  // stock's float shares in the request layer for the K-line tooltip. Any thread, no window touched.
  static StockDetailTexts SetDetail(const QuoteDetailRow& item);
  // Sets the labels. UI thread.
  void ShowDetail(const StockDetailTexts& texts);
  // Shows the rows that fit whole into a panel of the given height and hides the rest, so that a
  // collapsed panel never shows the top of a row cut off. UI thread.
  void ShowWholeRows(int height);

 private:
  CControlUI* m_pLabels[DETAIL_FIELD_COUNT] = {};
};
