#pragma once
// CComboUI: a box showing the chosen item of a list that drops down in a window of its own. The
// items (CListLabelElementUI rows, added as children) belong to the combo; while the drop-down is
// open they are shown in it. Choosing one sends "itemselect" (wParam the new index, lParam the old)
// and closes the drop-down, as do Esc, Enter and a click elsewhere. Up and Down on the focused combo
// move the choice; the wheel does too unless "scrollselect" is off.
#include "platform/dui/UIList.h"

class CComboWnd;

class CComboUI : public CContainerUI, public IListOwnerUI {
 public:
  CComboUI();
  ~CComboUI() override;
  LPCTSTR GetClass() const override { return "ComboUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  bool Add(CControlUI* pControl) override;
  bool AddAt(CControlUI* pControl, int iIndex) override;
  bool Remove(CControlUI* pControl) override;
  bool RemoveAt(int iIndex) override;
  void RemoveAll() override;

  // IListOwnerUI
  CControlUI* GetOwnerControl() override { return this; }
  TListInfoUI* GetListInfo() override { return &m_ListInfo; }
  int GetCurSel() const override { return m_iCurSel; }
  // Shows the item's text in the box. The focus stays where it is when bTakeFocus is false.
  bool SelectItem(int iIndex, bool bTakeFocus = false, bool bTriggerEvent = true) override;

  // Opens the drop-down; false when it is open already, the combo is disabled or has no window.
  bool Activate() override;
  bool IsDropped() const { return m_pWindow != nullptr; }
  // Closes an open drop-down now.
  void CloseDropDown();
  const CDuiString& GetDropBoxAttributeList() const { return m_sDropBoxAttributes; }
  void SetDropBoxAttributeList(LPCTSTR pstrList) { m_sDropBoxAttributes = pstrList; }
  SIZE GetDropBoxSize() const { return m_szDropBox; }
  void SetDropBoxSize(SIZE szDropBox) { m_szDropBox = szDropBox; }
  bool IsScrollSelect() const { return m_bScrollSelect; }
  void SetScrollSelect(bool bScrollSelect) { m_bScrollSelect = bScrollSelect; }
  void SetTextPadding(RECT rc) { m_rcTextPadding = rc; Invalidate(); }
  void SetTextStyle(UINT uStyle) { m_uTextStyle = uStyle; Invalidate(); }
  UINT GetTextStyle() const { return m_uTextStyle; }

  // The items are shown only in the drop-down: the box itself is one control.
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  CControlUI* FindControlAt(POINT pt) override;
  void DoEvent(TEventUI& event) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 private:
  friend class CComboWnd;
  void Reindex();
  // Selects the next (step 1) or previous (-1) item, as the keys and the wheel do.
  void Step(int step);

  CComboWnd* m_pWindow = nullptr;
  TListInfoUI m_ListInfo;
  int m_iCurSel = -1;
  CDuiString m_sDropBoxAttributes;
  SIZE m_szDropBox = {0, 150};
  bool m_bScrollSelect = true;
  RECT m_rcTextPadding = {4, 0, 4, 0};
  UINT m_uTextStyle = DT_VCENTER | DT_SINGLELINE | DT_LEFT;
  UINT m_uButtonState = 0;
  CDuiString m_sNormalImage, m_sHotImage, m_sPushedImage, m_sFocusedImage, m_sDisabledImage;
};
