// The seam to the window layer: a DC over a painter that the window layer owns, regions and bitmap
// pixels in Qt form, and a captured chart saved as a PNG for people to look at.
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/AfxDC.h"
#include "platform/gdi/GdiPlus.h"
#include "platform/qt/QtGdiBridge.h"
#include "platform/win/Encoding.h"
#include "tests/support/TempAppDir.h"

namespace {

QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }

// Program text is GBK; this file is compiled without the GBK literal flag, so convert.
CString Gbk(const char* utf8) { return CString(Utf8ToGbk(utf8)); }

TEST(GdiBridge, PainterDcDrawsIntoTheWindowImageAndGivesThePainterBack) {
  // Makes sure a Qt application exists before QPainter is used.
  KrvEnsureQtApplication();
  QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::blue, 4));
  // The window layer clips drawing to the left 40 columns, so nothing the DC draws may reach x 40
  // or beyond.
  painter.setClipRect(QRect(0, 0, 40, 50));
  // The DC wraps the window layer's painter and image, and KrvDcPainter must hand back the same
  // painter.
  HDC hdc = KrvCreatePainterDC(&painter, &image);
  ASSERT_NE(hdc, nullptr);
  EXPECT_EQ(KrvDcPainter(hdc), &painter);
  CDC dc;
  dc.Attach(hdc);
  dc.FillSolidRect(0, 0, 50, 10, RGB(255, 0, 0));
  CPen green(PS_SOLID, 1, RGB(0, 255, 0));
  dc.SelectObject(&green);
  dc.MoveTo(0, 20);
  dc.LineTo(50, 20);
  // The green pen is deselected before the DC is detached.
  dc.SelectStockObject(BLACK_PEN);
  EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 0, 0));  // read back through the DC
  // Clipping the program selects stays inside the window layer's clip.
  CRgn region;
  region.CreateRectRgn(0, 30, 50, 40);
  // The selected band covers rows 30 to 39, so the full black fill below may only land there, and
  // only left of x 40.
  dc.SelectClipRgn(&region);
  dc.FillSolidRect(0, 0, 50, 50, RGB(0, 0, 0));
  dc.Detach();
  // After the DC is deleted, the painter must keep the pen and clip the window layer gave it.
  KrvDeletePainterDC(hdc);
  EXPECT_EQ(painter.pen().color(), QColor(Qt::blue));
  EXPECT_EQ(painter.pen().width(), 4);
  EXPECT_TRUE(painter.hasClipping());
  // Painting ends before the image pixels are read back.
  painter.end();

  EXPECT_EQ(image.pixel(5, 5), Rgb(255, 0, 0));
  EXPECT_EQ(image.pixel(45, 5), Rgb(255, 255, 255));  // outside the window layer's clip
  // The green one-pixel line drawn at y 20.
  EXPECT_EQ(image.pixel(10, 20), Rgb(0, 255, 0));
  EXPECT_EQ(image.pixel(10, 35), Rgb(0, 0, 0));
  EXPECT_EQ(image.pixel(10, 25), Rgb(255, 255, 255));  // outside the selected clip region
  EXPECT_EQ(image.pixel(45, 35), Rgb(255, 255, 255));
}

TEST(GdiBridge, RegionsAndBitmapsInQtForm) {
  // A region given as 0 to 101 by 0 to 61 comes back with a 100 by 60 bounding box. Its corners
  // are cut off, while the middle of the top edge is inside.
  HRGN round = CreateRoundRectRgn(0, 0, 101, 61, 10, 10);
  const QRegion region = KrvRegionToQt(round);
  EXPECT_EQ(region.boundingRect(), QRect(0, 0, 100, 60));
  EXPECT_FALSE(region.contains(QPoint(0, 0)));
  EXPECT_TRUE(region.contains(QPoint(50, 30)));
  EXPECT_TRUE(region.contains(QPoint(50, 0)));
  DeleteObject(round);
  // A null region converts to an empty one.
  EXPECT_TRUE(KrvRegionToQt(nullptr).isEmpty());

  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(qRgb(10, 20, 30));
  HBITMAP bitmap = KrvBitmapFromImage(picture);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_NE(KrvBitmapImage(bitmap), nullptr);
  EXPECT_EQ(KrvBitmapImage(bitmap)->size(), QSize(3, 2));
  // Selecting the bitmap into a memory DC reads its pixels back as COLORREF values.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(10, 20, 30));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  EXPECT_EQ(KrvBitmapImage(nullptr), nullptr);
}

// Encodes an image as PNG bytes in memory.
std::vector<unsigned char> PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

