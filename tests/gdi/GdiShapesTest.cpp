// Lines, shapes, fills, clipping, saved states, object lifetimes and bitmap copies on memory DCs.
#include <vector>

#include "tests/gdi/GdiTestSupport.h"

namespace {

// kBlack is also the background MemoryCanvas fills by default, so any pixel a test leaves
// untouched reads as kBlack.
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 255, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);

// The run of pen-coloured pixels along row y from x0 to x1, as a string of '#' and '.'.
std::string Row(MemoryCanvas& canvas, int y, int x0, int x1, COLORREF color) {
  // The result has one character per pixel for x0 up to but not including x1, so Row(canvas, 10,
  // 3, 32, c) is 29 characters, the first for x = 3.
  std::string out;
  for (int x = x0; x < x1; ++x) out += canvas.At(x, y) == color ? '#' : '.';
  return out;
}

TEST(GdiLines, OnePixelLineCoversItsStartButNotItsEndPoint) {
  MemoryCanvas canvas(40, 40);
  CPen pen(PS_SOLID, 1, kRed);
  CPen* old = canvas.dc.SelectObject(&pen);
  canvas.dc.MoveTo(5, 10);
  canvas.dc.LineTo(30, 10);
  canvas.dc.MoveTo(20, 15);
  canvas.dc.LineTo(20, 35);
  canvas.dc.SelectObject(old);
  // Of the 29 characters for x 3..31, x 3 and 4 are blank, 25 marks cover x 5..29, and x 30 stays
  // blank because LineTo stops short of its end point.
  EXPECT_EQ(Row(canvas, 10, 3, 32, kRed), "..#########################..");
  // The vertical line from y 15 to 35 paints 15..34 only, and the rows just above and below the
  // horizontal line stay black, so a width-1 pen is one pixel thick.
  ExpectPixels(canvas, {{5, 9, kBlack}, {5, 11, kBlack}, {20, 15, kRed}, {20, 34, kRed}, {20, 35, kBlack}});
  // The current position moves to the LineTo end point even though that pixel is not painted.
  EXPECT_EQ(canvas.dc.GetCurrentPosition(), CPoint(20, 35));
}

TEST(GdiLines, PenStylesDrawTheirDashPatterns) {
  struct Case {
    int style;
    const char* pattern;  // the first 30 pixels from x = 0
  } cases[] = {
      {PS_SOLID, "##############################"},
      {PS_DOT, "###...###...###...###...###..."},
      {PS_DASH, "##################......######"},
      {PS_NULL, ".............................."},
  };
  // Each case gets a fresh canvas, so one style's pixels can't leak into the next pattern.
  for (const Case& c : cases) {
    MemoryCanvas canvas(40, 10);
    CPen pen(c.style, 1, kGreen);
    canvas.dc.SelectObject(&pen);
    canvas.dc.MoveTo(0, 5);
    canvas.dc.LineTo(40, 5);
    // Selecting a stock pen deselects the local CPen before it is destroyed at the end of the
    // iteration.
    canvas.dc.SelectStockObject(BLACK_PEN);
    EXPECT_EQ(Row(canvas, 5, 0, 30, kGreen), c.pattern) << "style " << c.style;
  }
}

