// The GDI+ subset drawn into memory DCs: colours, anti-aliased fills, pies, cardinal curves,
// gradients and alpha blending.
#include <cmath>

#include "platform/gdi/GdiPlus.h"
#include "tests/gdi/GdiTestSupport.h"

namespace {

using namespace Gdiplus;

const COLORREF kBlack = RGB(0, 0, 0);

// True when red, green and blue each differ by at most tolerance.
bool Near(COLORREF a, COLORREF b, int tolerance) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// On failure, prints the actual and expected colours in hex.
#define EXPECT_PIXEL_NEAR(canvas, x, y, color, tolerance)                                                    \
  EXPECT_TRUE(Near((canvas).At(x, y), color, tolerance))                                                     \
      << "at (" << (x) << ", " << (y) << ") " << Hex((canvas).At(x, y)) << " expected " << Hex(color)

TEST(GdiPlusColor, ArgbAndColorrefConversions) {
  struct Case {
    ARGB argb;
    COLORREF colorref;
  } cases[] = {
      {0xFFFF3232, RGB(0xFF, 0x32, 0x32)},  // rise
      {0xFF3FC155, RGB(0x3F, 0xC1, 0x55)},  // fall
      {0xC8FFFFFF, RGB(0xFF, 0xFF, 0xFF)},  // data box white, alpha dropped
      {0x321890FF, RGB(0x18, 0x90, 0xFF)},
      {0x00000000, RGB(0, 0, 0)},
  };
  for (const Case& c : cases) {
    const Color color(c.argb);
    EXPECT_EQ(color.ToCOLORREF(), c.colorref) << std::hex << c.argb;
    // MakeARGB rebuilds the same value from the four parts.
    EXPECT_EQ(Color::MakeARGB(color.GetA(), color.GetR(), color.GetG(), color.GetB()), c.argb);
    Color back;
    back.SetFromCOLORREF(c.colorref);
    // SetFromCOLORREF gives an opaque colour, so alpha becomes 0xFF whatever the original alpha
    // was.
    EXPECT_EQ(back.GetValue(), (c.argb | 0xFF000000u)) << std::hex << c.argb;
  }
  // A colour built from three parts is opaque.
  EXPECT_EQ(Color(0x12, 0x34, 0x56).GetValue(), 0xFF123456u);
  EXPECT_EQ(Color(0x80, 0x12, 0x34, 0x56).GetA(), 0x80);
  // COLORREF 0x00BBGGRR: 0xAD7529 is red 0x29, green 0x75, blue 0xAD.
  EXPECT_EQ(GetRValue(0xAD7529u), 0x29);
  EXPECT_EQ(GetBValue(0xAD7529u), 0xAD);
}

TEST(GdiPlusShapes, RectanglesAndEllipsesFillTheirArea) {
  MemoryCanvas canvas(60, 40);
  {
    Graphics g(canvas.dc);
    ASSERT_EQ(g.GetLastStatus(), Ok);
    SolidBrush red(Color(255, 255, 0, 0));
    // Fills pixels 5 to 14, so the right and bottom edges are exclusive, as the red (14, 14) and
    // the black (15, 15) show.
    EXPECT_EQ(g.FillRectangle(&red, 5, 5, 10, 10), Ok);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    SolidBrush blue(Color(255, 0, 0, 255));
    EXPECT_EQ(g.FillEllipse(&blue, 30, 10, 20, 20), Ok);
    // A null brush gives InvalidParameter.
    EXPECT_EQ(g.FillRectangle(nullptr, 0, 0, 1, 1), InvalidParameter);
  }
  EXPECT_PIXEL(canvas, 5, 5, RGB(255, 0, 0));
  EXPECT_PIXEL(canvas, 14, 14, RGB(255, 0, 0));
  EXPECT_PIXEL(canvas, 15, 15, kBlack);
  EXPECT_PIXEL(canvas, 40, 20, RGB(0, 0, 255));
  // (31, 11) is near the corner of the ellipse's box, outside the circle of radius 10 centred at
  // (40, 20).
  EXPECT_PIXEL(canvas, 31, 11, kBlack);
  // Anti-aliased edge: a blend somewhere on the circle's rim.
  const COLORREF rim = canvas.At(30, 20);
  EXPECT_TRUE(GetBValue(rim) > 0 && GetBValue(rim) < 255) << Hex(rim);
}

TEST(GdiPlusShapes, PieAnglesRunClockwiseFromThePositiveXAxis) {
  MemoryCanvas canvas(100, 100);
  {
    Graphics g(canvas.dc);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    SolidBrush green(Color(255, 0, 255, 0));
    // 0 to 90 degrees: the lower right quarter (y grows downwards).
    EXPECT_EQ(g.FillPie(&green, 10, 10, 80, 80, 0.0f, 90.0f), Ok);
    SolidBrush hole(Color(255, 0, 0, 0));
    // A black disc over the middle turns the quarter into part of a ring.
    g.FillEllipse(&hole, 40, 40, 20, 20);
  }
  EXPECT_PIXEL(canvas, 70, 70, RGB(0, 255, 0));
  EXPECT_PIXEL(canvas, 30, 70, kBlack);
  EXPECT_PIXEL(canvas, 70, 30, kBlack);
  EXPECT_PIXEL(canvas, 30, 30, kBlack);
  EXPECT_PIXEL(canvas, 52, 52, kBlack);  // the ring's hole
}

TEST(GdiPlusShapes, AlphaFillsBlendWithWhatIsBelow) {
  MemoryCanvas canvas(20, 20);
  {
    Graphics g(canvas.dc);
    // White at alpha 0xC8, which is 200, over black blends to about 200 in each channel.
    SolidBrush box(Color(0xC8FFFFFF));
    g.FillRectangle(&box, 0, 0, 10, 20);
  }
  EXPECT_PIXEL_NEAR(canvas, 5, 5, RGB(200, 200, 200), 2);
  EXPECT_PIXEL(canvas, 15, 5, kBlack);
}

TEST(GdiPlusShapes, VerticalGradientRunsFromTopColourToBottomColour) {
  MemoryCanvas canvas(20, 101);
  {
    Graphics g(canvas.dc);
    // The gradient runs from red at y 0 to blue at y 100, so at y 50 the red and blue channels are
    // each about half.
    LinearGradientBrush brush(PointF(10, 0), PointF(10, 100), Color(255, 255, 0, 0), Color(255, 0, 0, 255));
    const Point area[] = {{0, 0}, {20, 0}, {20, 101}, {0, 101}};
    EXPECT_EQ(g.FillPolygon(&brush, area, 4), Ok);
  }
  EXPECT_PIXEL_NEAR(canvas, 10, 0, RGB(255, 0, 0), 4);
  EXPECT_PIXEL_NEAR(canvas, 10, 50, RGB(128, 0, 127), 4);
  EXPECT_PIXEL_NEAR(canvas, 10, 100, RGB(0, 0, 255), 4);
}

TEST(GdiPlusLines, CurvePassesThroughItsPointsAndTensionZeroIsStraight) {
  MemoryCanvas canvas(120, 60);
  const Point points[] = {{10, 50}, {40, 10}, {70, 50}, {100, 10}};
  {
    Graphics g(canvas.dc);
    Pen blue(Color(0xFF1890FF), 1.0f);
    EXPECT_EQ(g.DrawCurve(&blue, points, 4), Ok);
    // A single point does not make a curve.
    EXPECT_EQ(g.DrawCurve(&blue, points, 1), InvalidParameter);
  }
  // The inner points lie on the curve (the end pixels of a flat-capped stroke may stay empty).
  EXPECT_PIXEL(canvas, 40, 10, RGB(0x18, 0x90, 0xFF));
  EXPECT_PIXEL(canvas, 70, 50, RGB(0x18, 0x90, 0xFF));
  // With the default tension the curve bulges beyond the straight chord: the peak at (40, 10)
  // is rounded, so the point halfway along the straight segment is not on the curve.
  EXPECT_PIXEL(canvas, 25, 30, kBlack);

  MemoryCanvas straight(120, 60);
  {
    Graphics g(straight.dc);
    Pen white(Color(0xFFFFFFFF), 1.0f);
    // Tension 0 gives straight segments, so the midpoint (25, 30) of the chord from (10, 50) to
    // (40, 10) is drawn.
    g.DrawCurve(&white, points, 4, 0.0f);
  }
  EXPECT_PIXEL(straight, 25, 30, RGB(255, 255, 255));
}

TEST(GdiPlusLines, LinesHaveTheirWidthAndColour) {
  MemoryCanvas canvas(40, 20);
  {
    Graphics g(canvas.dc);
    Pen pen(Color(255, 255, 255, 0), 3.0f);
    // A 3-pixel pen centred on y 10 covers rows 9 to 11.
    g.DrawLine(&pen, 5, 10, 35, 10);
    const Point zigzag[] = {{5, 2}, {20, 2}, {20, 6}};
    Pen red(Color(255, 255, 0, 0));
    // A polyline along y 2 to (20, 2), then down to (20, 6).
    g.DrawLines(&red, zigzag, 3);
  }
  for (int y : {9, 10, 11}) EXPECT_PIXEL(canvas, 20, y, RGB(255, 255, 0));
  EXPECT_PIXEL(canvas, 20, 13, kBlack);
  EXPECT_PIXEL(canvas, 10, 2, RGB(255, 0, 0));
  EXPECT_PIXEL(canvas, 20, 4, RGB(255, 0, 0));
}

TEST(GdiPlusGraphics, FailsCleanlyWithoutACanvas) {
  CDC bare;
  bare.CreateCompatibleDC(nullptr);
  // A memory DC with no bitmap selected leaves the Graphics in a failed state, and drawing then
  // gives WrongState.
  Graphics g(bare);
  EXPECT_NE(g.GetLastStatus(), Ok);
  SolidBrush brush(Color(255, 1, 2, 3));
  EXPECT_EQ(g.FillRectangle(&brush, 0, 0, 5, 5), WrongState);
  // A null DC gives InvalidParameter.
  Graphics none(static_cast<HDC>(nullptr));
  EXPECT_EQ(none.GetLastStatus(), InvalidParameter);
  ULONG_PTR token = 0;
  GdiplusStartupInput input;
  // Startup and shutdown pair by token.
  EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
  GdiplusShutdown(token);
}

TEST(GdiPlusGraphics, DrawingDoesNotDisturbTheDCsPen) {
  MemoryCanvas canvas(30, 10);
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  canvas.dc.SelectObject(&red);
  {
    Graphics g(canvas.dc);
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    Pen pen(Color(255, 0, 255, 0), 2.0f);
    g.DrawLine(&pen, 0, 2, 30, 2);
  }
  // The DC's red pen is still selected after the Graphics is gone.
  canvas.dc.MoveTo(0, 7);
  canvas.dc.LineTo(30, 7);
  canvas.dc.SelectStockObject(BLACK_PEN);
  EXPECT_PIXEL(canvas, 15, 7, RGB(255, 0, 0));
  EXPECT_PIXEL(canvas, 15, 6, kBlack);  // still a one-pixel, aliased line
}

TEST(GdiPlusImage, UndecodableBytesGiveAStatusNotAnImage) {
  // The first four bytes look like PNG, but no decodable image follows.
  const unsigned char junk[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
  Bitmap bad(junk, sizeof junk);
  EXPECT_EQ(bad.GetLastStatus(), UnknownImageFormat);
  EXPECT_EQ(bad.GetWidth(), 0u);
  Bitmap empty(nullptr, 0);
  EXPECT_EQ(empty.GetLastStatus(), InvalidParameter);
  MemoryCanvas canvas(10, 10);
  Graphics g(canvas.dc);
  // Drawing a bitmap that failed to decode gives InvalidParameter.
  EXPECT_EQ(g.DrawImage(&bad, 0, 0), InvalidParameter);
}

TEST(GdiPlusImage, BitmapDrawnIntoADCKeepsItsPixels) {
  Bitmap image(4, 4);
  ASSERT_EQ(image.GetLastStatus(), Ok);
  {
    // A Graphics draws straight into the bitmap: the left half opaque red, the right half blue at
    // alpha 128.
    Graphics g(&image);
    SolidBrush red(Color(255, 255, 0, 0));
    g.FillRectangle(&red, 0, 0, 2, 4);
    SolidBrush half(Color(128, 0, 0, 255));
    g.FillRectangle(&half, 2, 0, 2, 4);
  }
  Color pixel;
  ASSERT_EQ(image.GetPixel(0, 0, &pixel), Ok);
  EXPECT_EQ(pixel.GetValue(), 0xFFFF0000u);
  // A pixel outside the 4 by 4 bitmap gives InvalidParameter.
  EXPECT_EQ(image.GetPixel(9, 9, &pixel), InvalidParameter);
  // A half-transparent pixel reads back with straight alpha, and survives a round trip.
  ASSERT_EQ(image.GetPixel(3, 0, &pixel), Ok);
  EXPECT_EQ(pixel.GetA(), 128);
  EXPECT_EQ(pixel.GetB(), 255);
  ASSERT_EQ(image.SetPixel(3, 1, pixel), Ok);
  Color again;
  ASSERT_EQ(image.GetPixel(3, 1, &again), Ok);
  EXPECT_EQ(again.GetValue(), pixel.GetValue());

  MemoryCanvas canvas(20, 20, RGB(255, 255, 255));
  {
    Graphics g(canvas.dc);
    // Drawn at (3, 3), the image covers 3 to 6, with the blue half in columns 5 and 6.
    EXPECT_EQ(g.DrawImage(&image, 3, 3), Ok);
    // The source columns 0 and 1 over all four rows, which is the red half, stretch over 10 to 17.
    EXPECT_EQ(g.DrawImage(&image, Rect(10, 10, 8, 8), 0, 0, 2, 4, UnitPixel), Ok);
  }
  EXPECT_PIXEL(canvas, 3, 3, RGB(255, 0, 0));
  EXPECT_PIXEL(canvas, 4, 6, RGB(255, 0, 0));
  EXPECT_PIXEL_NEAR(canvas, 6, 4, RGB(127, 127, 255), 3);  // half-transparent blue over white
  // (7, 7) lies outside the image drawn at (3, 3), so it stays white.
  EXPECT_PIXEL(canvas, 7, 7, RGB(255, 255, 255));
  EXPECT_PIXEL(canvas, 14, 14, RGB(255, 0, 0));  // the red half stretched over the whole rectangle
  EXPECT_PIXEL(canvas, 17, 17, RGB(255, 0, 0));
}

}  // namespace
