// The K-line chart's paint and merge costs.
//
// - A full repaint of a 1600 x 900 chart (candles, the proprietary "Tamsel" overlay, MACD and KDJ
//   formula panes, price axis, strips and titles) at 250, 10,000, 50,000 and 500,000 bars, and the repaint after a crosshair move at each.
//   The series are computed once, when the bars arrive; painting walks only the visible bars, so the
//   crosshair repaint at 500,000 bars should stay within 1.5x of the one at 250, and a full repaint
//   within 2x of a bare QPainter drawing of the same visible candles and lines.
// - Merging a page of 250 older bars into 50,000 held bars against a plain std::vector insert of the
//   same bars (goal 3x).
// Each benchmark runs five times, interleaved with the others; ratios come from the medians of CPU
// time.
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/MemoryCanvas.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/SyntheticBars.h"
#include "chart/ChartRules.h"
#include "chart/DayLineDraw.h"
#include "formula/FormularLibrary.h"
#include "platform/qt/QtApplication.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;

std::vector<KLineBar> MakeBars(int n, int64_t start = 946684800) { return krvbench::WaveBars(n, start); }

// A chart of n bars with the overlay and MACD / KDJ panes, its series already computed.
struct Chart {
  explicit Chart(int n) : engine(nullptr) {
    engine.m_period = 6;
    engine.m_code = StockCode("SH600000");
    engine.SetData(MakeBars(n), true);
    engine.Paint(&canvas.dc, 0, 0, kWidth, kHeight);
    const RECT& main = engine.MainRect();
    CIndexDraw& panes = engine.Panes();
    const auto& e = panes.Entries();
    panes.OnLButtonDown(main.left + 13 * CIndexDraw::kCellWidth + 5, e[1].strip.top + 5);  // MACD
    panes.OnLButtonDown(main.left + 10 * CIndexDraw::kCellWidth + 5, e[2].strip.top + 5);  // KDJ
    engine.Paint(&canvas.dc, 0, 0, kWidth, kHeight);
  }
  krvbench::MemoryCanvas canvas{kWidth, kHeight};
  CDayLineDraw engine;
};

Chart& ChartOf(int n) {
  static std::map<int, std::unique_ptr<Chart>> charts;
  auto& c = charts[n];
  if (!c) c = std::make_unique<Chart>(n);
  return *c;
}

void BM_FullRepaint(benchmark::State& state) {
  Chart& c = ChartOf(static_cast<int>(state.range(0)));
  c.engine.OnMouseLeave();
  const int computed = c.engine.Panes().ComputeCount();
  for (auto _ : state) c.engine.Paint(&c.canvas.dc, 0, 0, kWidth, kHeight);
  if (c.engine.Panes().ComputeCount() != computed) state.SkipWithError("a repaint computed a series");
}

void BM_CrosshairMove(benchmark::State& state) {
  Chart& c = ChartOf(static_cast<int>(state.range(0)));
  const RECT& main = c.engine.MainRect();
  const int computed = c.engine.Panes().ComputeCount();
  int step = 0;
  for (auto _ : state) {
    const int x = main.left + 20 + (step * 37) % (main.right - main.left - 40);
    ++step;
    c.engine.OnMouseMove(x, (main.top + main.bottom) / 2);
    c.engine.Paint(&c.canvas.dc, 0, 0, kWidth, kHeight);
  }
  if (c.engine.Panes().ComputeCount() != computed) state.SkipWithError("a crosshair move computed a series");
}

