#pragma once
// CRichEditUI: a read-only box of multi-line text. Lines break at words to the box's width; a text
// longer than the box scrolls vertically (keys while focused, or SetScrollPos); a new text is shown
// from its start. The scroll bar itself is not drawn.
#include "platform/dui/UILabel.h"

class CRichEditUI : public CLabelUI {
 public:
  CRichEditUI();
  LPCTSTR GetClass() const override { return "RichEditUI"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  void SetText(LPCTSTR pstrText) override;
  bool IsReadOnly() const { return true; }
  void SetReadOnly(bool) {}

  // Vertical scrolling in pixels: 0 shows the start; the range is how far the text reaches below the
  // box (0 when it fits).
  int GetScrollPos() const { return m_nScrollPos; }
  int GetScrollRange() const;
  void SetScrollPos(int nPos);
  void LineUp() { SetScrollPos(m_nScrollPos - LineHeight()); }
  void LineDown() { SetScrollPos(m_nScrollPos + LineHeight()); }
  void PageUp() { SetScrollPos(m_nScrollPos - TextBox().bottom + TextBox().top); }
  void PageDown() { SetScrollPos(m_nScrollPos + TextBox().bottom - TextBox().top); }
  // Height of the whole text broken to the box's width.
  int GetTextHeight() const;

  void SetPos(RECT rc, bool bNeedInvalidate = true) override;
  void DoEvent(TEventUI& event) override;
  void PaintText(HDC hDC) override;
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

 private:
  RECT TextBox() const;
  int LineHeight() const;
  int Measure(const char* text, UINT extraFormat) const;

  // What the text was measured with: the height holds while the width, font and style stay the same.
  struct Measured {
    int height = -1;  // -1: not measured since the text was set
    int width = 0;
    int font = 0;
    UINT style = 0;
  };

  int m_nScrollPos = 0;
  mutable Measured m_measured;
};
