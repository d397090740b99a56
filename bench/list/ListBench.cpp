// A stock list of 5,000 rows by 12 columns: filling it (rows made, texts set, laid out), painting
// the rows in view into a memory bitmap, and sorting it by a number column and by a text column
// with the stock lists' comparator. The goal is a refresh of the whole list well inside the
// 30-second refresh period and a paint that costs the rows in view, not the rows in the list.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/support/MemoryCanvas.h"
#include "common/Format.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIManager.h"
#include "platform/win/UiThread.h"

namespace {

constexpr int kRows = 5000;
constexpr int kColumns = 12;
constexpr int kWidth = 1200;
constexpr int kHeight = 700;

// A list of kColumns header items (80 pixels each) in a paint manager without a window.
struct ListScene {
  CPaintManagerUI manager;
  CListUI* list = nullptr;

  ListScene() {
    list = new CListUI();
    for (int c = 0; c < kColumns; ++c) {
      auto* item = new CListHeaderItemUI();
      item->SetFixedWidth(80);
      item->SetText(("col" + std::to_string(c)).c_str());
      list->Add(item);
    }
    manager.AttachDialog(list);
  }

  void Fill() {
    list->RemoveAll();
    char text[32];
    for (int r = 0; r < kRows; ++r) {
      auto* row = new CListTextExtElementUI();
      row->SetFixedHeight(30);
      list->Add(row);
      for (int c = 0; c < kColumns; ++c) {
        // Prices, amounts and codes in a spread that makes sorting do real work.
        unsigned v = (static_cast<unsigned>(r) * 2654435761u + static_cast<unsigned>(c) * 40503u) % 1000000u;
        if (c == 2) {
          std::snprintf(text, sizeof text, "SH%06u", v);
        } else {
          std::snprintf(text, sizeof text, "%.2f", v / 100.0);
        }
        row->SetText(c, text, static_cast<int>(v % 3) - 1);
      }
    }
    manager.SetLayoutRect(RECT{0, 0, kWidth, kHeight});
  }
};

void BM_FillList(benchmark::State& state) {
  ListScene scene;
  for (auto _ : state) {
    scene.Fill();
    benchmark::DoNotOptimize(scene.list->GetCount());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillList)->Unit(benchmark::kMillisecond);

void BM_PaintList(benchmark::State& state) {
  InitUi();
  ListScene scene;
  scene.Fill();
  krvbench::MemoryCanvas canvas(kWidth, kHeight);
  int page = 0;
  for (auto _ : state) {
    // Scroll a page each time, as a user paging through the list would.
    scene.list->GetBody()->SetScrollPos(SIZE{0, (page++ % 100) * 600});
    scene.manager.Paint(canvas.dc.GetSafeHdc(), RECT{0, 0, kWidth, kHeight});
  }
}
BENCHMARK(BM_PaintList)->Unit(benchmark::kMillisecond);

void SortBy(benchmark::State& state, int column, int sortType) {
  ListScene scene;
  scene.Fill();
  bool ascending = true;
  for (auto _ : state) {
    scene.list->SortItems(&CompareListItems<CListTextElementUI>, column, sortType, ascending);
    ascending = !ascending;
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SortByPrice(benchmark::State& state) { SortBy(state, 5, 1); }
void BM_SortByCode(benchmark::State& state) { SortBy(state, 2, 2); }
BENCHMARK(BM_SortByPrice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByCode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
