/*
 * Copying onto itself returns early. Reset leaves every field as a new line has it, apart from the
 * number of values, and neither method touches m_rightBox.
 */
#include "formula/ArrayBE.h"

void ARRAY_BE::CopyFrom(const ARRAY_BE& other) {
  if (this == &other) return;
  m_color = other.m_color;
  m_values = other.m_values;
  m_nFirst = other.m_nFirst;
  m_nEnd = other.m_nEnd;
  m_nStyle = other.m_nStyle;
  m_nThick = other.m_nThick;
  m_nAttr2 = other.m_nAttr2;
  m_strText = other.m_strText;
  m_loose = other.m_loose;
}

void ARRAY_BE::Reset(int nBars) {
  m_color = 0;
  // A negative bar count gives no values.
  m_values.assign(nBars > 0 ? static_cast<size_t>(nBars) : 0, 0.0f);
  m_nFirst = 0;
  m_nEnd = 0;
  m_nStyle = kStyleLine;
  m_nThick = 1;
  m_nAttr2 = 0;
  m_strText.Empty();
  m_loose.clear();
}
