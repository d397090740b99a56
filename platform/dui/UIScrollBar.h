#pragma once
// CScrollBarUI: the scroll bar a container shows when its content does not fit. It is a line of a
// button at each end, a rail and a thumb whose length shows how much of the content is in view.
// The bar only keeps the position; moving it (buttons, a click on the rail, dragging the thumb, the
// wheel) asks the owner container to scroll, which lays its children out again and sets the bar.
#include "platform/dui/UIControl.h"

class CContainerUI;

class CScrollBarUI : public CControlUI {
 public:
  CScrollBarUI();
  LPCTSTR GetClass() const override { return "ScrollBarUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  CContainerUI* GetOwner() const { return m_pOwner; }
  void SetOwner(CContainerUI* pOwner) { m_pOwner = pOwner; }
  bool IsHorizontal() const { return m_bHorizontal; }
  void SetHorizontal(bool bHorizontal);
  // How far the content reaches past the view (0: it fits); the position runs from 0 to the range.
  int GetScrollRange() const { return m_nRange; }
  void SetScrollRange(int nRange);
  int GetScrollPos() const { return m_nScrollPos; }
  void SetScrollPos(int nPos);
  int GetLineSize() const { return m_nLineSize; }
  void SetLineSize(int nSize);
  // The bar's width across its direction: the fixed width of a vertical bar, height of a horizontal.
  int GetThickness() const;
  bool IsShowButton1() const { return m_bShowButton1; }
  void SetShowButton1(bool bShow);
  bool IsShowButton2() const { return m_bShowButton2; }
  void SetShowButton2(bool bShow);
  const RECT& GetThumbRect() const { return m_rcThumb; }

  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void DoEvent(TEventUI& event) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

  void SetThumbColor(COLORREF color) { m_dwThumbColor = color; Invalidate(); }
  void SetThumbHotColor(COLORREF color) { m_dwThumbHotColor = color; Invalidate(); }
  void SetRailColor(COLORREF color) { m_dwRailColor = color; m_bHasRailColor = true; Invalidate(); }
  void SetButtonColor(COLORREF color) { m_dwButtonColor = color; Invalidate(); }
  void SetThumbImage(LPCTSTR image) { m_sThumbImage = image; Invalidate(); }
  void SetThumbHotImage(LPCTSTR image) { m_sThumbHotImage = image; Invalidate(); }
  void SetRailImage(LPCTSTR image) { m_sRailImage = image; Invalidate(); }
  void SetButton1Image(LPCTSTR image) { m_sButton1Image = image; Invalidate(); }
  void SetButton2Image(LPCTSTR image) { m_sButton2Image = image; Invalidate(); }

 private:
  // The owner shows and hides its bars during its layout without asking for another layout.
  friend class CContainerUI;
  void Layout();
  // Moves to nPos through the owner (which clamps and lays out) or by itself without one.
  void ScrollTo(int nPos);
  void PaintPart(HDC hDC, const RECT& rc, const CDuiString& image, COLORREF color);

  CContainerUI* m_pOwner = nullptr;
  bool m_bHorizontal = false;
  int m_nRange = 0;
  int m_nScrollPos = 0;
  int m_nLineSize = 20;
  bool m_bShowButton1 = true;
  bool m_bShowButton2 = true;
  RECT m_rcButton1 = {0, 0, 0, 0};
  RECT m_rcButton2 = {0, 0, 0, 0};
  RECT m_rcThumb = {0, 0, 0, 0};
  // Thumb drag: where the press was and the position then.
  bool m_bDragging = false;
  bool m_bThumbHot = false;
  POINT m_ptDragStart = {0, 0};
  int m_nDragStartPos = 0;
  COLORREF m_dwThumbColor = RGB(0xC1, 0xC1, 0xC1);
  COLORREF m_dwThumbHotColor = RGB(0xA8, 0xA8, 0xA8);
  COLORREF m_dwRailColor = 0;
  bool m_bHasRailColor = false;
  COLORREF m_dwButtonColor = RGB(0xE0, 0xE0, 0xE0);
  CDuiString m_sThumbImage, m_sThumbHotImage, m_sRailImage, m_sButton1Image, m_sButton2Image;
};
