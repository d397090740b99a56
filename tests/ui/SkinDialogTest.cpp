// A painted dialog draws lines, Chinese text and candles through its memory bitmap; its PNG capture
// shows them.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/gdi/AfxGdi.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/UiThread.h"
#include "tests/support/TempAppDir.h"
#include "ui/SkinDialog.h"

namespace {

// COLORREF keeps red in the low byte; Expected below turns these into QColor through GetRValue,
// GetGValue and GetBValue.
const COLORREF kCandleFill = 0xAD7529;
const COLORREF kCandleFrame = 0x242498;
const COLORREF kLine = RGB(255, 0, 0);

class ChartDialog : public CSkinDialog {
 public:
  ChartDialog() : CSkinDialog(158) {}

  // This paints into the dialog's memory DC and records each call and its size, so the tests can
  // see repaints and resizes.
  void DrawClient(CDC* dc, int width, int height) override {
    ++paints;
    lastSize = {width, height};
    CPen line(PS_SOLID, 1, kLine);
    // The old pen, brush and font are kept and selected back at the end, so the DC leaves this
    // call as it came in.
    CPen* oldPen = dc->SelectObject(&line);
    dc->MoveTo(0, 10);
    dc->LineTo(width, 10);
    // Two candles: body filled, frame in the frame colour.
    CPen frame(PS_SOLID, 1, kCandleFrame);
    CBrush fill(kCandleFill);
    dc->SelectObject(&frame);
    CBrush* oldBrush = dc->SelectObject(&fill);
    // Rectangle excludes its right and bottom edges, so this body covers x 20 to 40 and y 30 to
    // 80: (20,55) lies on the pen frame and (30,55) in the fill.
    dc->Rectangle(20, 30, 41, 81);
    // The second body covers x 50 to 70 and y 40 to 100, so (60,70) lies in its fill.
    dc->Rectangle(50, 40, 71, 101);
    dc->MoveTo(30, 20);
    // This wick runs at x=30 from y=20 up to the body's top, and the test samples it at (30,25).
    dc->LineTo(30, 30);
    CFont font;
    // A negative height asks GDI for a character height of 24 pixels rather than a cell height.
    font.CreateFont(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA");
    CFont* oldFont = dc->SelectObject(&font);
    // Transparent mode keeps the glyphs' background from covering the background already drawn.
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    // The text starts at (100,30), inside the 100 by 32 block that the first test scans for dark
    // pixels.
    dc->TextOut(100, 30, "\xD6\xD0\xCE\xC4\xB9\xC9\xC6\xB1", 8);  // 中文股票
    dc->SelectObject(oldFont);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
  }

  // This exposes the memory bitmap so a test can tell whether a paint reused it or made a new one.
  HBITMAP Bitmap() const { return m_hMemBitmap; }
  int paints = 0;
  SIZE lastSize{0, 0};
};

QColor Expected(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QImage Capture(HWND hwnd, const char* name) {
  std::string path = TestArtifactDir() + name;
  EXPECT_TRUE(CaptureWindowToPng(hwnd, path.c_str()));
  // Converting to RGB32 forces alpha to opaque, so pixels compare equal to the opaque QColors that
  // Expected builds.
  return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

TEST(SkinDialogTest, CaptureShowsBackgroundLinesCandlesAndText) {
  TempAppDir dir;
  InitUi();
  ChartDialog dlg;
  ASSERT_TRUE(dlg.Create(158));
  dlg.ShowWindow(SW_SHOW);
  QImage image = Capture(dlg.m_hWnd, "skin_dialog_chart.png");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 463);
  // (300,200) lies outside everything DrawClient draws, so only the dialog's own background shows
  // there.
  EXPECT_EQ(QColor(image.pixel(300, 200)), Expected(CSkinDialog::kBackground));
  EXPECT_EQ(QColor(image.pixel(250, 10)), Expected(kLine));
  EXPECT_EQ(QColor(image.pixel(30, 55)), Expected(kCandleFill));
  EXPECT_EQ(QColor(image.pixel(20, 55)), Expected(kCandleFrame));
  EXPECT_EQ(QColor(image.pixel(60, 70)), Expected(kCandleFill));
  EXPECT_EQ(QColor(image.pixel(30, 25)), Expected(kCandleFrame));  // the wick
  int dark = 0;
  for (int y = 30; y < 62; ++y)
    for (int x = 100; x < 200; ++x)
      if (qGray(image.pixel(x, y)) < 96) ++dark;
  EXPECT_GT(dark, 80) << "the Chinese text left too few dark pixels";
}

TEST(SkinDialogTest, ResizeMakesANewBitmapAndSameSizeReusesIt) {
  InitUi();
  ChartDialog dlg;
  ASSERT_TRUE(dlg.Create(158));
  dlg.ShowWindow(SW_SHOW);
  Capture(dlg.m_hWnd, "skin_dialog_first.png");
  HBITMAP first = dlg.Bitmap();
  ASSERT_NE(first, nullptr);
  Capture(dlg.m_hWnd, "skin_dialog_same.png");
  // A second capture at an unchanged size must keep the same bitmap handle.
  EXPECT_EQ(dlg.Bitmap(), first);
  // After a resize to 300 by 200, the bitmap, lastSize and the full-width line at x=290 all follow
  // the new size.
  dlg.MoveWindow(0, 0, 300, 200);
  QImage resized = Capture(dlg.m_hWnd, "skin_dialog_resized.png");
  BITMAP bm{};
  ASSERT_TRUE(GetObjectA(dlg.Bitmap(), sizeof bm, &bm));
  EXPECT_EQ(bm.bmWidth, 300);
  EXPECT_EQ(bm.bmHeight, 200);
  EXPECT_EQ(dlg.lastSize.cx, 300);
  EXPECT_EQ(QColor(resized.pixel(290, 10)), Expected(kLine));
}

TEST(SkinDialogTest, EscapeAndEnterDoNotCloseIt) {
  InitUi();
  ChartDialog dlg;
  ASSERT_TRUE(dlg.Create(158));
  dlg.ShowWindow(SW_SHOW);
  for (WPARAM key : {WPARAM(VK_ESCAPE), WPARAM(VK_RETURN)}) {
    MSG msg{dlg.m_hWnd, WM_KEYDOWN, key, 0, 0, {0, 0}};
    // Both keys are consumed, and after the queue is pumped the dialog is still visible, so
    // neither one closed it.
    EXPECT_TRUE(AfxPreTranslateMessage(&msg));
  }
  PumpMessages();
  EXPECT_TRUE(IsWindowVisible(dlg.m_hWnd));
}

}  // namespace
