/*
 * Draws and drives a spin field whose bounds, button states and auto-repeat live in a CSpinModel.
 * The control feeds the model hit-tested mouse events and timer ticks, and serves as its SpinHost
 * for text, timers and repaints. The text sits in m_strText while there is no edit and in a
 * CEditEX child while there is one; GetText and SetText use whichever holds it. OnPaint recomputes
 * the three hit rectangles from the bitmaps' frame widths, so hit tests and the edit's placement
 * use the layout of the last paint.
 */
#include "trade/OperationCtr.h"

#include <cstring>

#include "common/Log.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/PaintDC.h"
#include "platform/win/Resources.h"
#include "platform/win/WinMessages.h"
#include "ui/EditEX.h"

namespace {

constexpr int kFontHeight = 17;
constexpr const char* kFontFace = "微软雅黑";
// The in-place edit sits 3 px inside the text area on each side.
constexpr int kEditInset = 3;

// Right and bottom are exclusive, as in RECT, so a point on the edge shared by a button and the
// text area hits only one of them.
bool PointIn(const RECT& rc, CPoint point) {
  return point.x >= rc.left && point.x < rc.right && point.y >= rc.top && point.y < rc.bottom;
}

}  // namespace

COperationCtr::COperationCtr() = default;

COperationCtr::~COperationCtr() {
  // The edit child is destroyed before this control's own window.
  if (m_pEdit) {
    if (m_pEdit->GetSafeHwnd()) m_pEdit->DestroyWindow();
    delete m_pEdit;
    m_pEdit = nullptr;
  }
  m_font.DeleteObject();
  // The control owns the cached bitmaps; entries for loads that failed are null and are skipped.
  for (auto& entry : m_bitmaps) {
    if (entry.second) ::DeleteObject(entry.second);
  }
  if (m_hWnd) DestroyWindow();
}

HWND COperationCtr::GetEditHwnd() const { return m_pEdit ? m_pEdit->GetSafeHwnd() : nullptr; }

CString COperationCtr::GetText() {
  // While editing, the edit's window text is the value; m_strText is not kept in step with it.
  if (m_pEdit && m_pEdit->GetSafeHwnd()) {
    CString text;
    m_pEdit->GetWindowText(text);
    return text;
  }
  return m_strText;
}

void COperationCtr::SetText(const CString& text) {
  // An unchanged text neither notifies the parent nor repaints.
  if (text == GetText()) return;
  if (m_pEdit && m_pEdit->GetSafeHwnd()) {
    m_pEdit->CenterTextVertically();
    m_pEdit->SetWindowText(text);
    const int end = text.GetLength();
    // Puts the caret at the end so that further typing appends.
    m_pEdit->SetSel(end, end);
  } else {
    m_strText = text;
  }
  NotifyParent(text);
  Invalidate(FALSE);
}

// Sent on the UI thread, so the parent runs inside this call and the text it is pointed at is still
// here when it reads it.
void COperationCtr::NotifyParent(const CString& text) {
  HWND parent = ::GetParent(m_hWnd);
  if (!parent) return;
  CString copy = text;
  DWORD_PTR result = 0;
  ::SendMessageTimeoutA(parent, WM_SPIN_VALUE_CHANGED, static_cast<WPARAM>(GetDlgCtrlID()),
                        reinterpret_cast<LPARAM>(&copy), SMTO_NORMAL, 0, &result);
}

void COperationCtr::SetReadOnly(BOOL readOnly) {
  // Normalises BOOL so that any non-zero value compares equal to true.
  const bool value = readOnly != FALSE;
  if (value == m_model.m_bReadOnly) return;
  m_model.m_bReadOnly = value;
  // Read-only removes WS_TABSTOP so Tab passes the field by; editable adds it back.
  if (m_hWnd) ModifyStyle(value ? WS_TABSTOP : 0, value ? 0 : WS_TABSTOP);
  // On becoming read-only, the edit's text is moved into m_strText before the edit goes, so
  // OnPaint keeps showing the same value.
  if (value && m_pEdit) {
    CString text;
    if (m_pEdit->GetSafeHwnd()) m_pEdit->GetWindowText(text);
    if (m_pEdit->GetSafeHwnd()) m_pEdit->DestroyWindow();
    delete m_pEdit;
    m_pEdit = nullptr;
    m_strText = text;
  }
  if (m_hWnd) Invalidate(FALSE);
}