TEST(GdiLines, DottedGapsTakeTheBackgroundColourOnlyWhenOpaque) {
  struct Case {
    int mode;
    bool colourWhileTransparent;  // the colour set before the DC turns opaque
    COLORREF gap;
  } cases[] = {{OPAQUE, false, kBlue}, {TRANSPARENT, false, kBlack}, {OPAQUE, true, kBlue}};
  for (const Case& c : cases) {
    MemoryCanvas canvas(20, 10);
    CPen pen(PS_DOT, 1, kGreen);
    canvas.dc.SelectObject(&pen);
    // In the third case the colour is set while the mode is TRANSPARENT and only then switched to
    // OPAQUE, so a blue gap shows the colour survives the mode change.
    if (c.colourWhileTransparent) canvas.dc.SetBkMode(TRANSPARENT);
    canvas.dc.SetBkColor(kBlue);
    canvas.dc.SetBkMode(c.mode);
    canvas.dc.MoveTo(0, 5);
    canvas.dc.LineTo(20, 5);
    canvas.dc.SelectStockObject(BLACK_PEN);
    // Per the PS_DOT pattern above, x 1 lies in the first three-pixel dot and x 4 in the first
    // gap; a transparent gap keeps the kBlack background.
    EXPECT_PIXEL(canvas, 1, 5, kGreen);
    EXPECT_PIXEL(canvas, 4, 5, c.gap) << "mode " << c.mode << (c.colourWhileTransparent ? ", colour set first" : "");
  }
}

TEST(GdiLines, WidePensCoverTheirWidthAndDrawDottedStylesSolid) {
  MemoryCanvas canvas(40, 20);
  CPen pen(PS_DOT, 3, kRed);
  canvas.dc.SelectObject(&pen);
  canvas.dc.MoveTo(5, 10);
  canvas.dc.LineTo(35, 10);
  canvas.dc.SelectStockObject(BLACK_PEN);
  // A 3-wide pen centred on y 10 covers rows 9..11; sampling x 10..29 stays clear of the line's
  // ends, and all marks there show the dots are drawn solid.
  for (int y : {9, 10, 11}) EXPECT_EQ(Row(canvas, y, 10, 30, kRed), std::string(20, '#')) << "row " << y;
  EXPECT_PIXEL(canvas, 20, 7, kBlack);
  EXPECT_PIXEL(canvas, 20, 13, kBlack);
}

TEST(GdiLines, PolylineJoinsItsPoints) {
  MemoryCanvas canvas(40, 40);
  CPen pen(PS_SOLID, 1, kWhite);
  canvas.dc.SelectObject(&pen);
  const POINT points[] = {{5, 5}, {30, 5}, {30, 30}};
  // The three points give two segments, (5,5)-(30,5) and (30,5)-(30,30); the call with a single
  // point is expected to fail and draw nothing.
  EXPECT_TRUE(canvas.dc.Polyline(points, 3));
  EXPECT_FALSE(canvas.dc.Polyline(points, 1));
  canvas.dc.SelectStockObject(BLACK_PEN);
  // (30,30) is the final end point and is not painted, and (15,15) lies off both segments.
  ExpectPixels(canvas, {{5, 5, kWhite}, {29, 5, kWhite}, {30, 15, kWhite}, {30, 30, kBlack}, {15, 15, kBlack}});
}

TEST(GdiShapes, RectangleOutlineAndInterior) {
  MemoryCanvas canvas(40, 40);
  CPen pen(PS_SOLID, 1, kRed);
  CBrush brush(kBlue);
  canvas.dc.SelectObject(&pen);
  canvas.dc.SelectObject(&brush);
  // The outline covers x and y 5..14 because the right and bottom edges are exclusive, and the
  // brush fills only the inside, 6..13.
  canvas.dc.Rectangle(5, 5, 15, 15);
  canvas.dc.SelectStockObject(NULL_BRUSH);
  canvas.dc.Rectangle(20, 20, 30, 30);
  // Restoring stock objects deselects the local pen and brush before they go out of scope.
  canvas.dc.SelectStockObject(BLACK_PEN);
  canvas.dc.SelectStockObject(WHITE_BRUSH);
  // Row x 4..15: x 4 and 15 lie outside, x 5..14 are the red top edge.
  EXPECT_EQ(Row(canvas, 5, 4, 16, kRed), ".##########.");
  EXPECT_EQ(Row(canvas, 10, 4, 16, kRed), ".#........#.");
  EXPECT_EQ(Row(canvas, 10, 4, 16, kBlue), "..########..");
  EXPECT_PIXEL(canvas, 14, 14, kRed);
  EXPECT_PIXEL(canvas, 15, 15, kBlack);
  // Null brush: outline only.
  EXPECT_PIXEL(canvas, 20, 25, kRed);
  EXPECT_PIXEL(canvas, 25, 25, kBlack);
}

