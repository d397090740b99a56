#pragma once
// COperationCtr: the order panel's number field: a decrement button on the left, an increment button
// on the right and the text between them, painted from three bitmaps of four frames each (normal,
// hover, pressed, disabled). A click on the text, or the keyboard given to the field (Tab), opens an
// in-place edit for typing, unless the field is read-only. The value keeps within its bounds (CSpinModel), a held button repeats every 200 ms,
// and every change of the text goes to the parent as WM_SPIN_VALUE_CHANGED (wParam the control id,
// lParam a CString* valid only during the call). UI thread only: the message is sent from the UI
// thread, where SendMessageTimeout calls the parent at once, so the text it points to outlives it.
#include <map>

#include "platform/gdi/AfxGdi.h"
#include "platform/mfc/Static.h"
#include "trade/SpinModel.h"

class CEditEX;

class COperationCtr : public CStatic, private SpinHost {
 public:
  static constexpr UINT kEditId = 3000;

  COperationCtr();
  ~COperationCtr() override;

  CString GetText();
  // Replaces the text and tells the parent; nothing when it is the text shown already.
  void SetText(const CString& text);
  void SetReadOnly(BOOL readOnly);
  BOOL IsReadOnly() const { return m_model.m_bReadOnly; }
  bool Increment() { return m_model.Increment(); }
  bool Decrement() { return m_model.Decrement(); }
  void SetEditBackColor(COLORREF colour);
  // The in-place edit's window, null while the field is not being edited.
  HWND GetEditHwnd() const;

  // The owner sets these directly (the fields of the control).
  SpinRange& Range() { return m_model.m_range; }
  CSpinModel& Model() { return m_model; }
  UINT m_nDecBitmap = 0;
  UINT m_nTextBitmap = 0;
  UINT m_nIncBitmap = 0;
  int m_nIncFrames = 4;
  int m_nDecFrames = 4;
  int m_nTextFrames = 4;
  COLORREF m_crText = 0xFFFFFF;
  COLORREF m_crEditBack = 0xFFFFFF;

  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  // A field that can be typed into is a tab stop; a read-only one is passed by.
  void PreSubclassWindow() override { AddStyle(m_model.m_bReadOnly ? SS_NOTIFY : SS_NOTIFY | WS_TABSTOP); }
  void OnSetFocus(CWnd* oldWnd) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnMouseHover(UINT flags, CPoint point) override;
  void OnMouseLeave() override;
  void OnTimer(UINT_PTR id) override;

 private:
  // SpinHost
  CString GetSpinText() override { return GetText(); }
  void SetSpinText(const CString& text) override { SetText(text); }
  void StartRepeatTimer(UINT_PTR id, UINT periodMs) override { SetTimer(id, periodMs); }
  void KillRepeatTimer(UINT_PTR id) override { KillTimer(id); }
  void Repaint() override { Invalidate(FALSE); }

  SpinPart HitTest(CPoint point) const;
  void BeginEdit();
  void NotifyParent(const CString& text);
  void EnsureFont();
  // The bitmap resource, loaded once; null when there is none.
  HBITMAP Bitmap(UINT bitmapId);
  int FrameWidth(UINT bitmapId, int frames);
  // Draws frame `frame` of the bitmap into rc; answers whether the bitmap was there.
  bool DrawFrame(CDC& dc, UINT bitmapId, int frames, int frame, const RECT& rc);

  CSpinModel m_model{*this};
  CString m_strText;
  CEditEX* m_pEdit = nullptr;
  CFont m_font;
  std::map<UINT, HBITMAP> m_bitmaps;
  bool m_bTracking = false;
  RECT m_rcInc{0, 0, 0, 0};
  RECT m_rcDec{0, 0, 0, 0};
  RECT m_rcText{0, 0, 0, 0};
};
