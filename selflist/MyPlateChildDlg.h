#pragma once
// One plate's page inside the plates page: the quotes of the plate's stocks, an 添加股票 button that
// opens the keyboard wizard (each pick is added; the wizard stays open) and the row menu that removes
// a stock. Every change is saved by the plates page (WM_SAVE_DATA to the parent). The page owns its
// plate. It does not register itself as the active page: the plates page does that.
#include <memory>

#include "selflist/CodeListPage.h"
#include "selflist/PlateContent.h"

class CMyPlateChildDlg : public CSelfCodeListPage {
 public:
  explicit CMyPlateChildDlg(CWnd* pParent);
  ~CMyPlateChildDlg() override;

  CDuiString GetSkinFile() override { return "SelfMng/MyPlateChild.xml"; }
  void Notify(TNotifyUI& msg) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // The page takes the plate (before its first refresh).
  void SetPlate(CMyPlateContent* plate) { m_plate.reset(plate); }
  CMyPlateContent* GetPlate() const { return m_plate.get(); }

  // A stock picked in the wizard: added unless the plate holds it already, then saved and the list
  // asked again. Returns 1: the wizard stays open for the next pick.
  LRESULT AddStock(const StockCode& code);
  // Opens the keyboard wizard over this page, all markets, starting from "1".
  void OpenStockWizard();

 protected:
  bool RegistersActivePage() const override { return false; }
  CCodeArray* CodeList() override { return m_plate ? &m_plate->m_arrCodes : nullptr; }
  void SaveCodes() override;

 private:
  std::unique_ptr<CMyPlateContent> m_plate;
};
