#pragma once
// The rows of lists and combos. Each row keeps its index and owner, takes clicks (select, then
// "itemlbclick"; double click "itemdbclick"; right click per the owner's settings) and hands keys
// and the wheel to its owner. Looks come from the owner's TListInfoUI: selected, hot, alternate
// backgrounds and text colours, and the text colour callback for each cell.
#include "platform/dui/UIList.h"

// The row state and event handling every kind of row shares.
class CListItemBase : public IListItemUI {
 public:
  // The owner may have moved rows since it last numbered them: it renumbers before the index is read.
  int GetIndex() const override {
    if (m_pOwner) m_pOwner->UpdateItemIndices();
    return m_iIndex;
  }
  void SetIndex(int iIndex) override { m_iIndex = iIndex; }
  IListOwnerUI* GetOwner() const override { return m_pOwner; }
  void SetOwner(IListOwnerUI* pOwner) override { m_pOwner = pOwner; }
  bool IsSelected() const override { return m_bSelected; }
  bool IsHot() const override { return m_bHot; }

 protected:
  // true when the event was a row event and has been handled.
  bool HandleItemEvent(CControlUI& self, TEventUI& event);
  // The background of the row for its state; false when nothing is to be painted.
  bool StateBkColor(const CControlUI& self, COLORREF* color) const;
  COLORREF StateTextColor(const CControlUI& self) const;

  int m_iIndex = -1;
  IListOwnerUI* m_pOwner = nullptr;
  bool m_bSelected = false;
  bool m_bHot = false;
};

// Rows are 24 pixels high unless the skin or the page sets a height.
class CListElementUI : public CControlUI, public CListItemBase {
 public:
  CListElementUI() { m_cxyFixed.cy = 24; }
  LPCTSTR GetClass() const override { return "ListElementUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;
  IListItemUI* GetListItem() override { return this; }
  void Select(bool bSelect) override;
  void DoEvent(TEventUI& event) override;
  void PaintBkColor(HDC hDC) override;
};

// A row of one text (combo items, simple lists).
class CListLabelElementUI : public CListElementUI {
 public:
  LPCTSTR GetClass() const override { return "ListLabelElementUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;
  SIZE EstimateSize(SIZE szAvailable) override;
  void PaintText(HDC hDC) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 protected:
  // Set by the row's own "align"; otherwise the owner's item alignment applies.
  UINT m_uTextStyle = 0;
  bool m_bOwnTextStyle = false;
};

// A row of one text per column. A column without its own text asks the owner's text callback.
class CListTextElementUI : public CListLabelElementUI {
 public:
  LPCTSTR GetClass() const override { return "ListTextElementUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  // The column's text ("" for none); the pointer stays valid until the text changes.
  LPCTSTR GetText(int iIndex) const;
  void SetText(int iIndex, LPCTSTR pstrText);
  using CControlUI::GetText;
  using CControlUI::SetText;
  int GetColumnCount() const { return static_cast<int>(m_texts.size()); }

  void PaintText(HDC hDC) override;

 protected:
  // Paints one cell; rcCell is the column's part of the row.
  virtual void PaintCell(HDC hDC, int iColumn, const RECT& rcCell, LPCTSTR text, COLORREF color);

  std::vector<CDuiString> m_texts;
};

// A text row whose cells also carry the direction of their last change (+1 rose, -1 fell, 0 none),
// shown on the columns whose header asks for the value-change effect, and a check box in column 0
// when the row is checkable; clicking the box sends "listitemchecked".
class CListTextExtElementUI : public CListTextElementUI {
 public:
  LPCTSTR GetClass() const override { return "ListTextExElementUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  void SetText(int iIndex, LPCTSTR pstrText, int nChange);
  using CListTextElementUI::SetText;
  // The same without repainting the row: for a page that refills many rows at once and then repaints
  // its list once.
  void SetTextQuiet(int iIndex, LPCTSTR pstrText, int nChange);
  int GetChange(int iIndex) const;
  bool IsCheckable() const { return m_bCheckable; }
  void SetCheckable(bool bCheckable) { m_bCheckable = bCheckable; Invalidate(); }
  bool GetCheck() const { return m_bChecked; }
  // Sets the box without a notification.
  void SetCheck(bool bCheck);
  void SetCheckBoxSize(int nSize) { m_nCheckBoxSize = nSize > 0 ? nSize : m_nCheckBoxSize; Invalidate(); }
  void SetCheckBoxColor(COLORREF color) { m_dwCheckBoxColor = color; Invalidate(); }
  void SetCheckedImage(LPCTSTR v) { m_sCheckedImage = v; Invalidate(); }
  void SetUncheckedImage(LPCTSTR v) { m_sUncheckedImage = v; Invalidate(); }
  // Where the box is, in window coordinates (empty when the row is not checkable or has no column 0).
  RECT GetCheckBoxRect() const;

  void DoEvent(TEventUI& event) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 protected:
  void PaintCell(HDC hDC, int iColumn, const RECT& rcCell, LPCTSTR text, COLORREF color) override;

  std::vector<int> m_changes;
  bool m_bCheckable = false;
  bool m_bChecked = false;
  int m_nCheckBoxSize = 13;
  COLORREF m_dwCheckBoxColor = RGB(0x80, 0x80, 0x80);
  CDuiString m_sCheckedImage, m_sUncheckedImage;
};

// A row that holds controls, laid out left to right.
class CListContainerElementUI : public CHorizontalLayoutUI, public CListItemBase {
 public:
  CListContainerElementUI() { m_cxyFixed.cy = 24; }
  LPCTSTR GetClass() const override { return "ListContainerElementUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;
  IListItemUI* GetListItem() override { return this; }
  void Select(bool bSelect) override;
  void DoEvent(TEventUI& event) override;
  void PaintBkColor(HDC hDC) override;
};
