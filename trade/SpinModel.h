#pragma once
// What the order panel's number field (COperationCtr) does, without its window: stepping the value
// within its bounds, the states of its two buttons and text area, and the auto-repeat of a held
// button. The window paints from this state and hands it the mouse; the text lives in the window
// (the in-place edit's or its own), reached through SpinHost, and timers are the window's too, so
// tests drive the whole machine with a fake host and a fake timer.
#include <cstdint>

#include "platform/mfc/AfxString.h"

enum SpinMode { SPIN_INTEGER = 0, SPIN_DECIMAL = 2 };

enum SpinPart { SPIN_PART_NONE, SPIN_PART_DECREMENT, SPIN_PART_INCREMENT, SPIN_PART_TEXT };

enum SpinDrawState { SPIN_NORMAL = 0, SPIN_HOVER = 1, SPIN_PRESSED = 2, SPIN_DISABLED = 3 };

// The repeat timers of the two buttons and their period.
constexpr UINT_PTR kSpinIncrementTimer = 66;
constexpr UINT_PTR kSpinDecrementTimer = 67;
constexpr UINT kSpinRepeatMs = 200;

// Bounds and step of the field. Integer mode works in 64 bits, so that the maximum plus a step never
// wraps; decimal mode in doubles, with `decimals` digits in the text.
struct SpinRange {
  int mode = SPIN_INTEGER;  // any other value than the two modes: no stepping, no validation
  int64_t nMin = 0;
  int64_t nMax = 2147483647;
  int64_t nStep = 1;
  double dMin = 0.0;
  double dMax = 0.0;
  double dStep = 0.0;
  int decimals = 2;
};

// One step of the value from `text`. stepped: a new text was made; atBound: the bound was reached
// (the value now equals it).
struct SpinStepResult {
  bool stepped = false;
  bool atBound = false;
  CString text;
};

// Increment: an empty text starts from the minimum. Decrement: an empty text does nothing. A value
// read above the maximum counts as the maximum, and a step never goes past either bound.
SpinStepResult SpinStepUp(const SpinRange& range, const CString& text);
SpinStepResult SpinStepDown(const SpinRange& range, const CString& text);
// The value as the field shows it: "%d" in integer mode, `decimals` digits in decimal mode.
CString FormatSpinValue(const SpinRange& range, int64_t integer, double decimal);

// Text typed into the field. accepted: the text may stand as it is (or, with `clamped`, as the
// maximum); otherwise the last character goes again.
struct SpinTypedResult {
  bool accepted = true;
  bool clamped = false;
  CString text;  // the text to show when clamped
};
SpinTypedResult CheckTypedSpinText(const SpinRange& range, const CString& text);

// The window the model works for: its text, its repeat timers and its repaint.
class SpinHost {
 public:
  virtual ~SpinHost() = default;
  virtual CString GetSpinText() = 0;
  // Shows the text and tells the owner (only when it differs from the text shown).
  virtual void SetSpinText(const CString& text) = 0;
  virtual void StartRepeatTimer(UINT_PTR id, UINT periodMs) = 0;
  virtual void KillRepeatTimer(UINT_PTR id) = 0;
  virtual void Repaint() = 0;
};

class CSpinModel {
 public:
  explicit CSpinModel(SpinHost& host) : m_host(host) {}

  SpinRange m_range;
  bool m_bAutoRepeat = true;
  bool m_bReadOnly = true;
  bool m_bAtMax = false;
  bool m_bAtMin = false;

  // true when the bound was reached (or the field was at it already, then nothing changes).
  bool Increment();
  bool Decrement();

  // Mouse input on a part of the field. OnButtonUp answers true when the text area was clicked (the
  // window then opens its in-place edit, when it may).
  void OnButtonDown(SpinPart part);
  bool OnButtonUp(SpinPart part);
  void OnTimer(UINT_PTR id);
  void OnMouseMove(SpinPart part);
  void OnMouseHover(SpinPart part);
  void OnMouseLeave();

  // Draw states with the bounds and the window's enabled state applied.
  int DecrementFrame(bool enabled) const;
  int IncrementFrame(bool enabled) const;
  int TextFrame() const { return m_bReadOnly ? SPIN_NORMAL : m_nTextState; }

  int m_nIncState = SPIN_NORMAL;
  int m_nDecState = SPIN_NORMAL;
  int m_nTextState = SPIN_NORMAL;
  bool m_bIncPressed = false;
  bool m_bDecPressed = false;
  bool m_bTextPressed = false;

 private:
  void KillRepeatTimers();

  SpinHost& m_host;
  SpinPart m_lastMovePart = SPIN_PART_NONE;
};