// The same visible candles and lines straight through QPainter: the hollow candles, the overlay's
// filled candles, MACD's colour sticks, and one polyline per drawn line (DIF, DEA, K, D, J).
void BM_BareQPainter(benchmark::State& state) {
  Chart& c = ChartOf(static_cast<int>(state.range(0)));
  CDayLineDraw& e = c.engine;
  e.CalcPriceRange();
  const int first = e.FirstVisible(), last = std::min<int>(e.Bars().size(), first + e.VisibleCount());
  struct Candle {
    int x, high, low, top, bottom, stick;
    bool rise;
  };
  std::vector<Candle> candles;
  std::vector<QPoint> line;
  for (int i = first; i < last; ++i) {
    const KLineBar& b = e.Bars()[i];
    const int x = e.BarIndexToX(i);
    const int yo = e.PriceToY(b.open), yc = e.PriceToY(b.close);
    candles.push_back({x, e.PriceToY(b.high), e.PriceToY(b.low), std::min(yo, yc), std::max(yo, yc) + 1,
                       (yo - yc) / 4, b.close > b.open});
    line.push_back(QPoint(x, (yo + yc) / 2));
  }
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPainter p(&image);
  const QColor riseColour(0xFF, 0x32, 0x32), fallColour(0x3F, 0xC1, 0x55);
  const QPen rise(riseColour), fall(fallColour), black(Qt::black), pen(Qt::yellow);
  QPen riseStick(riseColour), fallStick(fallColour);
  riseStick.setWidth(3);
  fallStick.setWidth(3);
  const int width = static_cast<int>(e.BarWidth());
  for (auto _ : state) {
    p.fillRect(0, 0, kWidth, kHeight, Qt::black);
    p.setBrush(Qt::NoBrush);
    for (const Candle& k : candles) {
      p.setPen(k.rise ? rise : fall);
      p.drawLine(k.x - 1, k.high, k.x - 1, k.low);
      p.drawRect(QRect(k.x - width / 2, k.top, width, k.bottom - k.top));
      p.setPen(black);
      p.drawLine(k.x - 1, k.top + 1, k.x - 1, k.bottom - 1);
      p.setPen(k.rise ? rise : fall);
      p.drawLine(k.x - 1, k.high, k.x - 1, k.low);
      p.fillRect(QRect(k.x - width / 2, k.top, width, k.bottom - k.top), k.rise ? riseColour : fallColour);
      p.setPen(k.stick >= 0 ? riseStick : fallStick);
      p.drawLine(k.x, 660, k.x, 660 - k.stick);
    }
    p.setPen(pen);
    for (int l = 0; l < 5; ++l) {
      p.translate(0, 60);
      p.drawPolyline(line.data(), static_cast<int>(line.size()));
    }
    p.resetTransform();
  }
}

void BM_MergeOlderPage(benchmark::State& state) {
  const std::vector<KLineBar> held = MakeBars(50000, 946684800 + 250 * 86400LL);
  const std::vector<KLineBar> page = MakeBars(250);
  std::vector<KLineBar> bars;
  for (auto _ : state) {
    state.PauseTiming();
    bars = held;
    state.ResumeTiming();
    MergeBars(bars, page, false);
    benchmark::DoNotOptimize(bars.data());
  }
}

void BM_PlainInsert(benchmark::State& state) {
  const std::vector<KLineBar> held = MakeBars(50000, 946684800 + 250 * 86400LL);
  const std::vector<KLineBar> page = MakeBars(250);
  std::vector<KLineBar> bars;
  for (auto _ : state) {
    state.PauseTiming();
    bars = held;
    state.ResumeTiming();
    bars.insert(bars.begin(), page.begin(), page.end());
    benchmark::DoNotOptimize(bars.data());
  }
}

const int kSizes[] = {250, 10000, 50000, 500000};

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : kSizes) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_FullRepaint)->Apply(Sizes);
BENCHMARK(BM_CrosshairMove)->Apply(Sizes);
BENCHMARK(BM_BareQPainter)->Apply(Sizes);
BENCHMARK(BM_MergeOlderPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainInsert)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  KrvEnsureQtApplication();
  setenv("KRV_APP_DIR", KRV_BUILD_DIR, 0);  // the formula library packed into the build tree
  LoadFormularLibrary();
  return krvbench::RunWithRatios(
      argc, argv,
      [] {
        for (int n : kSizes) ChartOf(n);  // bars and series built before timing
      },
      [](const krvbench::RatioReporter& times) {
        auto ratio = [&](const std::string& a, const std::string& b) { return times.Ratio(a, b).value_or(-1.0); };
        std::printf("crosshair repaint 500000 / 250 bars: %.2fx (goal at most 1.5x)\n",
                    ratio("BM_CrosshairMove/500000", "BM_CrosshairMove/250"));
        for (int n : kSizes) {
          const std::string arg = "/" + std::to_string(n);
          std::printf("full repaint / bare QPainter at %d bars: %.2fx (goal at most 2x)\n", n,
                      ratio("BM_FullRepaint" + arg, "BM_BareQPainter" + arg));
        }
        std::printf("merge of 250 older bars into 50000 / vector insert: %.2fx (goal at most 3x)\n",
                    ratio("BM_MergeOlderPage", "BM_PlainInsert"));
      });
}
