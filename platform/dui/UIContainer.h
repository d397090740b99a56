#pragma once
// Containers: the control that holds others (children are owned and deleted with it), the vertical
// and horizontal layouts of fixed and stretching children, and the tab layout that shows one child.
// The flow layouts scroll when their scroll bars are enabled and the content does not fit.
#include <vector>

#include "platform/dui/UIControl.h"

class CScrollBarUI;

class CContainerUI : public CControlUI {
 public:
  CContainerUI() = default;
  ~CContainerUI() override;

  LPCTSTR GetClass() const override { return "ContainerUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  // Lists answer these for their rows rather than for their header and body.
  virtual CControlUI* GetItemAt(int iIndex) const;
  virtual int GetItemIndex(CControlUI* pControl) const;
  virtual int GetCount() const { return static_cast<int>(m_items.size()); }
  // Takes ownership; false (and nothing taken) for a NULL control or an index out of range.
  virtual bool Add(CControlUI* pControl);
  virtual bool AddAt(CControlUI* pControl, int iIndex);
  // Removes and deletes the child (only takes it out when auto-destroy is off).
  virtual bool Remove(CControlUI* pControl);
  virtual bool RemoveAt(int iIndex);
  virtual void RemoveAll();
  bool IsAutoDestroy() const { return m_bAutoDestroy; }
  void SetAutoDestroy(bool bAuto) { m_bAutoDestroy = bAuto; }

  const RECT& GetInset() const { return m_rcInset; }
  void SetInset(RECT rcInset);
  int GetChildPadding() const { return m_iChildPadding; }
  void SetChildPadding(int iPadding);

  void SetVisible(bool bVisible = true) override;
  void SetInternVisible(bool bVisible = true) override;
  void SetEnabled(bool bEnable = true) override;
  void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  CControlUI* FindControlAt(POINT pt) override;
  bool ForEach(const std::function<bool(CControlUI*)>& fn) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  // The wheel scrolls a container whose vertical bar is in use; other events go to the parent.
  void DoEvent(TEventUI& event) override;

  // Scrolling. Positions run from 0 to the range, which is how far the content reaches past the
  // view (0 when it fits). Moving the vertical position onto the end of a non-zero range sends
  // "scrollend" once; it is sent again only after the position has left the end.
  void EnableScrollBar(bool bEnableVertical = true, bool bEnableHorizontal = false);
  CScrollBarUI* GetVerticalScrollBar() const { return m_pVerticalScrollBar; }
  CScrollBarUI* GetHorizontalScrollBar() const { return m_pHorizontalScrollBar; }
  SIZE GetScrollPos() const;
  SIZE GetScrollRange() const;
  virtual void SetScrollPos(SIZE szPos);
  // The attribute list of the vertical or horizontal bar, kept for a bar enabled later.
  bool SetScrollBarStyle(bool bVertical, LPCTSTR pstrList);
  int GetScrollStepSize() const { return m_nScrollStepSize; }
  void SetScrollStepSize(int nSize);
  void LineUp();
  void LineDown();
  void PageUp();
  void PageDown();
  void HomeUp();
  void EndDown();
  void LineLeft();
  void LineRight();

 protected:
  // The room inside the inset.
  RECT ContentRect(const RECT& rc) const;
  // The room inside the inset and the scroll bars shown: what the children are seen through.
  RECT ViewRect() const;
  // Lays the children out one after another along one axis (top to bottom when vertical), each
  // stretching across the other, with scrolling where it is enabled.
  void LayoutFlow(bool vertical);
  // Sets the bars' ranges and places them along the content's right and bottom edges.
  void PlaceScrollBars(const RECT& content, SIZE range);
  // The room a flow's content gets once the bars it needs are placed: needMain is the content's
  // length along the flow, needCross its least extent across. The bars' ranges are set.
  struct FlowRoom {
    int mainRoom = 0, crossRoom = 0;
    bool showMain = false, showCross = false;
  };
  FlowRoom PlaceFlowBars(bool vertical, const RECT& content, int needMain, int needCross);
  // Who tells the window that the end of the content came into view; a list's body names its list.
  virtual void NotifyScrollEnd();
  // Places a float child by its pos, relative to the container's top-left corner.
  void PlaceFloat(CControlUI* pControl);
  void ReleaseChild(CControlUI* pControl);

  std::vector<CControlUI*> m_items;
  RECT m_rcInset = {0, 0, 0, 0};
  int m_iChildPadding = 0;
  bool m_bAutoDestroy = true;
  CScrollBarUI* m_pVerticalScrollBar = nullptr;
  CScrollBarUI* m_pHorizontalScrollBar = nullptr;
  CDuiString m_sVerticalScrollStyle;
  CDuiString m_sHorizontalScrollStyle;
  int m_nScrollStepSize = 0;
  bool m_bAtScrollEnd = false;
  // The least room the content takes across the flow (a list's body: its header's width).
  int m_nMinContentCross = 0;
};

// Children top to bottom. A child with a fixed height gets it; the height left over is shared by the
// children without one (the last of them takes the rounding), each held within its min and max height.
// Widths: a fixed width or else the whole width; padding surrounds each child; childpadding separates
// visible neighbours. When the vertical bar is enabled and the children's fixed and least heights do
// not fit, each stretching child gets its least height and the column scrolls; an enabled horizontal
// bar scrolls children wider than the view.
class CVerticalLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override { return "VerticalLayoutUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
};

// The same left to right.
class CHorizontalLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override { return "HorizontalLayoutUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
};

// Shows one child at a time over the whole content rectangle; the others are hidden (with the windows
// they host). Changing the page sends "tabselect" with the new index in wParam and the old in lParam.
class CTabLayoutUI : public CContainerUI {
 public:
  LPCTSTR GetClass() const override { return "TabLayoutUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  int GetCurSel() const { return m_iCurSel; }
  // false for an index out of range.
  virtual bool SelectItem(int iIndex);
  bool SelectItem(CControlUI* pControl) { return SelectItem(GetItemIndex(pControl)); }

  bool Add(CControlUI* pControl) override;
  bool AddAt(CControlUI* pControl, int iIndex) override;
  bool Remove(CControlUI* pControl) override;
  void RemoveAll() override;
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 private:
  void ShowOnly(int iIndex);
  int m_iCurSel = -1;
};
