#pragma once
// Pop-up menus. CMenuWnd is a borderless tool window built from a menu skin ("menu.xml": a <Menu>
// holding <MenuElement> items, or an empty <Menu> that the caller fills in code). Choosing an item
// posts WM_MENU_CLICK to the window of the paint manager given to Init, with wParam a heap MenuCmd
// of the item (name, user data, text) that the receiver frees with CPaintManagerUI::DeletePtr, and
// closes the menu. Esc and a click elsewhere close it without a choice.
//
// The CMenuWnd object belongs to whoever made it and is deleted by it (deleting it closes an open
// menu); closing only destroys the window, so a page may keep its pointer and delete it later.
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIManager.h"
#include "platform/dui/UIWindow.h"
#include "platform/win/WinMessages.h"

// The record of a chosen item. Plain characters only, so that DeletePtr frees it whole; longer texts
// are cut to fit.
struct MenuCmd {
  char szName[256];
  char szUserData[1024];
  char szText[1024];
};

// Where the menu lies against its point: Left|Top puts its top-left corner on the point; Right puts
// its right edge there, Bottom its bottom edge.
enum MenuAlignment {
  eMenuAlignment_Left = 1 << 1,
  eMenuAlignment_Top = 1 << 2,
  eMenuAlignment_Right = 1 << 3,
  eMenuAlignment_Bottom = 1 << 4,
};

class CMenuWnd;
class CMenuElementUI;

// The list of a menu; its header is hidden.
class CMenuUI : public CListUI {
 public:
  CMenuUI();
  LPCTSTR GetClass() const override { return "MenuUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;
  CMenuWnd* GetMenuWnd() const { return m_pWindow; }

 private:
  friend class CMenuWnd;
  CMenuWnd* m_pWindow = nullptr;
};

// One item: a row with a text (centred or as "align" says). Released over, it is chosen.
class CMenuElementUI : public CListContainerElementUI {
 public:
  CMenuElementUI();
  LPCTSTR GetClass() const override { return "MenuElementUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;
  // DT_LEFT, DT_CENTER or DT_RIGHT for the text.
  void SetChildAlign(UINT uAlign);
  UINT GetChildAlign() const { return m_uTextStyle & (DT_LEFT | DT_CENTER | DT_RIGHT); }

  void DoEvent(TEventUI& event) override;
  void PaintText(HDC hDC) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 private:
  UINT m_uTextStyle = DT_VCENTER | DT_SINGLELINE | DT_LEFT;
  RECT m_rcTextPadding = {8, 0, 8, 0};
};

class CMenuWnd : public CWindowWnd {
 public:
  CMenuWnd() = default;
  ~CMenuWnd() override;

  // Builds the menu from pstrXml (a skin file name or skin text) and shows it at point (screen
  // coordinates), placed by dwAlignment and kept on the work area. pMainPaintManager's window
  // receives the choice. false when the skin holds no <Menu>, the window cannot be made, or this
  // object already shows a menu.
  bool Init(LPCTSTR pstrXml, POINT point, CPaintManagerUI* pMainPaintManager,
            DWORD dwAlignment = eMenuAlignment_Left | eMenuAlignment_Top);
  CMenuUI* GetMenuUI() const { return m_pMenu; }
  // Sizes the window to its items (the widest item, the sum of the heights) and places it again.
  void ResizeMenu();
  // The item was chosen: posts its record to the owner window and closes the menu.
  void ChooseItem(CMenuElementUI* pItem);

 protected:
  LPCTSTR GetWindowClassName() const override { return "KrvMenuWnd"; }
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

 private:
  bool Build();
  void Place(SIZE size);

  CPaintManagerUI m_pm;
  CMenuUI* m_pMenu = nullptr;
  HWND m_hOwner = nullptr;
  CDuiString m_sXml;
  POINT m_ptBase = {0, 0};
  DWORD m_dwAlignment = eMenuAlignment_Left | eMenuAlignment_Top;
  bool m_bChosen = false;
};