TEST(GdiBridge, PngBytesDecodeAndDrawCentredWithTransparency) {
  // A 12 by 12 transparent image with an opaque 6 by 6 square at pixels 3 to 8.
  QImage marker(12, 12, QImage::Format_ARGB32);
  marker.fill(Qt::transparent);
  QPainter p(&marker);
  p.fillRect(QRect(3, 3, 6, 6), QColor(255, 200, 0));
  p.end();
  const std::vector<unsigned char> png = PngBytes(marker);
  Gdiplus::Bitmap bitmap(png.data(), png.size());
  ASSERT_EQ(bitmap.GetLastStatus(), Gdiplus::Ok);
  EXPECT_EQ(bitmap.GetWidth(), 12u);
  EXPECT_EQ(bitmap.GetHeight(), 12u);

  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateCompatibleBitmap(dc, 40, 40);
  HGDIOBJ old = SelectObject(dc, canvas);
  {
    Gdiplus::Graphics g(dc);
    // Drawn at (10, 10) the square covers 13 to 18; drawn into the rectangle at (20, 20) with the
    // full source it covers 23 to 28.
    EXPECT_EQ(g.DrawImage(&bitmap, 10, 10), Gdiplus::Ok);
    EXPECT_EQ(g.DrawImage(&bitmap, Gdiplus::Rect(20, 20, 12, 12), 0, 0, 12, 12, Gdiplus::UnitPixel), Gdiplus::Ok);
  }
  EXPECT_EQ(GetPixel(dc, 15, 15), RGB(255, 200, 0));
  EXPECT_EQ(GetPixel(dc, 11, 11), RGB(0, 0, 0));  // transparent corner keeps the background
  EXPECT_EQ(GetPixel(dc, 25, 25), RGB(255, 200, 0));
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
}

// Vertical lines of two- and three-pixel pens are filled rather than stroked; their pixels must be
// those of Qt's own stroke with GDI's round caps, wherever the line lies, whichever way it runs,
// however long it is and under a viewport origin.
TEST(GdiBridge, WideVerticalLinesCoverWhatQtsStrokeCovers) {
  KrvEnsureQtApplication();
  constexpr int kWidth = 1600, kHeight = 900;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
  CBitmap* old = dc.SelectObject(&bitmap);
  // A reference to the bitmap's own image, so it shows each DC draw as soon as it happens.
  const QImage& drawn = *KrvBitmapImage(static_cast<HBITMAP>(bitmap.m_hObject));
  QImage reference(kWidth, kHeight, QImage::Format_RGB32);
  QPainter painter(&reference);
  const COLORREF colour = RGB(0x3F, 0xC1, 0x55);
  int cases = 0;
  // The second origin shifts the viewport by (7, -3), applied to both the DC and the Qt painter.
  for (const QPoint origin : {QPoint(0, 0), QPoint(7, -3)}) {
    dc.SetViewportOrg(origin.x(), origin.y());
    painter.resetTransform();
    painter.translate(origin);
    for (int width : {2, 3}) {
      CPen pen(PS_SOLID, width, colour);
      CPen* oldPen = dc.SelectObject(&pen);
      QPen stroke(QColor(0x3F, 0xC1, 0x55));
      stroke.setWidth(width);
      stroke.setCapStyle(Qt::RoundCap);
      stroke.setJoinStyle(Qt::RoundJoin);
      painter.setPen(stroke);
      // Columns and rows at both edges and in the middle, so some lines run partly off the bitmap.
      // Negative lengths run upwards.
      for (int x : {0, 1, 2, 37, 800, 1598, 1599}) {
        for (int y : {0, 1, 449, 898, 899}) {
          for (int length : {-40, -7, -2, -1, 1, 2, 3, 12, 41}) {
            // The box in device coordinates reaches 4 pixels past the line on every side to take
            // in the caps. For x 37, y 449, length -7 and origin (0, 0), it starts at (33, 438)
            // and is 9 wide by 16 high.
            const QRect box = QRect(x - 4, std::min(y, y + length) - 4, 9, std::abs(length) + 9).translated(origin);
            const QRect logical = box.translated(-origin);
            // Both images are cleared to black over the box, in logical coordinates, so earlier
            // cases cannot leak into this one.
            dc.FillSolidRect(logical.x(), logical.y(), logical.width(), logical.height(), RGB(0, 0, 0));
            painter.fillRect(logical, Qt::black);
            dc.MoveTo(x, y);
            dc.LineTo(x, y + length);
            painter.drawLine(QPoint(x, y), QPoint(x, y + length));
            ++cases;
            // Only the part of the box inside the bitmap is compared.
            const QRect inside = box.intersected(reference.rect());
            for (int py = inside.top(); py <= inside.bottom(); ++py) {
              for (int px = inside.left(); px <= inside.right(); ++px) {
                ASSERT_EQ(drawn.pixel(px, py), reference.pixel(px, py))
                    << "pen " << width << ", line from (" << x << ", " << y << ") down " << length << ", origin ("
                    << origin.x() << ", " << origin.y() << "), pixel (" << px << ", " << py << ")";
              }
            }
          }
        }
      }
      dc.SelectObject(oldPen);
    }
  }
  // 2 origins, 2 widths, 7 columns, 5 rows and 9 lengths make 1260 cases.
  EXPECT_EQ(cases, 2 * 2 * 7 * 5 * 9);
  dc.SelectObject(old);
}

