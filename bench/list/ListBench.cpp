// A stock list of 10,000 rows by 26 columns refreshed as a list page does it: the rows filled (their
// texts handed to the list, laid out), sorted by a price column as the stock lists' header sorts it, and the
// rows in view painted into a memory bitmap. Against the same work done plainly: the same strings
// in a bare grid, sorted by keys parsed once, and the rows in view drawn with QPainter into an image
// of the same size. Prints the ratio (medians of interleaved repetitions of CPU time) beside its goal
// (bench/README.md).
#include <benchmark/benchmark.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "bench/support/Goals.h"
#include "bench/support/MemoryCanvas.h"
#include "bench/support/RatioReporter.h"
#include "common/Format.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIManager.h"
#include "platform/win/UiThread.h"
#include "ui/ListColumnSort.h"

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 26;
constexpr int kColumnWidth = 80;
constexpr int kRowHeight = 30;
constexpr int kWidth = kColumns * kColumnWidth;
constexpr int kHeight = 700;
constexpr int kSortColumn = 5;

using Row = std::array<std::string, kColumns>;

// Prices, amounts and codes in a spread that makes sorting do real work; the same for both sides.
const std::vector<Row>& Texts() {
  static const std::vector<Row> rows = [] {
    std::vector<Row> out(kRows);
    char text[32];
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        unsigned v = (static_cast<unsigned>(r) * 2654435761u + static_cast<unsigned>(c) * 40503u) % 1000000u;
        if (c == 2) {
          std::snprintf(text, sizeof text, "SH%06u", v);
        } else {
          std::snprintf(text, sizeof text, "%.2f", v / 100.0);
        }
        out[r][c] = text;
      }
    }
    return out;
  }();
  return rows;
}

// A list of kColumns header items in a paint manager without a window.
struct ListScene {
  CPaintManagerUI manager;
  CListUI* list = nullptr;

  ListScene() {
    list = new CListUI();
    for (int c = 0; c < kColumns; ++c) {
      auto* item = new CListHeaderItemUI();
      item->SetFixedWidth(kColumnWidth);
      item->SetText(("col" + std::to_string(c)).c_str());
      list->Add(item);
    }
    manager.AttachDialog(list);
  }

  // As a stock list page fills its list: the rows' texts handed over, controls made for the rows in
  // view when the list is laid out.
  void Fill() {
    std::vector<ListTextRow> rows(Texts().size());
    for (size_t r = 0; r < rows.size(); ++r) rows[r].texts.assign(Texts()[r].begin(), Texts()[r].end());
    ListTextRowLook look;
    look.height = kRowHeight;
    list->SetTextRows(std::move(rows), look);
    manager.SetLayoutRect(RECT{0, 0, kWidth, kHeight});
  }
};

void BM_ListRefresh(benchmark::State& state) {
  InitUi();
  ListScene scene;
  krvbench::MemoryCanvas canvas(kWidth, kHeight);
  for (auto _ : state) {
    scene.Fill();
    SortListByColumn(scene.list, kSortColumn, 1, true);
    scene.manager.Paint(canvas.dc.GetSafeHdc(), RECT{0, 0, kWidth, kHeight});
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ListRefresh)->Unit(benchmark::kMillisecond);

// The baseline's order of the rows: keys parsed once, an index sorted stably.
void PlainOrder(const std::vector<Row>& grid, std::vector<double>& keys, std::vector<int>& order) {
  keys.resize(grid.size());
  for (size_t r = 0; r < grid.size(); ++r) keys[r] = std::strtod(grid[r][kSortColumn].c_str(), nullptr);
  order.resize(grid.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
}

void BM_QPainterGrid(benchmark::State& state) {
  InitUi();
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  std::vector<Row> grid;
  std::vector<double> keys;
  std::vector<int> order;
  for (auto _ : state) {
    grid = Texts();
    PlainOrder(grid, keys, order);
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::black);
    painter.setPen(Qt::white);
    const int visible = std::min<int>(kHeight / kRowHeight + 1, static_cast<int>(order.size()));
    for (int v = 0; v < visible; ++v) {
      const Row& row = grid[order[v]];
      for (int c = 0; c < kColumns; ++c) {
        painter.drawText(QRect(c * kColumnWidth, v * kRowHeight, kColumnWidth, kRowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(row[c].c_str()));
      }
    }
    painter.end();
    benchmark::DoNotOptimize(image.bits());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_QPainterGrid)->Unit(benchmark::kMillisecond);

// Before timing: the list holds every row, in the baseline's order, with the same texts.
void CheckSameRows() {
  InitUi();
  ListScene scene;
  scene.Fill();
  SortListByColumn(scene.list, kSortColumn, 1, true);
  std::vector<double> keys;
  std::vector<int> order;
  PlainOrder(Texts(), keys, order);
  bool same = scene.list->GetCount() == kRows;
  for (int r = 0; same && r < kRows; ++r) {
    for (int c = 0; same && c < kColumns; ++c) {
      const char* text = scene.list->GetRowText(r, c);
      same = text && Texts()[static_cast<size_t>(order[static_cast<size_t>(r)])][c] == text;
    }
  }
  if (!same) {
    std::printf("the list's rows differ from the baseline's grid\n");
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return krvbench::RunWithRatios(
      argc, argv, [] { CheckSameRows(); },
      [](const krvbench::RatioReporter& times) {
        if (const auto ratio = times.Ratio("BM_ListRefresh", "BM_QPainterGrid"))
          krvbench::PrintFigure(krvbench::goals::kGenericList,
                                "list fill + sort + paint / bare QPainter grid (" + std::to_string(kRows) + " x " +
                                    std::to_string(kColumns) + ")",
                                *ratio);
      });
}