TEST(GdiShapes, FillsCoverExactlyTheirRectangle) {
  MemoryCanvas canvas(40, 40);
  // The arguments are left, top, width and height, so the fill covers x 10..14 and y 10..12.
  canvas.dc.FillSolidRect(10, 10, 5, 3, kGreen);
  EXPECT_EQ(Row(canvas, 10, 8, 17, kGreen), "..#####..");
  EXPECT_PIXEL(canvas, 12, 12, kGreen);
  EXPECT_PIXEL(canvas, 12, 13, kBlack);
  EXPECT_EQ(canvas.dc.GetBkColor(), kGreen);  // as MFC leaves it

  CBrush brush(kBlue);
  const CRect area(20, 20, 25, 22);
  canvas.dc.FillRect(&area, &brush);
  // FillRect leaves the rectangle's right and bottom edges unpainted: x 20..24 and y 20..21, so
  // (22,22) stays black.
  EXPECT_EQ(Row(canvas, 21, 19, 26, kBlue), ".#####.");
  EXPECT_PIXEL(canvas, 22, 22, kBlack);

  // FillSolidRect above left the background colour at kGreen, so the opaque fill needs its own
  // colour set first.
  canvas.dc.SetBkColor(kRed);
  const CRect opaque(30, 30, 33, 33);
  // With ETO_OPAQUE and an empty string, only the rectangle 30..32 is filled with the background
  // colour.
  canvas.dc.ExtTextOut(0, 0, ETO_OPAQUE, &opaque, "", 0, nullptr);
  ExpectPixels(canvas, {{30, 30, kRed}, {32, 32, kRed}, {33, 33, kBlack}});
}

TEST(GdiShapes, Draw3dRectPaintsTopLeftAndBottomRightEdges) {
  MemoryCanvas canvas(40, 40);
  const CRect frame(5, 5, 25, 20);
  // The first colour paints the top and left edges, the second the right edge at x 24 and the
  // bottom at y 19, one pixel inside the exclusive bounds.
  canvas.dc.Draw3dRect(&frame, kWhite, kRed);
  ExpectPixels(canvas, {
      {5, 5, kWhite}, {15, 5, kWhite}, {5, 12, kWhite}, {24, 12, kRed}, {15, 19, kRed}, {24, 19, kRed},
      {15, 12, kBlack}, {25, 12, kBlack},
  });
}

TEST(GdiShapes, PolygonAndEllipseFillTheirInside) {
  MemoryCanvas canvas(60, 40);
  CBrush brush(kGreen);
  // NULL_PEN leaves only the brush fill, so every painted pixel comes from a shape's inside.
  canvas.dc.SelectStockObject(NULL_PEN);
  canvas.dc.SelectObject(&brush);
  const POINT triangle[] = {{0, 0}, {20, 0}, {0, 20}};
  canvas.dc.Polygon(triangle, 3);
  canvas.dc.Ellipse(30, 0, 50, 20);
  canvas.dc.SelectStockObject(WHITE_BRUSH);
  // (18,18) lies beyond the triangle's hypotenuse, since 18 + 18 exceeds 20.
  ExpectPixels(canvas, {
      {3, 3, kGreen}, {18, 18, kBlack}, {40, 10, kGreen},
      {31, 1, kBlack},  // outside the ellipse, inside its box
  });
}

