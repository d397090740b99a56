#include <vector>

#include "tests/gdi/GdiTestSupport.h"

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);

TEST(GdiLines, OnePixelLineCoversItsStartButNotItsEndPoint) {
  MemoryCanvas canvas(40, 40);
  CPen pen(PS_SOLID, 1, kRed);
  CPen* old = canvas.dc.SelectObject(&pen);
  canvas.dc.MoveTo(5, 10);
  canvas.dc.LineTo(30, 10);
  canvas.dc.MoveTo(20, 15);
  canvas.dc.LineTo(20, 35);
  canvas.dc.SelectObject(old);
  EXPECT_PIXEL(canvas, 5, 10, kRed);
  EXPECT_PIXEL(canvas, 29, 10, kRed);
  EXPECT_PIXEL(canvas, 30, 10, kBlack);
  EXPECT_PIXEL(canvas, 4, 10, kBlack);
  EXPECT_PIXEL(canvas, 5, 9, kBlack);
  EXPECT_PIXEL(canvas, 5, 11, kBlack);
  EXPECT_PIXEL(canvas, 20, 15, kRed);
  EXPECT_PIXEL(canvas, 20, 34, kRed);
  EXPECT_PIXEL(canvas, 20, 35, kBlack);
}

TEST(GdiLines, RectangleOutlineAndInterior) {
  MemoryCanvas canvas(40, 40);
  CPen pen(PS_SOLID, 1, kRed);
  CBrush brush(kBlue);
  canvas.dc.SelectObject(&pen);
  canvas.dc.SelectObject(&brush);
  canvas.dc.Rectangle(5, 5, 15, 15);
  canvas.dc.SelectStockObject(BLACK_PEN);
  canvas.dc.SelectStockObject(NULL_BRUSH);
  EXPECT_PIXEL(canvas, 5, 5, kRed);
  EXPECT_PIXEL(canvas, 14, 14, kRed);
  EXPECT_PIXEL(canvas, 14, 5, kRed);
  EXPECT_PIXEL(canvas, 15, 15, kBlack);
  EXPECT_PIXEL(canvas, 15, 10, kBlack);
  EXPECT_PIXEL(canvas, 10, 10, kBlue);
  EXPECT_PIXEL(canvas, 6, 6, kBlue);
  EXPECT_PIXEL(canvas, 13, 13, kBlue);
}

}  // namespace
