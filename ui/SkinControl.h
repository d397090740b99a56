#pragma once
// ISkinControl: the skin colours and font that a painted window may read. Constructing one makes sure
// the skin manager exists.
#include "platform/gdi/GdiTypes.h"

class ISkinControl {
 public:
  ISkinControl();
  virtual ~ISkinControl();

  int m_nReserved1 = 0;
  int m_nReserved2 = 0;
  DWORD m_dwReserved3 = 0;
  HFONT m_hFont = nullptr;  // the skin manager's default font
  COLORREF m_crColors[7] = {0x808080, 0, 0xFFFFFF, 0x808080, 0x808080, 0xFFFFFF, 0};
};
