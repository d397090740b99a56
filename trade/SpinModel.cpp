/*
 * Steps and checks the value of the order panel's number field, and keeps the state machine of its
 * buttons. SpinStep reads the text in the range's mode, caps it at the maximum, moves it one step,
 * stops it at a bound and formats it; CheckTypedSpinText judges typed text and replaces a value
 * above the maximum. CSpinModel turns presses, releases, repeat-timer ticks and mouse moves into
 * Increment or Decrement on its host's text and into draw states. The callers latch m_bAtMax or
 * m_bAtMin when a step reports a bound, which blocks further steps that way until a step the other
 * way clears the latch.
 */
#include "trade/SpinModel.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "common/Format.h"

namespace {

// atoi in 64 bits: leading blanks, a sign and digits; a value beyond 64 bits saturates.
int64_t ReadInteger(const CString& text) {
  errno = 0;
  // Text that is not a number reads as 0.
  long long value = std::strtoll(text.GetString(), nullptr, 10);
  return static_cast<int64_t>(value);
}

// atof, with what a double cannot count on read as the bounds: an overflow as the maximum, NaN as
// the minimum.
double ReadDecimal(const SpinRange& range, const CString& text) {
  double value = std::atof(text.GetString());
  if (std::isnan(value)) return range.dMin;
  // A negative overflow reads as the minimum.
  if (std::isinf(value)) return value > 0 ? range.dMax : range.dMin;
  return value;
}

}  // namespace

CString FormatSpinValue(const SpinRange& range, int64_t integer, double decimal) {
  CString text;
  if (range.mode == SPIN_INTEGER) {
    text.Format("%lld", static_cast<long long>(integer));
  } else {
    CString format;
    // Builds the format from the digit count; for example, decimals 2 gives "%.2f", so 3.1 shows
    // as "3.10".
    format.Format("%%.%df", range.decimals);
    text.Format(format.GetString(), decimal);
  }
  return text;
}

namespace {

// One step up or down. The bound test is asked without forming a sum that could leave 64 bits.
SpinStepResult SpinStep(const SpinRange& range, const CString& text, bool up) {
  SpinStepResult result;
  // Stepping down from an empty text makes no step, and stepped stays false.
  if (text.IsEmpty() && !up) return result;
  if (range.mode == SPIN_INTEGER) {
    // An empty text starts from nMin and is then stepped. For example, with nMin 0 and nStep 100,
    // an empty field steps up to "100", not to the minimum.
    int64_t value = text.IsEmpty() ? range.nMin : ReadInteger(text);
    // Only the maximum is applied here. A value below nMin steps up by nStep; a step down from
    // there lands on nMin, because the bound test already holds.
    if (value > range.nMax) value = range.nMax;
    // For example, with nMax 2147483647, nStep 100 and value 2147483600, the test 2147483600 >=
    // 2147483547 holds, so the value becomes nMax. A value exactly one step short also counts as
    // reaching the bound.
    const bool reached = range.nStep >= 0 && (up ? value >= range.nMax - range.nStep : value <= range.nMin + range.nStep);
    if (reached) {
      value = up ? range.nMax : range.nMin;
    } else {
      value += up ? range.nStep : -range.nStep;
    }
    // atBound means the value now equals the bound; the callers turn it into the latch.
    result.atBound = reached;
    result.stepped = true;
    result.text = FormatSpinValue(range, value, 0.0);
  } else if (range.mode == SPIN_DECIMAL) {
    double value = text.IsEmpty() ? range.dMin : ReadDecimal(range, text);
    if (value > range.dMax) value = range.dMax;
    // Decimal mode steps first and then clamps. For example, with dMax 10 and dStep 0.01, 9.995
    // becomes 10.005, which fails value < dMax and is set to 10.
    value += up ? range.dStep : -range.dStep;
    // The negated tests also count a value equal to the bound as reached.
    const bool reached = up ? !(value < range.dMax) : !(value > range.dMin);
    if (reached) value = up ? range.dMax : range.dMin;
    result.atBound = reached;
    result.stepped = true;
    result.text = FormatSpinValue(range, 0, value);
  }
  // Any other mode returns stepped false, so the callers change nothing.
  return result;
}

}  // namespace