// A small K-line scene through CDC and GDI+, as the chart draws it, saved for a person to inspect.
TEST(GdiBridge, ChartSceneCaptureShowsCandlesLinesAndChineseText) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 320, 200);
  CBitmap* old = dc.SelectObject(&bitmap);
  // Transparent mode keeps the text from painting a box behind itself.
  dc.SetBkMode(TRANSPARENT);
  dc.FillSolidRect(0, 0, 320, 200, RGB(0, 0, 0));
  dc.Draw3dRect(CRect(40, 10, 280, 190), RGB(0x25, 0x2D, 0x37), RGB(0x25, 0x2D, 0x37));
  CPen grid(PS_DOT, 1, RGB(0x25, 0x2D, 0x37));
  dc.SelectObject(&grid);
  for (int y = 50; y < 190; y += 40) {
    dc.MoveTo(40, y);
    dc.LineTo(280, y);
  }
  CPen rise(PS_SOLID, 1, RGB(0xFF, 0x32, 0x32));
  CPen fall(PS_SOLID, 1, RGB(0x3F, 0xC1, 0x55));
  // A null brush leaves the candle bodies hollow, showing only their pen outlines.
  dc.SelectStockObject(NULL_BRUSH);
  std::vector<POINT> average;
  for (int i = 0; i < 20; ++i) {
    const int x = 50 + i * 11;
    // Opens vary between 80 and 119 through (i * 37) mod 40.
    const int open = 100 + ((i * 37) % 40) - 20;
    // When i is a multiple of 3 the close is 18 pixels lower on screen, a fall; otherwise it is 15
    // pixels higher, a rise.
    const int close = open + ((i % 3) ? -15 : 18);
    dc.SelectObject(close < open ? &rise : &fall);  // y grows downwards: a smaller y is a higher price
    // The wick reaches 8 pixels beyond the body at each end, one column left of the candle's
    // centre.
    dc.MoveTo(x - 1, std::min(open, close) - 8);
    dc.LineTo(x - 1, std::max(open, close) + 8);
    dc.Rectangle(x - 4, std::min(open, close), x + 4, std::max(open, close));
    average.push_back(POINT{x, (open + close) / 2});
  }
  CPen yellow(PS_SOLID, 2, RGB(0xF7, 0xBD, 0x00));
  dc.SelectObject(&yellow);
  dc.Polyline(average.data(), static_cast<int>(average.size()));
  dc.SelectStockObject(BLACK_PEN);
  CFont font;
  font.CreateFont(17, 0, 0, 0, 300, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, FF_SWISS, Gbk("微软雅黑"));
  CFont* oldFont = dc.SelectObject(&font);
  dc.SetTextColor(RGB(0x85, 0xA5, 0xB2));
  // The price label is right-aligned in the left margin.
  CRect label(0, 40, 38, 60);
  dc.DrawText(Gbk("12.34"), &label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  CRect title(40, 10, 280, 30);
  dc.SetTextColor(RGB(255, 255, 255));
  // The title is drawn in white so the check below can count its pixels.
  dc.DrawText(Gbk("贵州茅台 日线"), &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.SelectObject(oldFont);
  {
    // GDI+ draws on the same DC after the CDC drawing.
    Gdiplus::Graphics g(dc);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::SolidBrush slice(Gdiplus::Color(0xFFFF3232));
    // The pie runs from 0 to 120 degrees in the box 285 to 315 by 150 to 180. The point (305, 170)
    // lies 45 degrees below and right of its centre (300, 165), so it is inside the slice.
    g.FillPie(&slice, 285, 150, 30, 30, 0.0f, 120.0f);
    Gdiplus::Pen curve(Gdiplus::Color(0xFF1890FF), 1.0f);
    const Gdiplus::Point points[] = {{50, 180}, {120, 150}, {200, 170}, {270, 140}};
    g.DrawCurve(&curve, points, 4);
  }

  EXPECT_EQ(dc.GetPixel(20, 150), RGB(0, 0, 0));  // left margin
  EXPECT_EQ(dc.GetPixel(40, 100), RGB(0x25, 0x2D, 0x37));  // frame
  EXPECT_EQ(dc.GetPixel(305, 170), RGB(0xFF, 0x32, 0x32)); // inside the pie slice
  int white = 0;
  for (int y = 10; y < 30; ++y)
    for (int x = 40; x < 280; ++x) white += dc.GetPixel(x, y) == RGB(255, 255, 255);
  EXPECT_GT(white, 20) << "the title text is missing";

  // The PNG is only saved for a person to inspect; the test does not compare it with anything.
  const std::string path = TestArtifactDir() + "/gdi_chart_scene.png";
  ASSERT_NE(KrvBitmapImage(bitmap), nullptr);
  EXPECT_TRUE(KrvBitmapImage(bitmap)->save(QString::fromStdString(path), "PNG"));
  dc.SelectObject(old);
}

}  // namespace
