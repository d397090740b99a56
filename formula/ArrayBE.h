#pragma once
// ARRAY_BE: one data line of the formula engine. Values are 32-bit floats, one per bar; only
// [m_nFirst, m_nEnd) holds meaningful values. Output lines also carry how the pane draws them.
#include <vector>

#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"

// A point that a drawing function puts at a bar (drawtext).
struct LooseValue {
  int nIndex;
  float fValue;
};

// Holder of a side buffer; no operation of this system fills it, lines only carry it along.
class ARRAY_Right_Box {
 public:
  ARRAY_Right_Box() = default;
  ARRAY_Right_Box(const ARRAY_Right_Box&) = default;
  ARRAY_Right_Box(ARRAY_Right_Box&&) noexcept = default;
  ARRAY_Right_Box& operator=(const ARRAY_Right_Box&) = default;
  ARRAY_Right_Box& operator=(ARRAY_Right_Box&&) noexcept = default;
  virtual ~ARRAY_Right_Box() = default;
  std::vector<char> m_buffer;
};

class ARRAY_BE {
 public:
  // Draw styles the panes know: 0 volume sticks, 6 colour sticks, 9 line, 10 icon, 11 text.
  enum { kStyleVolStick = 0, kStyleColorStick = 6, kStyleLine = 9, kStyleIcon = 10, kStyleText = 11 };

  ARRAY_BE() = default;
  ARRAY_BE(const ARRAY_BE&) = default;
  ARRAY_BE(ARRAY_BE&&) noexcept = default;
  ARRAY_BE& operator=(const ARRAY_BE&) = default;
  ARRAY_BE& operator=(ARRAY_BE&&) noexcept = default;
  virtual ~ARRAY_BE() = default;

  // Valid when 0 <= first <= end <= bar count.
  bool HasValidRange(int nBars) const { return m_nFirst >= 0 && m_nFirst <= m_nEnd && m_nEnd <= nBars; }
  // The part of the range that lies on bars (never outside [0, nBars)).
  int ClampedFirst() const { return m_nFirst < 0 ? 0 : m_nFirst; }
  int ClampedEnd(int nBars) const { return m_nEnd > nBars ? nBars : m_nEnd; }

  // Everything of the other line but its buffer holder: range, style, thickness, second attribute,
  // text, values, points and colour.
  void CopyFrom(const ARRAY_BE& other);
  // Back to a fresh line with nBars zero values.
  void Reset(int nBars);

  COLORREF m_color = 0;
  std::vector<float> m_values;
  int m_nFirst = 0;
  int m_nEnd = 0;
  int m_nStyle = kStyleLine;
  short m_nThick = 1;
  short m_nAttr2 = 0;
  CString m_strText;
  ARRAY_Right_Box m_rightBox;
  std::vector<LooseValue> m_loose;
};