SpinStepResult SpinStepUp(const SpinRange& range, const CString& text) { return SpinStep(range, text, true); }

SpinStepResult SpinStepDown(const SpinRange& range, const CString& text) { return SpinStep(range, text, false); }

SpinTypedResult CheckTypedSpinText(const SpinRange& range, const CString& text) {
  SpinTypedResult result;
  // An empty text is accepted as it is, with no clamp.
  if (text.IsEmpty()) return result;
  if (range.mode == SPIN_INTEGER) {
    // Clamping happens only when IsIntegerText accepts the text and its value exceeds nMax. The
    // text shown is then nMax itself, for example "2147483647".
    result.accepted = IsIntegerText(text.GetString());
    if (result.accepted && ReadInteger(text) > range.nMax) {
      result.clamped = true;
      result.text = FormatSpinValue(range, range.nMax, 0.0);
    }
  } else if (range.mode == SPIN_DECIMAL) {
    // The digit count goes to IsValidNumberInput, which judges the text.
    result.accepted = IsValidNumberInput(text.GetString(), range.decimals);
    if (result.accepted && ReadDecimal(range, text) > range.dMax) {
      result.clamped = true;
      result.text = FormatSpinValue(range, 0, range.dMax);
    }
  }
  // In any other mode, every text is accepted.
  return result;
}

// --- the field's state machine ------------------------------------------------------------------

bool CSpinModel::Increment() {
  // At the maximum already, this answers true and leaves the text alone.
  if (m_bAtMax) return true;
  // A step up leaves the minimum, so the decrement button is enabled again.
  m_bAtMin = false;
  SpinStepResult step = SpinStepUp(m_range, m_host.GetSpinText());
  // If no step was made (an unknown mode), the text and the return value stay unchanged.
  if (!step.stepped) return false;
  m_host.SetSpinText(step.text);
  // The caller sets m_bAtMax from this result.
  return step.atBound;
}

bool CSpinModel::Decrement() {
  if (m_bAtMin) return true;
  const CString text = m_host.GetSpinText();
  // An empty text returns false before m_bAtMax is cleared, so that latch stays.
  if (text.IsEmpty()) return false;
  m_bAtMax = false;
  SpinStepResult step = SpinStepDown(m_range, text);
  if (!step.stepped) return false;
  m_host.SetSpinText(step.text);
  return step.atBound;
}

void CSpinModel::OnButtonDown(SpinPart part) {
  if (part == SPIN_PART_INCREMENT) {
    m_nIncState = SPIN_PRESSED;
    m_bIncPressed = true;
    // The repeat timer starts only with auto-repeat; otherwise the step happens on release.
    if (m_bAutoRepeat) m_host.StartRepeatTimer(kSpinIncrementTimer, kSpinRepeatMs);
  } else if (part == SPIN_PART_DECREMENT) {
    m_nDecState = SPIN_PRESSED;
    m_bDecPressed = true;
    if (m_bAutoRepeat) m_host.StartRepeatTimer(kSpinDecrementTimer, kSpinRepeatMs);
  } else if (part == SPIN_PART_TEXT) {
    // Pressing the text area only sets a flag; its draw state changes on release.
    m_bTextPressed = true;
  }
  m_host.Repaint();
}

