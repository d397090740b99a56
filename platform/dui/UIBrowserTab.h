#pragma once
// CBrowserTabUI: a tab of a browser-style strip: an option (selectable, in the strip's group) with a
// close button at its right end. A click on the close button does not select the tab; it sends
// "tabclose" with wParam 1 when the tab was the selected one (the page then selects a neighbour) and
// 0 otherwise. The page removes the tab itself; the notification is the last thing the tab does.
#include "platform/dui/UIButton.h"

class CBrowserTabUI : public COptionUI {
 public:
  LPCTSTR GetClass() const override { return "BrowserTabUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  bool IsClosable() const { return m_bClosable; }
  void SetClosable(bool bClosable);
  SIZE GetCloseSize() const { return m_szClose; }
  void SetCloseSize(SIZE szClose);
  int GetClosePadding() const { return m_nClosePadding; }
  void SetClosePadding(int nPadding);
  void SetCloseImage(LPCTSTR v) { m_sCloseImage = v; Invalidate(); }
  void SetCloseHotImage(LPCTSTR v) { m_sCloseHotImage = v; Invalidate(); }
  void SetClosePushedImage(LPCTSTR v) { m_sClosePushedImage = v; Invalidate(); }
  // The close button, in window coordinates; empty when the tab cannot be closed.
  RECT GetCloseRect() const;

  void DoEvent(TEventUI& event) override;
  void PaintStatusImage(HDC hDC) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 private:
  void PaintCloseButton(HDC hDC);

  bool m_bClosable = true;
  SIZE m_szClose = {12, 12};
  int m_nClosePadding = 6;
  bool m_bCloseHot = false;
  bool m_bCloseCaptured = false;
  bool m_bClosePushed = false;
  CDuiString m_sCloseImage, m_sCloseHotImage, m_sClosePushedImage;
};
