// The K-line chart's paint and merge costs.
//
// - A full repaint of a 1600 x 900 chart (candles, the proprietary "Tamsel" overlay, MACD and KDJ
//   formula panes, price axis, strips and titles) at 250, 10,000, 50,000 and 500,000 bars, and the
//   repaint after a crosshair move at each. The series are computed once, when the bars arrive;
//   painting walks only the visible bars, so the crosshair repaint at 500,000 bars should cost about
//   what it costs at 250, and a full repaint little more than a bare QPainter drawing of the same
//   frame. That baseline is the full repaint's own drawing calls, recorded once and replayed
//   straight through QPainter: the candles, the overlay's candles and price grid, MACD's sticks, the
//   DIF, DEA, K, D and J polylines, the dotted grid lines, and the same texts (price and value axis
//   labels, pane titles with their values, the selector strips' names) drawn with drawText at the
//   points the chart put them, so it measures no text. At setup each size prints what the baseline
//   draws and how many of its pixels differ from the chart's frame; any difference (or a call the
//   baseline leaves out) stops the program.
// - Merging a page of 250 older bars into 50,000 held bars against a plain std::vector insert of the
//   same bars; at setup the two must give the same bars, or the program stops.
// Each benchmark runs five times, interleaved with the others; ratios come from the medians of CPU
// time and are printed beside their goals (bench/README.md).
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/FrameRecording.h"
#include "bench/support/Goals.h"
#include "bench/support/MemoryCanvas.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/SyntheticBars.h"
#include "chart/ChartRules.h"
#include "chart/DayLineDraw.h"
#include "formula/FormularLibrary.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtGdiBridge.h"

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
    engine.OnMouseLeave();
    RecordFrame();
  }

  // The baseline's calls: the full repaint as drawn, checked against the product's pixels.
  void RecordFrame() {
    frame = krvbench::FrameRecording::Record(kWidth, kHeight, [&](QPainter& p) {
      HDC hdc = KrvCreatePainterDC(&p, p.device());
      CDC dc;
      dc.Attach(hdc);
      engine.Paint(&dc, 0, 0, kWidth, kHeight);
      dc.Detach();
      KrvDeletePainterDC(hdc);
    });
    engine.Paint(&canvas.dc, 0, 0, kWidth, kHeight);
    const QImage& product = *KrvBitmapImage(static_cast<HBITMAP>(canvas.bitmap.m_hObject));
    QImage replay(kWidth, kHeight, QImage::Format_RGB32);
    replay.fill(Qt::black);
    {
      QPainter p(&replay);
      frame.Replay(p);
    }
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
      const QRgb* a = reinterpret_cast<const QRgb*>(product.constScanLine(y));
      const QRgb* b = reinterpret_cast<const QRgb*>(replay.constScanLine(y));
      for (int x = 0; x < kWidth; ++x) differing += a[x] != b[x];
    }
    std::fprintf(stderr,
                 "%d bars: baseline of %d line runs, %d rectangles, %d polylines, %d texts; %d calls left out; "
                 "%d pixels differ from the chart's\n",
                 static_cast<int>(engine.Bars().size()), frame.LineCount(), frame.RectCount(), frame.PolylineCount(),
                 frame.TextCount(), frame.Unsupported(), differing);
    if (differing || frame.Unsupported()) {
      std::fprintf(stderr, "the baseline does not draw the chart's picture\n");
      std::exit(1);
    }
  }

  krvbench::MemoryCanvas canvas{kWidth, kHeight};
  CDayLineDraw engine;
  krvbench::FrameRecording frame;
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

// The same frame straight through QPainter: every candle, grid line, polyline, stick, label, title
// and strip cell the full repaint draws, in its order, pens and fonts (see FrameRecording.h), with
// none of the chart's or the GDI layer's work between the calls.
void BM_BareQPainter(benchmark::State& state) {
  Chart& c = ChartOf(static_cast<int>(state.range(0)));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  for (auto _ : state) {
    p.setPen(QPen());
    p.setBrush(QBrush());
    c.frame.Replay(p);
  }
}

