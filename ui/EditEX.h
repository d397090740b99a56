#pragma once
// CEditEX: the in-place number editor of the order panel's spin control: its own colours for the
// editable and the read-only state, a vertically centred text line and a swallowed Enter. A
// read-only one can let clicks through to the window below.
#include "platform/gdi/AfxGdi.h"
#include "platform/mfc/Edit.h"

class CEditEX : public CEdit {
 public:
  CEditEX();
  ~CEditEX() override;

  BOOL PreTranslateMessage(MSG* msg) override;
  // Replaces the edit's font; the previous one is deleted.
  void SetFontIndirect(LOGFONTA logFont);
  // Centres the single text line vertically (measured with the client DC's default font).
  void CenterTextVertically();

  // Public so that the owner can change a colour and replace the matching brush itself.
  int m_nTextTop = 0;
  COLORREF m_crBack = 0;
  COLORREF m_crText = 0xFFFFFF;
  HBRUSH m_hbrBack = nullptr;
  COLORREF m_crBackReadOnly = 0;
  COLORREF m_crTextReadOnly = 0xFFFFFF;
  HBRUSH m_hbrBackReadOnly = nullptr;
  CFont m_font;
  BOOL m_bReadOnlyHitTransparent = TRUE;

 protected:
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;
  LRESULT OnNcHitTest(CPoint point) override;

 private:
  bool IsReadOnly() const { return (GetStyle() & ES_READONLY) != 0; }
};