// The chart's candles: a wick, a hollow body outlined in the candle colour, and a line in the
// background colour over the wick inside the body.
TEST(GdiShapes, HollowCandleShowsItsOutlineAndHidesTheWickInside) {
  MemoryCanvas canvas(30, 60);
  CPen pen(PS_SOLID, 1, kRed);
  CPen black(PS_SOLID, 1, kBlack);
  canvas.dc.SelectObject(&pen);
  canvas.dc.SelectStockObject(NULL_BRUSH);
  // With x = 15 the wick is at column 14 from y 5 to 54, and the body spans x 12..17 and y 20..39,
  // its outline on those bounds.
  const int x = 15;
  canvas.dc.MoveTo(x - 1, 5);  // wick from high to low
  canvas.dc.LineTo(x - 1, 55);
  canvas.dc.Rectangle(x - 3, 20, x + 3, 40);  // body from close to open
  canvas.dc.SelectObject(&black);
  // The black line runs y 21..38, inside the body's top and bottom edges, so both edges stay red
  // where the wick crosses them.
  canvas.dc.MoveTo(x - 1, 21);
  canvas.dc.LineTo(x - 1, 39);
  canvas.dc.SelectStockObject(BLACK_PEN);
  ExpectPixels(canvas, {
      {x - 1, 10, kRed},  // wick above the body
      {x - 1, 50, kRed},  // wick below
      {x - 3, 30, kRed},  // left edge
      {x + 2, 30, kRed},  // right edge
      {x - 1, 20, kRed},  // top edge
      {x - 1, 30, kBlack},  // the wick is hidden inside
      {x + 1, 30, kBlack},  // hollow
  });
}

TEST(GdiClip, IntersectClipRectLimitsDrawingUntilRestored) {
  MemoryCanvas canvas(40, 40);
  // The returned level lets RestoreDC return to exactly this state, including the clip it had.
  const int saved = canvas.dc.SaveDC();
  EXPECT_EQ(canvas.dc.IntersectClipRect(10, 10, 20, 20), SIMPLEREGION);
  CRect box;
  EXPECT_EQ(canvas.dc.GetClipBox(&box), SIMPLEREGION);
  EXPECT_EQ(box, CRect(10, 10, 20, 20));
  // The full-canvas fill lands only inside the clip, x and y 10..19.
  canvas.dc.FillSolidRect(0, 0, 40, 40, kGreen);
  ExpectPixels(canvas, {{5, 5, kBlack}, {10, 10, kGreen}, {19, 19, kGreen}, {20, 20, kBlack}});
  // Restoring drops the clip rectangle, so the fill at the corner below now shows.
  EXPECT_TRUE(canvas.dc.RestoreDC(saved));
  canvas.dc.FillSolidRect(0, 0, 5, 5, kRed);
  EXPECT_PIXEL(canvas, 2, 2, kRed);
  EXPECT_FALSE(canvas.dc.RestoreDC(-1));  // nothing saved any more
}

TEST(GdiClip, SelectClipRgnTakesARoundedRegion) {
  MemoryCanvas canvas(40, 40);
  CRgn region;
  // The region is one pixel larger than the canvas, so its rounded corners fall just outside the
  // drawing area.
  ASSERT_TRUE(region.CreateRoundRectRgn(0, 0, 41, 41, 20, 20));
  EXPECT_TRUE(region.PtInRegion(20, 20));
  EXPECT_FALSE(region.PtInRegion(0, 0));
  canvas.dc.SelectClipRgn(&region);
  canvas.dc.FillSolidRect(0, 0, 40, 40, kWhite);
  // A null region removes the clip so later drawing is not limited.
  canvas.dc.SelectClipRgn(nullptr);
  ExpectPixels(canvas, {
      {20, 20, kWhite},
      {0, 0, kBlack},  // the corner is cut off
      {20, 0, kWhite},
  });
}

