#pragma once
// Text controls: CLabelUI draws one text in its rectangle with an alignment, a text padding, a font
// of the paint manager and a colour; CTextUI is the multi-line form that breaks words.
#include "platform/dui/UIControl.h"

class CLabelUI : public CControlUI {
 public:
  CLabelUI();
  LPCTSTR GetClass() const override { return "LabelUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  UINT GetTextStyle() const { return m_uTextStyle; }
  void SetTextStyle(UINT uStyle);
  const RECT& GetTextPadding() const { return m_rcTextPadding; }
  void SetTextPadding(RECT rc);
  bool IsShowHtml() const { return m_bShowHtml; }
  void SetShowHtml(bool bShow) { m_bShowHtml = bShow; }

  void PaintText(HDC hDC) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 protected:
  // Draws m_sText in the colour given, inside the text padding.
  void DrawTextIn(HDC hDC, COLORREF color);

  UINT m_uTextStyle;
  RECT m_rcTextPadding = {0, 0, 0, 0};
  bool m_bShowHtml = false;
};

class CTextUI : public CLabelUI {
 public:
  CTextUI();
  LPCTSTR GetClass() const override { return "TextUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;
};
