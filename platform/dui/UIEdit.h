#pragma once
// CEditUI: a single-line text field of a skin page. While the control has the focus of its paint
// manager the typing happens in a native line edit (an "EDIT" window laid over the control), so that
// input methods, selection, the caret and the clipboard behave as everywhere else on the desktop; the
// edit window is made on the first focus and kept, hidden while the control is not being edited. The
// rest of the time the control paints its text itself: masked for a password, or the tip text in its
// own colour while the field is empty.
//
// Notifications: "textchanged" after every change the user makes in the field (not after SetText);
// "return" when Enter is pressed in it; "killfocusEX" (posted) when the native field loses the
// keyboard focus; "clickex" when the control is clicked, also while it is disabled (a disabled field
// cannot be typed into but still reports clicks), or "clickicon" when the click is on its icon (an
// image at its right end, such as a drop-down arrow); and the manager's own "setfocus"/"killfocus".
#include "platform/dui/UILabel.h"

class CEditUI : public CLabelUI {
 public:
  CEditUI();
  ~CEditUI() override;

  LPCTSTR GetClass() const override { return "EditUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  // The text, GBK. While the field is being edited it is what the field shows.
  CDuiString GetText() const override;
  void SetText(LPCTSTR pstrText) override;

  // At most this many characters can be typed (default 255); a longer SetText is cut to it.
  UINT GetMaxChar() const { return m_uMaxChar; }
  void SetMaxChar(UINT uMax);
  bool IsReadOnly() const { return m_bReadOnly; }
  void SetReadOnly(bool bReadOnly);
  // Only the digits 0-9 can be entered.
  bool IsNumberOnly() const { return m_bNumberOnly; }
  void SetNumberOnly(bool bNumberOnly);
  bool IsPasswordMode() const { return m_bPasswordMode; }
  void SetPasswordMode(bool bPasswordMode);
  char GetPasswordChar() const { return m_cPasswordChar; }
  void SetPasswordChar(char cPasswordChar);
  // Shown in the tip colour while the text is empty and the field is not being edited.
  const CDuiString& GetTipValue() const { return m_sTipValue; }
  void SetTipValue(LPCTSTR pstrTip);
  COLORREF GetTipValueColor() const { return m_dwTipValueColor; }
  void SetTipValueColor(COLORREF color);
  // Background of the native field while editing: set, or else the control's background colour, or
  // else white.
  COLORREF GetNativeEditBkColor() const;
  void SetNativeEditBkColor(COLORREF color);
  // Selects characters [nStartChar, nEndChar) of the field being edited; -1 as the end: to the end.
  void SetSel(long nStartChar, long nEndChar);
  void SetSelAll() { SetSel(0, -1); }

  // The native field, NULL before the control was first focused in a window.
  HWND GetNativeWindow() const { return m_hWndEdit; }
  bool IsEditing() const;

  void SetFocus() override;
  bool IsTabStop() const override { return true; }
  void SetEnabled(bool bEnable = true) override;
  void SetVisible(bool bVisible = true) override;
  void SetInternVisible(bool bVisible = true) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void DoEvent(TEventUI& event) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintText(HDC hDC) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

  void SetNormalImage(LPCTSTR v) { m_sNormalImage = v; Invalidate(); }
  void SetHotImage(LPCTSTR v) { m_sHotImage = v; Invalidate(); }
  void SetFocusedImage(LPCTSTR v) { m_sFocusedImage = v; Invalidate(); }
  void SetDisabledImage(LPCTSTR v) { m_sDisabledImage = v; Invalidate(); }
  // The icon at the right end, inside the text padding; the field keeps clear of it.
  void SetIconImage(LPCTSTR v);
  void SetIconSize(SIZE szIcon);
  RECT GetIconRect() const;

 private:
  friend struct EditHostAccess;
  // The native field: a host window of our own class holding the "EDIT" window, so that the edit's
  // change and colour messages come to us whatever the page window does with its own messages.
  bool EnsureNativeEdit();
  void BeginEdit();
  void EndEdit();
  void PlaceNativeEdit();
  void ApplyNativeStyle();
  void DestroyNativeEdit();
  // Called from the host window.
  void OnNativeTextChanged();
  void OnNativeReturn();
  void OnNativeKillFocus(HWND hWndNewFocus);
  HBRUSH NativeBkBrush();
  RECT EditRect() const;

  UINT m_uMaxChar = 255;
  bool m_bReadOnly = false;
  bool m_bNumberOnly = false;
  bool m_bPasswordMode = false;
  char m_cPasswordChar = '*';
  CDuiString m_sTipValue;
  COLORREF m_dwTipValueColor = RGB(0xBA, 0xBA, 0xBA);
  COLORREF m_dwEditBkColor = RGB(0xFF, 0xFF, 0xFF);
  bool m_bHasEditBkColor = false;
  UINT m_uButtonState = 0;
  CDuiString m_sNormalImage, m_sHotImage, m_sFocusedImage, m_sDisabledImage;
  CDuiString m_sIconImage;
  SIZE m_szIcon = {16, 16};

  HWND m_hWndHost = nullptr;
  HWND m_hWndEdit = nullptr;
  HBRUSH m_hEditBrush = nullptr;
  COLORREF m_brushColor = 0;
  bool m_bEditing = false;
  bool m_bSettingText = false;
};
