// Painting the market-index panel: nine US mini charts of 391 minute points each (header, grid,
// labels, volume sticks and price line) through the panel's DrawClient into a memory bitmap, against
// a plain QPainter replay of the very calls the panel draws (headers, grids, labels, sticks and lines,
// see FrameRecording.h) on the same kind of image; before timing the program prints how many calls
// the replay leaves out and how many of its pixels differ from the panel's. The ratio of the two is
// printed at the end beside its goal (bench/README.md). The machine is shared: each benchmark runs five
// times by default, interleaved at random, and the ratio comes from the median CPU times.
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_TICK.pb.h"
#include "bench/support/FrameRecording.h"
#include "bench/support/Goals.h"
#include "bench/support/MemoryCanvas.h"
#include "bench/support/RatioReporter.h"
#include "chart/MarketIndexDlg.h"
#include "net/AskTypes.h"
#include "net/NetPack.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtGdiBridge.h"

namespace {

constexpr int kWidth = 1500;
constexpr int kHeight = 900;
constexpr int kCharts = 9;
constexpr int kPoints = 391;

std::string TickPayload(int chart) {
  QZ::QZ_VXN_ASK_TICK_RES res;
  auto* pk = res.add_m_spankou();
  const double close = 1000 + 100 * chart;
  pk->set_m_lastclose(close);
  double price = close, volume = 0;
  for (int i = 0; i < kPoints; ++i) {
    price += std::sin(i * 0.13 + chart) * 2 + std::cos(i * 0.029) * 1.5;
    volume += 500 + 400 * std::fabs(std::sin(i * 0.7 + chart));
    auto* item = res.add_m_tickdataay();
    item->set_m_price(price);
    item->set_m_time(1700000000 + i * 60);
    item->set_m_volume(volume);
    item->set_m_dtrade(volume * 100 * price);
  }
  pk->set_m_newprice(price);
  return res.SerializeAsString();
}

// The panel without a window, its nine charts filled as replies would fill them.
struct Panel {
  CMarketIndexDlg dlg;
  Panel() {
    std::vector<StockCode> codes;
    for (int i = 0; i < kCharts; ++i) codes.emplace_back(("US_BENCH" + std::to_string(i)).c_str());
    dlg.SetIndexCodes(codes);
    Min_Net_MsgBody head;
    const int64_t ask = ASK_TICK, reserved = 0;
    int i = 0;
    for (const auto& chart : dlg.GetCharts()) {
      chart->OnTickReply(head, TickPayload(i++), ask, reserved);
      chart->ApplyPending();
    }
  }
};

Panel& ThePanel() {
  static Panel panel;
  return panel;
}

// The panel's frame as drawing calls, recorded once; the replay's pixels are compared with the
// panel's own before anything is timed.
const krvbench::FrameRecording& PanelFrame() {
  static const krvbench::FrameRecording frame = [] {
    Panel& panel = ThePanel();
    krvbench::FrameRecording recorded = krvbench::FrameRecording::Record(kWidth, kHeight, [&](QPainter& p) {
      HDC hdc = KrvCreatePainterDC(&p, p.device());
      CDC dc;
      dc.Attach(hdc);
      panel.dlg.DrawClient(&dc, kWidth, kHeight);
      dc.Detach();
      KrvDeletePainterDC(hdc);
    });
    krvbench::MemoryCanvas canvas(kWidth, kHeight);
    panel.dlg.DrawClient(&canvas.dc, kWidth, kHeight);
    const QImage& product = *KrvBitmapImage(static_cast<HBITMAP>(canvas.bitmap.m_hObject));
    QImage replay(kWidth, kHeight, QImage::Format_RGB32);
    replay.fill(Qt::black);
    {
      QPainter p(&replay);
      recorded.Replay(p);
    }
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
      const QRgb* a = reinterpret_cast<const QRgb*>(product.constScanLine(y));
      const QRgb* b = reinterpret_cast<const QRgb*>(replay.constScanLine(y));
      for (int x = 0; x < kWidth; ++x) differing += a[x] != b[x];
    }
    std::fprintf(stderr,
                 "baseline of %d line runs, %d rectangles, %d polylines, %d texts; %d calls left out; %d pixels "
                 "differ from the panel's\n",
                 recorded.LineCount(), recorded.RectCount(), recorded.PolylineCount(), recorded.TextCount(),
                 recorded.Unsupported(), differing);
    // What the recorder cannot take (clips, images) is left out of the replay: the baseline then does
    // less than the panel, never more, and the line above says by how much. The panel's ground is one
    // of those, so text edges blend with another colour and the pictures are never equal; but the
    // baseline draws one price line per chart, and its picture stays within a hundredth of the panel's.
    if (recorded.PolylineCount() != kCharts || differing > kWidth * kHeight / 100) {
      std::fprintf(stderr, "the baseline does not draw the panel's picture\n");
      std::exit(1);
    }
    return recorded;
  }();
  return frame;
}

void BM_PanelThroughDrawClient(benchmark::State& state) {
  krvbench::MemoryCanvas canvas(kWidth, kHeight);
  Panel& panel = ThePanel();
  for (auto _ : state) {
    panel.dlg.DrawClient(&canvas.dc, kWidth, kHeight);
  }
}

// The same frame straight through QPainter, with none of the panel's or the GDI layer's work.
void BM_BareQPainter(benchmark::State& state) {
  const krvbench::FrameRecording& frame = PanelFrame();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter p(&image);
  for (auto _ : state) {
    p.setPen(QPen());
    p.setBrush(QBrush());
    frame.Replay(p);
  }
}

BENCHMARK(BM_PanelThroughDrawClient)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQPainter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  KrvEnsureQtApplication();
  return krvbench::RunWithRatios(
      argc, argv, [] { PanelFrame(); },  // built and checked before timing
      [](const krvbench::RatioReporter& times) {
        if (const auto r = times.Ratio("BM_PanelThroughDrawClient", "BM_BareQPainter")) {
          krvbench::PrintFigure(krvbench::goals::kMiniChartPanel, "panel of 9 mini charts / QPainter replay of its calls", *r);
        }
      });
}
