#pragma once
// CControlUI: the base of every control of a skin page. A control has no window of its own; its
// paint manager (one per window) gives it a rectangle, paints it and hands it mouse and key events.
// Attributes from the skin XML reach SetAttribute, which routes each name through the class's table
// of typed setters and answers false for a name it does not know or a value it cannot read.
#include <functional>
#include <vector>

#include "platform/dui/UIDefs.h"
#include "platform/gdi/GdiTypes.h"

class IListItemUI;

// Listeners of one event of a control (OnSize ...). A listener answering false stops the others.
class CEventSource {
 public:
  using Handler = std::function<bool(void*)>;
  void operator+=(Handler handler) { m_handlers.push_back(std::move(handler)); }
  bool operator()(void* param) const {
    for (const Handler& handler : m_handlers) {
      if (!handler(param)) return false;
    }
    return true;
  }
  bool IsEmpty() const { return m_handlers.empty(); }

 private:
  std::vector<Handler> m_handlers;
};

class CControlUI {
 public:
  CControlUI();
  virtual ~CControlUI();
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;

  virtual LPCTSTR GetClass() const { return "ControlUI"; }
  // The object as the named interface ("Control", "Button" ...), or NULL when it is not one.
  virtual LPVOID GetInterface(LPCTSTR pstrName);
  // The control as a row of a list or a combo, or NULL: what GetInterface("ListItem") answers,
  // without comparing names, for the owners that walk all their rows.
  virtual IListItemUI* GetListItem() { return nullptr; }

  const CDuiString& GetName() const { return m_sName; }
  void SetName(LPCTSTR pstrName);
  virtual CDuiString GetText() const { return m_sText; }
  virtual void SetText(LPCTSTR pstrText);
  const CDuiString& GetToolTip() const { return m_sToolTip; }
  void SetToolTip(LPCTSTR pstrText) { m_sToolTip = pstrText; }
  const CDuiString& GetUserData() const { return m_sUserData; }
  void SetUserData(LPCTSTR pstrText) { m_sUserData = pstrText; }
  UINT_PTR GetTag() const { return m_pTag; }
  void SetTag(UINT_PTR pTag) { m_pTag = pTag; }

  // A control is shown when it and every container above it are visible; a tab layout hides the
  // pages it does not show through the internal flag, keeping each page's own setting.
  virtual bool IsVisible() const { return m_bVisible && m_bInternVisible; }
  virtual void SetVisible(bool bVisible = true);
  virtual void SetInternVisible(bool bVisible = true);
  virtual bool IsEnabled() const { return m_bEnabled; }
  virtual void SetEnabled(bool bEnable = true);
  bool IsMouseEnabled() const { return m_bMouseEnabled; }
  void SetMouseEnabled(bool bEnable) { m_bMouseEnabled = bEnable; }
  virtual bool IsFocused() const { return m_bFocused; }
  virtual void SetFocus();
  // Whether Tab stops at the control (while it is enabled and shown): the controls a person types
  // into. The others still take the focus when clicked, but Tab passes them by.
  virtual bool IsTabStop() const { return false; }
  bool IsFloat() const { return m_bFloat; }
  void SetFloat(bool bFloat = true);

  // Geometry. A fixed width or height of 0 lets the layout stretch the control; a float control is
  // placed at its pos, relative to its parent's top-left corner.
  const RECT& GetPos() const { return m_rcItem; }
  virtual void SetPos(RECT rc, bool bNeedInvalidate = true);
  int GetWidth() const { return m_rcItem.right - m_rcItem.left; }
  int GetHeight() const { return m_rcItem.bottom - m_rcItem.top; }
  SIZE GetFixedXY() const { return m_cXY; }
  void SetFixedXY(SIZE szXY);
  int GetFixedWidth() const { return m_cxyFixed.cx; }
  void SetFixedWidth(int cx);
  int GetFixedHeight() const { return m_cxyFixed.cy; }
  void SetFixedHeight(int cy);
  int GetMinWidth() const { return m_cxyMin.cx; }
  void SetMinWidth(int cx);
  int GetMaxWidth() const { return m_cxyMax.cx; }
  void SetMaxWidth(int cx);
  int GetMinHeight() const { return m_cxyMin.cy; }
  void SetMinHeight(int cy);
  int GetMaxHeight() const { return m_cxyMax.cy; }
  void SetMaxHeight(int cy);
  const RECT& GetPadding() const { return m_rcPadding; }
  void SetPadding(RECT rcPadding);
  // What the control would like to be given the room available; layouts ask it of stretching controls.
  virtual SIZE EstimateSize(SIZE szAvailable);

