#pragma once
// The drop-down list under a search edit (the main window's, the order panel's code and channel
// edits). Page 0 lists the code-table matches of the typed text, page 1 the trade channels. It is
// shown without activation, so the edit that drives it keeps the keyboard; the driver forwards Up,
// Down and Enter to it. A chosen stock opens its page; a chosen channel goes to the order panel.
#include <map>
#include <string>
#include <vector>

#include "app/StockSearch.h"
#include "ui/UIDialog.h"

class CListUI;
class CTabLayoutUI;

class CStockFilterDlg : public CUIDialog {
 public:
  static constexpr UINT kTemplateId = 103;

  explicit CStockFilterDlg(CWnd* owner);

  // The page shown: 0 stocks, 1 trade channels.
  enum { PAGE_STOCKS = 0, PAGE_CHANNELS = 1 };

  void SetMarketScope(int scope) { m_nMarketScope = scope; }
  int FillStocks(const CString& input);
  int FillChannels(const CString& input, bool showAll);
  void SelectNextItem();
  void SelectPrevItem();
  void ConfirmSelection();
  void Hide();

  int GetShownPage() const;
  const std::vector<StockSearchItem>& GetResults() const { return m_results; }
  CListUI* GetStockList() const { return m_pStockList; }
  CListUI* GetChannelList() const { return m_pChannelList; }

  CDuiString GetSkinFile() override { return "StockFilterDlg.xml"; }
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  CListUI* ShownList() const;
  int ShowRows(CListUI* list);

  CRomSpell m_spell;
  std::vector<StockSearchItem> m_results;
  std::map<std::string, std::string> m_channels;
  int m_nMarketScope = -1;
  CListUI* m_pStockList = nullptr;
  CListUI* m_pChannelList = nullptr;
  CTabLayoutUI* m_pSwitch = nullptr;
};

// The one search pop-up, created by the main window; null when its window could not be made.
extern CStockFilterDlg* g_pStockFilterDlg;

// Fill the pop-up's stock or channel page; 30 pixels per row, 0 when the pop-up hid itself (or does
// not exist).
int FillStockSearchList(const CString& input);
int FillChannelSearchList(const CString& input, bool showAll);
