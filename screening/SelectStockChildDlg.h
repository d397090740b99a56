#pragma once
// One screener tab: the record's settings on the left (periods, conditions, turn modes, markets,
// screening date) with the button that runs it, and the quote list of its last run's matches on the
// right. Owns the record it shows.
#include <functional>
#include <memory>
#include <set>

#include "common/StockCode.h"
#include "platform/dui/UIMenu.h"
#include "screening/StockFilterContent.h"
#include "ui/UIDialog.h"

class CSelectStockProgressBase;

class CSelectStockChildDlg : public CUIDialog {
 public:
  explicit CSelectStockChildDlg(CWnd* pParent = nullptr);
  ~CSelectStockChildDlg() override;

  BOOL CreateTab(CWnd* pParent);
  CDuiString GetSkinFile() override { return "SelectStockMng/SelectStockChild.xml"; }
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT OnMenuClick(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Takes ownership of the record and shows it; null does nothing.
  void ShowContent(CStockFilterContent* p);
  CStockFilterContent* GetContent() const { return m_pContent.get(); }
  // The period button's text and mask, when the mask holds one or two periods.
  void SetPeriodText(int nMask);
  void ChoosePeriods();
  // Stores the controls into the record, marks it saved and has the page write the file. 1.
  int SaveContent();
  // After a run (lParam 1) or when shown: the matches go to the list. 1.
  int Refresh(LPARAM lParam);
  void Run();
  // The check rule of the exclusive condition, for the box that was just clicked.
  void OnConditionClicked(CControlUI* pBox);
  // The stock set a run would screen now.
  std::set<StockCode> BuildStockSet() const;

  // Where a run window comes from (tests replace it); the default makes the local run when the date
  // control is enabled, else the server run.
  using RunMaker = std::function<CSelectStockProgressBase*(bool localRun)>;
  static void SetRunMaker(RunMaker maker);

 private:
  int ReadDate() const;
  void ShowDate(int yyyymmdd);
  void FillResultRows();
  void ShowMenu();

  std::unique_ptr<CStockFilterContent> m_pContent;
  std::unique_ptr<CMenuWnd> m_pMenu;
};
