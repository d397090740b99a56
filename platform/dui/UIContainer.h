#pragma once
// Containers: the control that holds others (children are owned and deleted with it), the vertical
// and horizontal layouts of fixed and stretching children, and the tab layout that shows one child.
#include <vector>

#include "platform/dui/UIControl.h"

class CContainerUI : public CControlUI {
 public:
  CContainerUI() = default;
  ~CContainerUI() override;

  LPCTSTR GetClass() const override { return "ContainerUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  CControlUI* GetItemAt(int iIndex) const;
  int GetItemIndex(CControlUI* pControl) const;
  int GetCount() const { return static_cast<int>(m_items.size()); }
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

 protected:
  // The room inside the inset.
  RECT ContentRect(const RECT& rc) const;
  // Places a float child by its pos, relative to the container's top-left corner.
  void PlaceFloat(CControlUI* pControl);
  void ReleaseChild(CControlUI* pControl);

  std::vector<CControlUI*> m_items;
  RECT m_rcInset = {0, 0, 0, 0};
  int m_iChildPadding = 0;
  bool m_bAutoDestroy = true;
};

// Children top to bottom. A child with a fixed height gets it; the height left over is shared by the
// children without one (the last of them takes the rounding), each held within its min and max height.
// Widths: a fixed width or else the whole width; padding surrounds each child; childpadding separates
// visible neighbours.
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