TEST(GdiState, SaveDCKeepsPenColoursAndViewport) {
  MemoryCanvas canvas(40, 40);
  CPen red(PS_SOLID, 1, kRed);
  CPen green(PS_SOLID, 1, kGreen);
  canvas.dc.SelectObject(&red);
  canvas.dc.SetTextColor(kBlue);
  // The saved state holds the red pen, blue text colour and origin (0,0).
  canvas.dc.SaveDC();
  canvas.dc.SelectObject(&green);
  canvas.dc.SetTextColor(kWhite);
  canvas.dc.SetViewportOrg(10, 10);
  canvas.dc.MoveTo(0, 0);
  canvas.dc.LineTo(5, 0);
  canvas.dc.RestoreDC(-1);
  EXPECT_EQ(canvas.dc.GetTextColor(), kBlue);
  EXPECT_EQ(canvas.dc.GetViewportOrg(), CPoint(0, 0));
  canvas.dc.MoveTo(0, 0);
  canvas.dc.LineTo(5, 0);
  canvas.dc.SelectStockObject(BLACK_PEN);
  // The green line ran logical x 0..4 at y 0, which the viewport origin moved to device x 10..14
  // on row 10.
  EXPECT_PIXEL(canvas, 12, 10, kGreen);  // drawn at the moved origin
  EXPECT_PIXEL(canvas, 2, 0, kRed);      // drawn with the restored pen
}