void COperationCtr::SetEditBackColor(COLORREF colour) {
  m_crEditBack = colour;
  if (!m_pEdit) return;
  ::DeleteObject(m_pEdit->m_hbrBack);
  m_pEdit->m_hbrBack = ::CreateSolidBrush(colour);
  m_pEdit->m_crBack = colour;
  m_pEdit->m_crText = m_crText;
  if (m_pEdit->GetSafeHwnd()) m_pEdit->Invalidate();
}

// --- typing -------------------------------------------------------------------------------------

BOOL COperationCtr::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Only EN_CHANGE from this control's own edit (id kEditId) is handled here; everything else goes
  // to CStatic.
  if (!m_pEdit || LOWORD(wParam) != kEditId || HIWORD(wParam) != EN_CHANGE) return CStatic::OnCommand(wParam, lParam);
  const CString text = GetText();
  // A cleared field is neither checked nor reported.
  if (text.IsEmpty()) return TRUE;
  WriteLog(LOG_INFO, "数字框%d输入%s--COperationCtr--%d!\n", GetDlgCtrlID(), text.GetString(), __LINE__);
  const SpinTypedResult typed = CheckTypedSpinText(m_model.m_range, text);
  const bool buttonHeld = m_model.m_bIncPressed || m_model.m_bDecPressed;
  // While a button is held or the field is read-only, typed text is never altered and is only
  // reported; otherwise rejected text loses its last character, so "12a" becomes "12".
  if (!typed.accepted && !m_model.m_bReadOnly && !buttonHeld) {
    // The edit's own change notice for the shortened text checks it again.
    SetText(text.Left(text.GetLength() - 1));
  } else if (typed.clamped && !m_model.m_bReadOnly && !buttonHeld) {
    // Accepted text that the model clamped is replaced with the model's bounded text, which
    // SetText then reports.
    SetText(typed.text);
  } else {
    NotifyParent(text);
  }
  return TRUE;
}

BOOL COperationCtr::PreTranslateMessage(MSG* msg) {
  // Enter, in the field or in its edit, reports the current text again, so the parent can act on a
  // value that has not changed.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && (msg->hwnd == m_hWnd || msg->hwnd == GetEditHwnd())) {
    NotifyParent(GetText());
  }
  return CStatic::PreTranslateMessage(msg);
}

void COperationCtr::BeginEdit() {
  // Clearing first stops OnPaint drawing the static text under the new edit; the parent is told ""
  // here and the old text again once the edit holds it.
  const CString old = GetText();
  SetText(CString());
  auto* edit = new CEditEX;
  // Uses the text rectangle from the last paint, inset on each side: a text area from x 20 to 80
  // gives an edit from 23 to 77.
  RECT rc = m_rcText;
  rc.left += kEditInset;
  rc.top += kEditInset;
  rc.right -= kEditInset;
  rc.bottom -= kEditInset;
  // If the edit cannot be made, the old text goes back into m_strText and is reported again,
  // leaving the field in its static state.
  if (!edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_CENTER, rc, this, kEditId)) {
    delete edit;
    m_strText = old;
    NotifyParent(old);
    return;
  }
  m_pEdit = edit;
  ::DeleteObject(edit->m_hbrBack);
  edit->m_hbrBack = ::CreateSolidBrush(m_crEditBack);
  edit->m_crBack = m_crEditBack;
  ::DeleteObject(edit->m_hbrBackReadOnly);
  edit->m_hbrBackReadOnly = ::CreateSolidBrush(m_crEditBack);
  edit->m_crBackReadOnly = m_crEditBack;
  edit->m_crText = m_crText;
  edit->m_crTextReadOnly = m_crText;
  // Starts from the control's own font and forces the same height and face, so typed text looks
  // like the painted text.
  EnsureFont();
  LOGFONTA logFont{};
  if (m_font.GetSafeHandle()) m_font.GetLogFont(&logFont);
  logFont.lfHeight = kFontHeight;
  std::strncpy(logFont.lfFaceName, kFontFace, sizeof(logFont.lfFaceName) - 1);
  edit->SetFontIndirect(logFont);
  // GetText now reads the empty edit, so a non-empty old text differs and goes into the edit.
  SetText(old);
  // Selects everything so that the first keystroke replaces the value.
  edit->SetSel(0, -1);
  edit->SetFocus();
}