// A button that has stepped by its timer already does not step again on release: the timer cleared
// its pressed flag. A short click steps once, here.
bool CSpinModel::OnButtonUp(SpinPart part) {
  // A release anywhere kills both repeat timers.
  if (m_bAutoRepeat) KillRepeatTimers();
  // The field steps only when the button is still flagged as pressed and the mouse is released
  // over it. A press released elsewhere steps nothing and leaves the button in its normal state.
  if (m_bIncPressed && part == SPIN_PART_INCREMENT) {
    if (Increment()) {
      m_bAtMax = true;
    } else {
      // Otherwise the button is drawn hovered, since the mouse is over it.
      m_nIncState = SPIN_HOVER;
    }
  } else {
    m_nIncState = SPIN_NORMAL;
  }
  m_bIncPressed = false;
  if (m_bDecPressed && part == SPIN_PART_DECREMENT) {
    if (Decrement()) {
      m_bAtMin = true;
    } else {
      m_nDecState = SPIN_HOVER;
    }
  } else {
    m_nDecState = SPIN_NORMAL;
  }
  m_bDecPressed = false;
  bool textClicked = false;
  // A text click counts only when the press and the release are both on the text area.
  if (m_bTextPressed && part == SPIN_PART_TEXT) {
    m_nTextState = SPIN_HOVER;
    textClicked = true;
  }
  m_bTextPressed = false;
  m_host.Repaint();
  return textClicked;
}

void CSpinModel::OnTimer(UINT_PTR id) {
  // Each tick steps once and clears the pressed flag, so the release makes no extra step. Ticks
  // keep stepping until a release, a mouse leave or a move off the button kills the timer.
  if (id == kSpinIncrementTimer) {
    if (Increment()) {
      m_bAtMax = true;
    } else {
      m_nIncState = SPIN_HOVER;
    }
    m_bIncPressed = false;
  } else if (id == kSpinDecrementTimer) {
    if (Decrement()) {
      m_bAtMin = true;
    } else {
      m_nDecState = SPIN_HOVER;
    }
    m_bDecPressed = false;
  }
}

void CSpinModel::OnMouseMove(SpinPart part) {
  if (m_bAutoRepeat) {
    // Moving off a button kills only that button's timer. Its pressed flag stays, so a release
    // back over it still steps.
    if (m_lastMovePart == SPIN_PART_INCREMENT && part != SPIN_PART_INCREMENT) m_host.KillRepeatTimer(kSpinIncrementTimer);
    if (m_lastMovePart == SPIN_PART_DECREMENT && part != SPIN_PART_DECREMENT) m_host.KillRepeatTimer(kSpinDecrementTimer);
  }
  m_lastMovePart = part;
  // The hover states are then updated for the part now under the mouse.
  OnMouseHover(part);
}

void CSpinModel::OnMouseHover(SpinPart part) {
  m_nIncState = part == SPIN_PART_INCREMENT ? SPIN_HOVER : SPIN_NORMAL;
  m_nDecState = part == SPIN_PART_DECREMENT ? SPIN_HOVER : SPIN_NORMAL;
  // The text area is set hovered here but is cleared only by OnMouseLeave.
  if (part == SPIN_PART_TEXT) m_nTextState = SPIN_HOVER;
  m_host.Repaint();
}

void CSpinModel::OnMouseLeave() {
  // Forgetting the part keeps the next move from killing a timer for a part left earlier.
  m_lastMovePart = SPIN_PART_NONE;
  m_nIncState = SPIN_NORMAL;
  m_nDecState = SPIN_NORMAL;
  m_nTextState = SPIN_NORMAL;
  if (m_bAutoRepeat) KillRepeatTimers();
  m_host.Repaint();
}

int CSpinModel::DecrementFrame(bool enabled) const {
  // A disabled window or a latched minimum shows the disabled frame, for example after a step down
  // has reached nMin.
  return (!enabled || m_bAtMin) ? SPIN_DISABLED : m_nDecState;
}

int CSpinModel::IncrementFrame(bool enabled) const {
  // Likewise for the maximum.
  return (!enabled || m_bAtMax) ? SPIN_DISABLED : m_nIncState;
}

void CSpinModel::KillRepeatTimers() {
  // Both timers are killed, whichever one is running.
  m_host.KillRepeatTimer(kSpinIncrementTimer);
  m_host.KillRepeatTimer(kSpinDecrementTimer);
}
