#pragma once
// The plates page, sub-page 1 of the self-selected tab: one closable tab per plate in a vertical
// strip (at most 15), each hosting the plate's page, and MyPlateStockData.dat that keeps them. The
// page refers to the plates; each plate page owns the one it shows. The file is written after every
// change: a plate added or closed, a stock added or removed.
#include <vector>

#include "market/BrowserTabPages.h"
#include "selflist/PlateContent.h"
#include "ui/UIDialog.h"

class CMyPlateChildDlg;
class CTabLayoutUI;

class CMyPlateDlg : public CUIDialog {
 public:
  static constexpr UINT kPageTemplate = 130;
  static constexpr int kMaxPlates = 15;

  explicit CMyPlateDlg(CWnd* pParent);
  ~CMyPlateDlg() override;

  BOOL CreatePage(CWnd* pParent);
  CDuiString GetSkinFile() override { return "SelfMng/MyPlateDlg.xml"; }
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Asks for a name (refusing empty and used ones) and adds an empty plate, selected; the sixteenth
  // is refused with a message.
  void AddPlate();
  // Adds a plate to the collection and as a new tab (its page takes the plate).
  void AdoptPlate(CMyPlateContent* plate, bool bSelect);
  // The tab of a plate of the collection; bSelect selects it.
  void AddPlateTab(CMyPlateContent* plate, bool bSelect);
  // "tabclose": the tab's own plate leaves the collection and its page is destroyed with it.
  void ClosePlate(CControlUI* pSender, WPARAM wParam);
  void LoadPlates();
  void SavePlates();

  const std::vector<CMyPlateContent*>& Plates() const { return m_plates; }
  CBrowserTabCollection& Tabs() { return m_tabs; }
  // The plate page of the selected tab, null when none.
  CMyPlateChildDlg* SelectedPlatePage() const;

 private:
  void ShowPlates(bool bHavePlates);

  CBrowserTabCollection m_tabs;
  std::vector<CMyPlateContent*> m_plates;  // creation or file order; owned by the plate pages
  CTabLayoutUI* m_pMainSwitch = nullptr;
};

// The slot maker of the self-selected tab's "MyPlateDlg".
CWnd* MakeMyPlatePage(CWnd* host);