// The keyboard given to the field (Tab landed on it) goes on into its edit with the whole text
// selected, so that typing replaces the value as in any field Tab enters.
void COperationCtr::OnSetFocus(CWnd* oldWnd) {
  if (m_model.m_bReadOnly) {
    CStatic::OnSetFocus(oldWnd);
    return;
  }
  if (!m_pEdit) {
    BeginEdit();
    return;
  }
  // An edit object without a window is left alone.
  if (!m_pEdit->GetSafeHwnd()) return;
  m_pEdit->SetSel(0, -1);
  m_pEdit->SetFocus();
}

// --- mouse --------------------------------------------------------------------------------------

SpinPart COperationCtr::HitTest(CPoint point) const {
  if (PointIn(m_rcInc, point)) return SPIN_PART_INCREMENT;
  if (PointIn(m_rcDec, point)) return SPIN_PART_DECREMENT;
  if (PointIn(m_rcText, point)) return SPIN_PART_TEXT;
  return SPIN_PART_NONE;
}

void COperationCtr::OnLButtonDown(UINT flags, CPoint point) {
  // The model records which part was pressed; Default keeps the static control's own handling.
  m_model.OnButtonDown(HitTest(point));
  Default();
}

void COperationCtr::OnLButtonUp(UINT flags, CPoint point) {
  // When the model's answer to the release is true, the edit opens, but only for an editable field
  // that is not being edited already.
  if (m_model.OnButtonUp(HitTest(point)) && !m_model.m_bReadOnly && !m_pEdit) BeginEdit();
  Default();
}

void COperationCtr::OnMouseMove(UINT flags, CPoint point) {
  if (!m_bTracking) {
    // Tracking is armed once per entry; OnMouseLeave clears m_bTracking so that the next move arms
    // it again.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_HOVER, m_hWnd, HOVER_DEFAULT};
    m_bTracking = ::TrackMouseEvent(&track) != FALSE;
  }
  m_model.OnMouseMove(HitTest(point));
}

void COperationCtr::OnMouseHover(UINT flags, CPoint point) { m_model.OnMouseHover(HitTest(point)); }

void COperationCtr::OnMouseLeave() {
  m_bTracking = false;
  m_model.OnMouseLeave();
}

void COperationCtr::OnTimer(UINT_PTR id) {
  // Only the two repeat timers belong to the model; each tick is followed by a repaint so the new
  // value shows.
  if (id == kSpinIncrementTimer || id == kSpinDecrementTimer) {
    m_model.OnTimer(id);
    Invalidate(FALSE);
    return;
  }
  CStatic::OnTimer(id);
}

// --- painting -----------------------------------------------------------------------------------

void COperationCtr::EnsureFont() {
  // The font is made once, from the parent's WM_GETFONT font when there is one (otherwise a zeroed
  // LOGFONT), with the height and face forced.
  if (m_font.GetSafeHandle()) return;
  LOGFONTA logFont{};
  HWND parent = ::GetParent(m_hWnd);
  HFONT parentFont = parent ? reinterpret_cast<HFONT>(::SendMessageA(parent, WM_GETFONT, 0, 0)) : nullptr;
  if (parentFont) ::GetObjectA(parentFont, sizeof(logFont), &logFont);
  logFont.lfHeight = kFontHeight;
  std::strncpy(logFont.lfFaceName, kFontFace, sizeof(logFont.lfFaceName) - 1);
  m_font.CreateFontIndirect(&logFont);
}

