// Painting the market-index panel: nine US mini charts of 391 minute points each (header, grid,
// labels, volume sticks and price line) through the panel's DrawClient into a memory bitmap, against
// a bare QPainter drawing of the same nine polylines and 9 x 391 sticks on the same kind of image,
// both starting from a black background. The ratio of the two is printed at the end (goal: at most
// 2). The machine is shared: each benchmark runs five times by default, interleaved at random, and
// the ratio comes from the median CPU times.
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_TICK.pb.h"
#include "bench/support/MemoryCanvas.h"
#include "bench/support/RatioReporter.h"
#include "chart/MarketIndexDlg.h"
#include "net/AskTypes.h"
#include "net/NetPack.h"
#include "platform/qt/QtApplication.h"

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

// The same polylines and sticks, in the same cells, for QPainter.
struct Lines {
  std::vector<std::vector<QPoint>> polylines;
  std::vector<QLine> sticks;
  Lines() {
    const MiniChartGrid grid = LayoutMiniChartGrid(kCharts, kWidth, kHeight);
    int i = 0;
    for (const auto& chart : ThePanel().dlg.GetCharts()) {
      const RECT& cell = grid.cells[i++];
      const TickLineLayout layout = MakeTickLineLayout(cell.left, cell.top, cell.right, cell.bottom);
      const TickLineData& data = chart->GetData();
      std::vector<QPoint> line;
      for (int k = 0; k < static_cast<int>(data.points.size()); ++k) {
        const int x = TimeShareX(k, layout.price.left, layout.price.right, kPoints);
        line.emplace_back(x, TickPriceY(data.points[k].dPrice, data.scale, layout.price));
        sticks.emplace_back(x, layout.volume.bottom - 1, x, TickVolumeY(data.points[k].llVolume, data.scale, layout.volume));
      }
      polylines.push_back(std::move(line));
    }
  }
};

void BM_PanelThroughDrawClient(benchmark::State& state) {
  krvbench::MemoryCanvas canvas(kWidth, kHeight);
  Panel& panel = ThePanel();
  for (auto _ : state) {
    panel.dlg.DrawClient(&canvas.dc, kWidth, kHeight);
  }
}

void BM_BareQPainterLines(benchmark::State& state) {
  static const Lines lines;
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPainter p(&image);
  QPen price(QColor(0xC5, 0xC5, 0xC5)), volume(QColor(0xFB, 0xFB, 0x3F));
  price.setCapStyle(Qt::FlatCap);
  volume.setCapStyle(Qt::FlatCap);
  for (auto _ : state) {
    p.fillRect(0, 0, kWidth, kHeight, Qt::black);
    p.setPen(volume);
    p.drawLines(lines.sticks.data(), static_cast<int>(lines.sticks.size()));
    p.setPen(price);
    for (const auto& line : lines.polylines) p.drawPolyline(line.data(), static_cast<int>(line.size()));
  }
}

BENCHMARK(BM_PanelThroughDrawClient)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQPainterLines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  KrvEnsureQtApplication();
  return krvbench::RunWithRatios(
      argc, argv, [] { ThePanel(); },  // built before timing
      [](const krvbench::RatioReporter& times) {
        if (const auto r = times.Ratio("BM_PanelThroughDrawClient", "BM_BareQPainterLines")) {
          std::printf("panel of 9 mini charts / bare QPainter lines: %.2fx (goal: at most 2x)\n", *r);
        }
      });
}
