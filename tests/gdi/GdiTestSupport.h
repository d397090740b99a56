#pragma once
// A memory DC with its own bitmap, and pixel checks for the drawing tests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/gdi/AfxDC.h"

class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height, COLORREF background = RGB(0, 0, 0)) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, background);
  }
  ~MemoryCanvas() { dc.SelectObject(old); }

  COLORREF At(int x, int y) { return dc.GetPixel(x, y); }

  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
};

inline std::string Hex(COLORREF c) {
  char buffer[16];
  snprintf(buffer, sizeof buffer, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return buffer;
}

#define EXPECT_PIXEL(canvas, x, y, color) \
  EXPECT_EQ(Hex((canvas).At(x, y)), Hex(color)) << "at (" << (x) << ", " << (y) << ")"

struct ExpectedPixel {
  int x, y;
  COLORREF color;
};

// Checks a table of pixels; a failure names the pixel's place.
inline void ExpectPixels(MemoryCanvas& canvas, std::initializer_list<ExpectedPixel> pixels) {
  for (const ExpectedPixel& p : pixels) EXPECT_PIXEL(canvas, p.x, p.y, p.color);
}
