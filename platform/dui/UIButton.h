#pragma once
// CButtonUI: a label that takes clicks. Pressed and released inside sends "click"; its look follows
// its state (normal, hot under the mouse, pushed, focused, disabled) through images and colours.
// COptionUI stays selected after a click; options of one group (a name shared by the paint manager)
// exclude each other. CCheckBoxUI is an option without a group that toggles.
#include "platform/dui/UILabel.h"

class CButtonUI : public CLabelUI {
 public:
  CButtonUI();
  LPCTSTR GetClass() const override { return "ButtonUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  UINT GetButtonState() const { return m_uButtonState; }
  bool Activate() override;
  void SetEnabled(bool bEnable = true) override;
  void DoEvent(TEventUI& event) override;
  void PaintText(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

  void SetNormalImage(LPCTSTR v) { m_sNormalImage = v; Invalidate(); }
  void SetHotImage(LPCTSTR v) { m_sHotImage = v; Invalidate(); }
  void SetPushedImage(LPCTSTR v) { m_sPushedImage = v; Invalidate(); }
  void SetFocusedImage(LPCTSTR v) { m_sFocusedImage = v; Invalidate(); }
  void SetDisabledImage(LPCTSTR v) { m_sDisabledImage = v; Invalidate(); }
  const CDuiString& GetNormalImage() const { return m_sNormalImage; }
  const CDuiString& GetHotImage() const { return m_sHotImage; }
  const CDuiString& GetPushedImage() const { return m_sPushedImage; }
  void SetHotTextColor(COLORREF c) { m_dwHotTextColor = c; Invalidate(); }
  void SetPushedTextColor(COLORREF c) { m_dwPushedTextColor = c; Invalidate(); }
  void SetFocusedTextColor(COLORREF c) { m_dwFocusedTextColor = c; Invalidate(); }
  void SetHotBkColor(COLORREF c) { m_dwHotBkColor = c; m_bHasHotBkColor = true; Invalidate(); }
  void SetPushedBkColor(COLORREF c) { m_dwPushedBkColor = c; m_bHasPushedBkColor = true; Invalidate(); }

 protected:
  UINT m_uButtonState = 0;
  CDuiString m_sNormalImage, m_sHotImage, m_sPushedImage, m_sFocusedImage, m_sDisabledImage;
  COLORREF m_dwHotTextColor = 0, m_dwPushedTextColor = 0, m_dwFocusedTextColor = 0;
  COLORREF m_dwHotBkColor = 0, m_dwPushedBkColor = 0;
  bool m_bHasHotBkColor = false, m_bHasPushedBkColor = false;
};

class COptionUI : public CButtonUI {
 public:
  ~COptionUI() override;
  LPCTSTR GetClass() const override { return "OptionUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  const CDuiString& GetGroup() const { return m_sGroupName; }
  void SetGroup(LPCTSTR pstrGroupName);
  bool IsSelected() const { return m_bSelected; }
  // Changing the state sends "selectchanged" (bTriggerEvent false keeps it quiet). Selecting an option
  // of a group first unselects the group's other option, which sends its own "selectchanged", so the
  // newly selected option's notification comes last.
  virtual void Selected(bool bSelected, bool bTriggerEvent = true);
  // Whether clicking the selected option of a group sends "selectchanged" again.
  bool IsRepeatTrig() const { return m_bRepeatTrig; }
  void SetRepeatTrig(bool bRepeat) { m_bRepeatTrig = bRepeat; }

  bool Activate() override;
  void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true) override;
  void PaintText(HDC hDC) override;
  void PaintStatusImage(HDC hDC) override;
  void PaintBkColor(HDC hDC) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

  void SetSelectedImage(LPCTSTR v) { m_sSelectedImage = v; Invalidate(); }
  void SetSelectedHotImage(LPCTSTR v) { m_sSelectedHotImage = v; Invalidate(); }
  void SetSelectedTextColor(COLORREF c) { m_dwSelectedTextColor = c; m_bHasSelectedTextColor = true; Invalidate(); }
  void SetSelectedBkColor(COLORREF c) { m_dwSelectedBkColor = c; m_bHasSelectedBkColor = true; Invalidate(); }

 protected:
  bool m_bSelected = false;
  bool m_bRepeatTrig = false;
  CDuiString m_sGroupName;
  CDuiString m_sSelectedImage, m_sSelectedHotImage;
  COLORREF m_dwSelectedTextColor = 0, m_dwSelectedBkColor = 0;
  bool m_bHasSelectedTextColor = false, m_bHasSelectedBkColor = false;
};

class CCheckBoxUI : public COptionUI {
 public:
  LPCTSTR GetClass() const override { return "CheckBoxUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;
  bool Activate() override;
  bool GetCheck() const { return IsSelected(); }
  void SetCheck(bool bCheck, bool bTriggerEvent = true) { Selected(bCheck, bTriggerEvent); }
};
