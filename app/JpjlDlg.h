#pragma once
// The keyboard wizard: a small modal window at the bottom-right of the main window that searches the
// code table as the user types (code, name, pinyin initials), lists the matches and opens the chosen
// stock's page, or hands the choice to the window that opened it (WM_STOCK_PICKED).
#include <vector>

#include "app/StockSearch.h"
#include "platform/dui/WindowImplBase.h"
#include "platform/mfc/Wnd.h"

class CEditUI;
class CLabelUI;
class CListUI;

class CJpjlDlg : public WindowImplBase {
 public:
  CJpjlDlg();

  // Opens a wizard over parent and runs it modally; it deletes itself when it closes. The search
  // starts with g_strJpjlFirstKey. owner, when given, receives the choice instead of the main window;
  // title, when given, replaces the title label's text.
  static UINT Open(HWND parent, int marketScope, CWnd* owner = nullptr, const char* title = nullptr);

  void SetMarketScope(int scope) { m_nMarketScope = scope; }
  void SetOwner(CWnd* owner) { m_pOwner = owner; }

  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

  void SearchStock(const CString& input);
  void SelectStock();
  const std::vector<StockSearchItem>& GetResults() const { return m_results; }

 protected:
  CDuiString GetSkinFile() override { return "JPJL.xml"; }
  LPCTSTR GetWindowClassName() const override { return "JpjlDlg"; }
  CControlUI* CreateControl(LPCTSTR pstrClass) override { return nullptr; }
  void OnFinalMessage(HWND hWnd) override;

 private:
  void FindControls();
  void PlaceAtMainWindowCorner();
  void RefocusSearchEdit();

  CRomSpell m_spell;
  std::vector<StockSearchItem> m_results;
  int m_nMarketScope = -1;
  CWnd* m_pOwner = nullptr;
  CEditUI* m_pSearch = nullptr;
  CListUI* m_pList = nullptr;
  CLabelUI* m_pTitle = nullptr;
};