  // Looks.
  COLORREF GetBkColor() const { return m_dwBackColor; }
  bool HasBkColor() const { return m_bHasBackColor; }
  void SetBkColor(COLORREF color, bool hasColor = true);
  const CDuiString& GetBkImage() const { return m_sBkImage; }
  void SetBkImage(LPCTSTR pstrImage);
  COLORREF GetBorderColor() const { return m_dwBorderColor; }
  void SetBorderColor(COLORREF color);
  int GetBorderSize() const { return m_nBorderSize; }
  void SetBorderSize(int size);
  SIZE GetBorderRound() const { return m_cxyBorderRound; }
  void SetBorderRound(SIZE cxyRound);
  COLORREF GetTextColor() const { return m_dwTextColor; }
  bool HasTextColor() const { return m_bHasTextColor; }
  void SetTextColor(COLORREF color);
  COLORREF GetDisabledTextColor() const { return m_dwDisabledTextColor; }
  void SetDisabledTextColor(COLORREF color);
  // An index into the paint manager's fonts; -1 takes the default font.
  int GetFont() const { return m_iFont; }
  void SetFont(int index);

  // The tree.
  CPaintManagerUI* GetManager() const { return m_pManager; }
  CControlUI* GetParent() const { return m_pParent; }
  virtual void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true);
  // The deepest visible control under pt (window coordinates) that takes the mouse, or NULL.
  virtual CControlUI* FindControlAt(POINT pt);
  // Calls fn for this control and every control under it, parents first; stops when fn answers false.
  virtual bool ForEach(const std::function<bool(CControlUI*)>& fn);

  // Invalidation and layout requests: NeedUpdate redoes this control's own layout, NeedParentUpdate
  // its parent's (a changed size or visibility moves the siblings).
  void Invalidate();
  bool IsUpdateNeeded() const { return m_bUpdateNeeded; }
  void NeedUpdate();
  void NeedParentUpdate();

  virtual void DoEvent(TEventUI& event);
  virtual void DoPaint(HDC hDC, const RECT& rcPaint);
  virtual void PaintBkColor(HDC hDC);
  virtual void PaintBkImage(HDC hDC);
  virtual void PaintStatusImage(HDC hDC) {}
  virtual void PaintText(HDC hDC) {}
  virtual void PaintBorder(HDC hDC);
  // Draws a skin image description ("file='a.png' source='..' corner='..'" or a bare name) into rc.
  bool DrawImage(HDC hDC, const CDuiString& image, const RECT& rc);

  // What a click does ("click" for buttons); false when the control cannot act now.
  virtual bool Activate();

  // false for a name the control does not know or a value it cannot read.
  virtual bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue);
  // Applies `name="value" name2="value2"` as written in styles and defaults; false when any failed.
  bool ApplyAttributeList(LPCTSTR pstrList);

  CEventSource OnSize;

 protected:
  CPaintManagerUI* m_pManager = nullptr;
  CControlUI* m_pParent = nullptr;
  CDuiString m_sName;
  CDuiString m_sText;
  CDuiString m_sToolTip;
  CDuiString m_sUserData;
  UINT_PTR m_pTag = 0;
  bool m_bVisible = true;
  bool m_bInternVisible = true;
  bool m_bEnabled = true;
  bool m_bMouseEnabled = true;
  bool m_bFocused = false;
  bool m_bFloat = false;
  bool m_bUpdateNeeded = true;
  RECT m_rcItem = {0, 0, 0, 0};
  RECT m_rcPadding = {0, 0, 0, 0};
  SIZE m_cXY = {0, 0};
  SIZE m_cxyFixed = {0, 0};
  SIZE m_cxyMin = {0, 0};
  SIZE m_cxyMax = {9999, 9999};
  COLORREF m_dwBackColor = 0;
  bool m_bHasBackColor = false;
  CDuiString m_sBkImage;
  COLORREF m_dwBorderColor = 0;
  int m_nBorderSize = 0;
  SIZE m_cxyBorderRound = {0, 0};
  COLORREF m_dwTextColor = 0;
  bool m_bHasTextColor = false;
  COLORREF m_dwDisabledTextColor = RGB(0xA7, 0xA6, 0xAA);
  int m_iFont = -1;
};