// The merge's inputs: 50,000 held bars and a page of the 250 days before them.
std::vector<KLineBar> HeldBars() { return MakeBars(50000, 946684800 + 250 * 86400LL); }
std::vector<KLineBar> OlderPage() { return MakeBars(250); }

// The two ways a page goes in front of the held bars: the chart's merge, and the plain insert.
void MergeOlder(std::vector<KLineBar>& bars, const std::vector<KLineBar>& page) { MergeBars(bars, page, false); }
void PlainInsert(std::vector<KLineBar>& bars, const std::vector<KLineBar>& page) {
  bars.insert(bars.begin(), page.begin(), page.end());
}

void BM_MergeOlderPage(benchmark::State& state) {
  const std::vector<KLineBar> held = HeldBars();
  const std::vector<KLineBar> page = OlderPage();
  std::vector<KLineBar> bars;
  for (auto _ : state) {
    state.PauseTiming();
    bars = held;
    state.ResumeTiming();
    MergeOlder(bars, page);
    benchmark::DoNotOptimize(bars.data());
  }
}

void BM_PlainInsert(benchmark::State& state) {
  const std::vector<KLineBar> held = HeldBars();
  const std::vector<KLineBar> page = OlderPage();
  std::vector<KLineBar> bars;
  for (auto _ : state) {
    state.PauseTiming();
    bars = held;
    state.ResumeTiming();
    PlainInsert(bars, page);
    benchmark::DoNotOptimize(bars.data());
  }
}

// Before timing: the merge and the plain insert give the same bars, every field of every bar.
void CheckSameMerge() {
  const std::vector<KLineBar> held = HeldBars();
  const std::vector<KLineBar> page = OlderPage();
  std::vector<KLineBar> merged = held, plain = held;
  MergeOlder(merged, page);
  PlainInsert(plain, page);
  size_t differing = merged.size() > plain.size() ? merged.size() - plain.size() : plain.size() - merged.size();
  for (size_t i = 0; i < std::min(merged.size(), plain.size()); ++i) {
    const KLineBar& a = merged[i];
    const KLineBar& b = plain[i];
    differing += a.time != b.time || a.open != b.open || a.high != b.high || a.low != b.low || a.close != b.close ||
                 a.volume != b.volume || a.amount != b.amount ||
                 std::memcmp(a.reserved, b.reserved, sizeof a.reserved) != 0;
  }
  std::printf("merge of %zu older bars into %zu: %zu bars, %zu differ from the plain insert's %zu\n", page.size(),
              held.size(), merged.size(), differing, plain.size());
  if (differing) {
    std::printf("the plain insert does not give the bars the merge gives\n");
    std::exit(1);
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
        // Bars and series built (and each size's picture checked) before timing; the quick check
        // takes the two smaller sizes.
        for (int n : kSizes) {
          if (n <= krvbench::SizeFor(kSizes[3], kSizes[1])) ChartOf(n);
        }
        CheckSameMerge();
      },
      [](const krvbench::RatioReporter& times) {
        using namespace krvbench;
        if (const auto r = times.Ratio("BM_CrosshairMove/500000", "BM_CrosshairMove/250"))
          PrintFigure(goals::kChartCrosshair, "crosshair repaint 500000 / 250 bars", *r);
        for (int n : kSizes) {
          const std::string arg = "/" + std::to_string(n);
          if (const auto r = times.Ratio("BM_FullRepaint" + arg, "BM_BareQPainter" + arg))
            PrintFigure(goals::kChartRepaint, "full repaint / bare QPainter at " + std::to_string(n) + " bars", *r);
        }
        if (const auto r = times.Ratio("BM_MergeOlderPage", "BM_PlainInsert"))
          PrintFigure(goals::kChartMerge, "merge of 250 older bars into 50000 / vector insert", *r);
      });
}
