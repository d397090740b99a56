// Cost of the GDI layer: 2,000 hollow candles and a moving-average polyline drawn through CDC,
// against the same primitives drawn with QPainter directly on the same kind of image. The ratio of
// the two is printed at the end beside its goal (bench/README.md). Before anything is timed the scene
// is drawn once each way and the two pictures must be the same, pixel for pixel. The background is
// filled once, outside the timed loop: a fill of the whole image would dominate both times and hide
// the layer's own cost.
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/support/Goals.h"
#include "bench/support/MemoryCanvas.h"
#include "bench/support/RatioReporter.h"
#include "platform/gdi/AfxDC.h"
#include "platform/qt/QtGdiBridge.h"

namespace {

constexpr int kBars = 2000;
constexpr int kWidth = 6100;
constexpr int kHeight = 500;

struct Candle {
  int x, high, low, top, bottom;
  bool rise;
};

struct Scene {
  std::vector<Candle> candles;
  std::vector<POINT> average;
  std::vector<QPoint> averageQt;
  Scene() {
    double price = 250;
    for (int i = 0; i < kBars; ++i) {
      const double open = price;
      price += std::sin(i * 0.37) * 6 + std::cos(i * 0.11) * 3;
      const double close = price;
      const int x = 20 + i * 3;
      const int top = static_cast<int>(std::min(open, close));
      const int bottom = std::max(top + 1, static_cast<int>(std::max(open, close)));
      candles.push_back({x, top - 6, bottom + 6, top, bottom, close > open});
      const int avg = (top + bottom) / 2;
      average.push_back(POINT{x, avg});
      averageQt.push_back(QPoint(x, avg));
    }
  }
};

const Scene& TheScene() {
  static Scene scene;
  return scene;
}

void DrawWithCDC(CDC& dc, CPen& rise, CPen& fall, CPen& black, CPen& line) {
  const Scene& scene = TheScene();
  dc.SelectStockObject(NULL_BRUSH);
  for (const Candle& c : scene.candles) {
    dc.SelectObject(c.rise ? &rise : &fall);
    dc.MoveTo(c.x - 1, c.high);
    dc.LineTo(c.x - 1, c.low);
    dc.Rectangle(c.x - 2, c.top, c.x + 1, c.bottom);
    dc.SelectObject(&black);
    dc.MoveTo(c.x - 1, c.top + 1);
    dc.LineTo(c.x - 1, c.bottom - 1);
  }
  dc.SelectObject(&line);
  dc.Polyline(scene.average.data(), static_cast<int>(scene.average.size()));
  dc.SelectStockObject(BLACK_PEN);
}

void DrawWithQPainter(QPainter& p, const QPen& rise, const QPen& fall, const QPen& black, const QPen& line) {
  const Scene& scene = TheScene();
  p.setBrush(Qt::NoBrush);
  for (const Candle& c : scene.candles) {
    p.setPen(c.rise ? rise : fall);
    p.drawLine(c.x - 1, c.high, c.x - 1, c.low);
    p.drawRect(QRect(c.x - 2, c.top, 2, c.bottom - c.top - 1));
    p.setPen(black);
    // LineTo leaves out its end point, so CDC draws nothing for a line from a point to itself, where
    // QPainter would draw the point.
    if (c.bottom - c.top != 2) p.drawLine(c.x - 1, c.top + 1, c.x - 1, c.bottom - 1);
  }
  p.setPen(line);
  p.drawPolyline(scene.averageQt.data(), static_cast<int>(scene.averageQt.size()));
}

QPen FlatPen(QColor color, int width) {
  QPen pen(color);
  pen.setWidth(width);
  pen.setCapStyle(width == 1 ? Qt::FlatCap : Qt::RoundCap);
  pen.setJoinStyle(width == 1 ? Qt::MiterJoin : Qt::RoundJoin);
  return pen;
}

// The pens of either side, the same colours and width 1.
struct CdcPens {
  CPen rise{PS_SOLID, 1, RGB(0xFF, 0x32, 0x32)}, fall{PS_SOLID, 1, RGB(0x3F, 0xC1, 0x55)};
  CPen black{PS_SOLID, 1, RGB(0, 0, 0)}, line{PS_SOLID, 1, RGB(0xF7, 0xBD, 0x00)};
};

struct QtPens {
  QPen rise = FlatPen(QColor(0xFF, 0x32, 0x32), 1), fall = FlatPen(QColor(0x3F, 0xC1, 0x55), 1);
  QPen black = FlatPen(Qt::black, 1), line = FlatPen(QColor(0xF7, 0xBD, 0x00), 1);
};

void BM_CandlesThroughCDC(benchmark::State& state) {
  krvbench::MemoryCanvas canvas(kWidth, kHeight);
  CdcPens pens;
  canvas.dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(0, 0, 0));
  for (auto _ : state) {
    DrawWithCDC(canvas.dc, pens.rise, pens.fall, pens.black, pens.line);
  }
}

void BM_CandlesThroughQPainter(benchmark::State& state) {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  const QtPens pens;
  for (auto _ : state) {
    DrawWithQPainter(p, pens.rise, pens.fall, pens.black, pens.line);
  }
}

// Before timing: the scene drawn once each way on black, the two pictures compared pixel for pixel.
void CheckSamePixels() {
  krvbench::MemoryCanvas canvas(kWidth, kHeight);
  {
    CdcPens pens;
    canvas.dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(0, 0, 0));
    DrawWithCDC(canvas.dc, pens.rise, pens.fall, pens.black, pens.line);
  }
  const QImage* product = KrvBitmapImage(static_cast<HBITMAP>(canvas.bitmap.m_hObject));
  QImage plain(kWidth, kHeight, QImage::Format_RGB32);
  plain.fill(Qt::black);
  {
    QPainter p(&plain);
    const QtPens pens;
    DrawWithQPainter(p, pens.rise, pens.fall, pens.black, pens.line);
  }
  int differing = 0, lit = 0;
  const bool sameSize = product && product->width() == kWidth && product->height() == kHeight;
  for (int y = 0; sameSize && y < kHeight; ++y) {
    const QRgb* a = reinterpret_cast<const QRgb*>(product->constScanLine(y));
    const QRgb* b = reinterpret_cast<const QRgb*>(plain.constScanLine(y));
    for (int x = 0; x < kWidth; ++x) {
      differing += (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF);
      lit += (a[x] & 0xFFFFFF) != 0;
    }
  }
  std::printf("%d candles and the average line: %d pixels drawn through CDC, %d differ from QPainter's\n", kBars,
              lit, differing);
  if (!sameSize || differing || lit == 0) {
    std::printf("the QPainter baseline does not draw the picture CDC draws\n");
    std::exit(1);
  }
}

BENCHMARK(BM_CandlesThroughCDC)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CandlesThroughQPainter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  KrvEnsureQtApplication();
  return krvbench::RunWithRatios(
      argc, argv, [] { CheckSamePixels(); },
      [](const krvbench::RatioReporter& times) {
        if (const auto ratio = times.Ratio("BM_CandlesThroughCDC", "BM_CandlesThroughQPainter")) {
          krvbench::PrintFigure(krvbench::goals::kGdiLayer, "CDC / QPainter time ratio", *ratio);
        }
      });
}