TEST(GdiObjects, DeletingASelectedPenWaitsUntilItIsDeselected) {
  MemoryCanvas canvas(20, 20);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  // Raw handles are used so the pen's lifetime depends only on DeleteObject and SelectObject, not
  // on a wrapper's destructor.
  HGDIOBJ old = SelectObject(canvas.dc, pen);
  // Deleting a selected pen reports success, yet the DC keeps using the pen, as the next line
  // shows.
  EXPECT_TRUE(DeleteObject(pen));
  MoveToEx(canvas.dc, 0, 5, nullptr);
  LineTo(canvas.dc, 10, 5);  // still drawn with the pen the DC holds
  EXPECT_PIXEL(canvas, 3, 5, kRed);
  SelectObject(canvas.dc, old);  // the pen is freed here; ASan would report a use after this
  EXPECT_EQ(GetObjectType(GetStockObject(NULL_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects are never freed
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
}

TEST(GdiObjects, GetObjectDescribesPensFontsAndBitmaps) {
  CPen pen(PS_DOT, 1, RGB(1, 2, 3));
  LOGPEN logPen{};
  // GetLogPen returns the number of bytes written, which must be a whole LOGPEN.
  ASSERT_EQ(pen.GetLogPen(&logPen), static_cast<int>(sizeof(LOGPEN)));
  EXPECT_EQ(logPen.lopnStyle, static_cast<UINT>(PS_DOT));
  EXPECT_EQ(logPen.lopnColor, RGB(1, 2, 3));

  CFont font;
  // The size is in tenths of a point, so 90 asks for 9 points.
  ASSERT_TRUE(font.CreatePointFont(90, "Arial"));
  LOGFONTA logFont{};
  font.GetLogFont(&logFont);
  EXPECT_EQ(logFont.lfHeight, -12);  // 9 points at 96 pixels per inch

  MemoryCanvas canvas(33, 17);
  BITMAP bm{};
  ASSERT_GT(canvas.bitmap.GetBitmap(&bm), 0);
  EXPECT_EQ(bm.bmWidth, 33);
  EXPECT_EQ(bm.bmHeight, 17);
  // A null buffer asks only for the size the description needs.
  EXPECT_EQ(GetObjectA(canvas.bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
}

TEST(GdiObjects, BitmapIsSelectedIntoOneDCAtATime) {
  MemoryCanvas canvas(10, 10);
  CDC other;
  other.CreateCompatibleDC(nullptr);
  // The bitmap is still selected into canvas.dc, so selecting it into a second DC fails and
  // returns no previous object.
  EXPECT_EQ(other.SelectObject(&canvas.bitmap), nullptr);
}

TEST(GdiObjects, BadHandlesFailWithoutCrashing) {
  EXPECT_FALSE(LineTo(nullptr, 1, 1));
  EXPECT_FALSE(Rectangle(nullptr, 0, 0, 1, 1));
  EXPECT_EQ(SelectObject(nullptr, GetStockObject(BLACK_PEN)), nullptr);
  EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
  EXPECT_FALSE(DeleteObject(nullptr));
  MemoryCanvas canvas(4, 4);
  const CRect rc(0, 0, 2, 2);
  // A system colour index where a brush goes is no object.
  EXPECT_EQ(FillRect(canvas.dc, &rc, reinterpret_cast<HBRUSH>(static_cast<intptr_t>(24))), 0);
  // Both a negative width and a size too large to allocate yield no bitmap.
  EXPECT_EQ(CreateCompatibleBitmap(canvas.dc, -1, 5), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(canvas.dc, 100000, 100000), nullptr);
  // A memory DC without a bitmap of its own draws nothing and says so.
  CDC bare;
  bare.CreateCompatibleDC(nullptr);
  EXPECT_FALSE(bare.Rectangle(0, 0, 5, 5));
}

TEST(GdiBlit, BitBltCopiesAndStretchBltScales) {
  MemoryCanvas source(20, 20);
  source.dc.FillSolidRect(0, 0, 10, 10, kRed);
  source.dc.FillSolidRect(10, 0, 10, 10, kGreen);
  MemoryCanvas dest(60, 60, kWhite);
  EXPECT_TRUE(dest.dc.BitBlt(5, 5, 20, 10, &source.dc, 0, 0, SRCCOPY));
  // The copy lands at x 5..24 and y 5..14: red source columns 0..9 at 5..14, green at 15..24.
  ExpectPixels(dest, {{5, 5, kRed}, {14, 14, kRed}, {15, 5, kGreen}, {25, 5, kWhite}, {5, 15, kWhite}});

  EXPECT_TRUE(dest.dc.StretchBlt(0, 30, 40, 20, &source.dc, 0, 0, 20, 10, SRCCOPY));
  // Scaling 20x10 to 40x20 doubles each pixel, so red fills x 0..19 and green 20..39 across rows
  // 30..49.
  ExpectPixels(dest, {{0, 30, kRed}, {19, 49, kRed}, {20, 30, kGreen}, {39, 49, kGreen}, {40, 30, kWhite}});

  // Mirrored: a negative destination width swaps left and right.
  EXPECT_TRUE(dest.dc.StretchBlt(60, 0, -20, 10, &source.dc, 0, 0, 20, 10, SRCCOPY));
  EXPECT_PIXEL(dest, 41, 5, kGreen);
  EXPECT_PIXEL(dest, 58, 5, kRed);

  EXPECT_FALSE(dest.dc.BitBlt(0, 0, 5, 5, &source.dc, 0, 0, 0x00EE0086u));  // SRCPAINT is not drawn
  // BLACKNESS uses no source, so a null source DC is accepted.
  EXPECT_TRUE(dest.dc.BitBlt(0, 0, 5, 5, nullptr, 0, 0, BLACKNESS));
  EXPECT_PIXEL(dest, 2, 2, kBlack);
}

TEST(GdiBlit, CopyWithinOneBitmapUsesThePixelsBeforeTheCopy) {
  MemoryCanvas canvas(30, 10);
  canvas.dc.FillSolidRect(0, 0, 10, 10, kRed);
  canvas.dc.FillSolidRect(10, 0, 10, 10, kGreen);
  // The source x 0..19 and destination x 5..24 overlap; copying pixel by pixel from the left would
  // paint x 15 from the already-red x 10, while the expected green at x 15 shows the copy reads
  // the pixels as they were before it.
  EXPECT_TRUE(canvas.dc.BitBlt(5, 0, 20, 10, &canvas.dc, 0, 0, SRCCOPY));
  ExpectPixels(canvas, {{5, 5, kRed}, {14, 5, kRed}, {15, 5, kGreen}, {24, 5, kGreen}});
}

}  // namespace