HBITMAP COperationCtr::Bitmap(UINT bitmapId) {
  // Id 0 means that part has no bitmap.
  if (bitmapId == 0) return nullptr;
  auto it = m_bitmaps.find(bitmapId);
  if (it != m_bitmaps.end()) return it->second;
  HBITMAP bitmap = ::LoadBitmapA(nullptr, MAKEINTRESOURCE(bitmapId));
  // A failed load is cached as null too, so a missing resource is not loaded again on every paint.
  m_bitmaps.emplace(bitmapId, bitmap);
  return bitmap;
}

int COperationCtr::FrameWidth(UINT bitmapId, int frames) {
  HBITMAP bitmap = Bitmap(bitmapId);
  if (!bitmap || frames <= 0) return 0;
  BITMAP info{};
  ::GetObjectA(bitmap, sizeof(info), &info);
  // Frames lie side by side, so a bitmap 80 px wide with 4 frames gives 20 px per frame.
  return info.bmWidth / frames;
}

bool COperationCtr::DrawFrame(CDC& dc, UINT bitmapId, int frames, int frame, const RECT& rc) {
  HBITMAP bitmap = Bitmap(bitmapId);
  if (!bitmap || frames <= 0) return false;
  BITMAP info{};
  ::GetObjectA(bitmap, sizeof(info), &info);
  const int frameWidth = info.bmWidth / frames;
  // A frame index out of range falls back to frame 0.
  if (frame < 0 || frame >= frames) frame = 0;
  HDC memory = ::CreateCompatibleDC(dc.GetSafeHdc());
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::StretchBlt(dc.GetSafeHdc(), rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, memory, frame * frameWidth, 0,
               frameWidth, info.bmHeight, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  return true;
}

void COperationCtr::OnPaint() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  // COLORONCOLOR drops pixels instead of blending them when a frame is stretched into its
  // rectangle.
  dc.SetStretchBltMode(COLORONCOLOR);
  const bool enabled = IsWindowEnabled() != FALSE;
  // The button rectangles start with zero width at the edges, so a part without a bitmap takes no
  // space and cannot be hit.
  m_rcDec = RECT{client.left, client.top, client.left, client.bottom};
  m_rcInc = RECT{client.right, client.top, client.right, client.bottom};
  if (int width = FrameWidth(m_nDecBitmap, m_nDecFrames)) {
    m_rcDec.right = client.left + width;
    DrawFrame(dc, m_nDecBitmap, m_nDecFrames, m_model.DecrementFrame(enabled), m_rcDec);
  }
  if (int width = FrameWidth(m_nIncBitmap, m_nIncFrames)) {
    m_rcInc.left = client.right - width;
    DrawFrame(dc, m_nIncBitmap, m_nIncFrames, m_model.IncrementFrame(enabled), m_rcInc);
  }
  // The text area spans the gap between the buttons: a 100 px client with 20 px buttons gives 20
  // to 80.
  m_rcText = RECT{m_rcDec.right, client.top, m_rcInc.left, client.bottom};
  DrawFrame(dc, m_nTextBitmap, m_nTextFrames, m_model.TextFrame(), m_rcText);
  // Static text is drawn only when there is no edit, and is centred in the whole client area
  // rather than in the text rectangle.
  if (!m_pEdit && !m_strText.IsEmpty()) {
    EnsureFont();
    CFont* oldFont = dc.SelectObject(&m_font);
    dc.SetTextColor(m_crText);
    dc.SetBkMode(TRANSPARENT);
    RECT rc = client;
    dc.DrawText(m_strText, m_strText.GetLength(), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(oldFont);
  }
}
