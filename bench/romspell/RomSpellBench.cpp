// One keystroke of the stock search (the keyboard wizard and the search pop-up): the whole path from
// the typed text to the rows' texts (code without prefix, name, region) over a code table of 20,000
// stocks in the request layer, against a plain substring scan of the same 20,000 codes and names.
// Typed texts: pinyin initials, code digits and a Chinese character. The ratio of each (medians of
// interleaved repetitions of CPU time) is printed after the run; the goal is 3.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/SearchList.h"
#include "bench/support/RatioReporter.h"
#include "common/RomSpell.h"
#include "net/ClientAsk.h"

namespace {

constexpr int kStocks = 20000;

struct Stock {
  std::string name;
  std::string code;
};

// Names of two to four GB2312 level-1 characters and codes of the A-share markets, from a fixed seed;
// one of them is "贵州茅台" (GZMT).
const std::vector<Stock>& Stocks() {
  static const std::vector<Stock> stocks = [] {
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> lead(0xB0, 0xD6);
    std::uniform_int_distribution<int> trail(0xA1, 0xFE);
    std::uniform_int_distribution<int> length(2, 4);
    std::vector<Stock> out;
    for (int i = 0; i < kStocks; ++i) {
      Stock s;
      for (int n = length(random); n > 0; --n) {
        s.name.push_back(static_cast<char>(lead(random)));
        s.name.push_back(static_cast<char>(trail(random)));
      }
      char code[16];
      std::snprintf(code, sizeof(code), "%s%06d", i % 2 ? "SZ" : "SH", (i * 7919) % 1000000);
      s.code = code;
      out.push_back(s);
    }
    out[kStocks / 2].name = "\xB9\xF3\xD6\xDD\xC3\xA9\xCC\xA8";
    return out;
  }();
  return stocks;
}

// The request layer's code table, filled once as the sign-in does.
void FillCodeTable() {
  StockInfoMap table;
  for (const Stock& s : Stocks()) {
    CStockInfo info;
    std::memset(&info, 0, sizeof info);
    std::strncpy(info.szCode, s.code.c_str(), sizeof(info.szCode) - 1);
    std::strncpy(info.szName, s.name.c_str(), sizeof(info.szName) - 1);
    info.szVarieties[0] = '0';
    table[StockCode(s.code)] = info;
  }
  theClientAsk.SetStockTable(table);
}

const char* const kTyped[] = {"GZMT", "600", "\xB9\xF3"};

void BM_SearchKeystroke(benchmark::State& state) {
  CRomSpell spell;
  const CString typed(kTyped[state.range(0)]);
  size_t rows = 0;
  for (auto _ : state) {
    const std::vector<StockSearchItem> results = SearchCodeTable(typed, 2, spell);
    for (const StockSearchItem& item : results) {
      StockSearchRow row = MakeSearchRow(item);
      benchmark::DoNotOptimize(row.region.GetString());
    }
    rows = results.size();
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_SearchKeystroke)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_SubstringScan(benchmark::State& state) {
  const auto& stocks = Stocks();
  const char* typed = kTyped[state.range(0)];
  size_t hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (const Stock& s : stocks) {
      hits += std::strstr(s.name.c_str(), typed) != nullptr || std::strstr(s.code.c_str(), typed) != nullptr;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["rows"] = static_cast<double>(hits);
}
BENCHMARK(BM_SubstringScan)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return krvbench::RunWithRatios(
      argc, argv, [] { FillCodeTable(); },
      [](const krvbench::RatioReporter& times) {
        const char* const labels[] = {"initials \"GZMT\"", "code digits \"600\"", "a Chinese character"};
        for (int i = 0; i < 3; ++i) {
          const std::string arg = "/" + std::to_string(i);
          if (const auto ratio = times.Ratio("BM_SearchKeystroke" + arg, "BM_SubstringScan" + arg))
            std::printf("search keystroke / substring scan over %d stocks, %s: %.2f (goal 3)\n", kStocks, labels[i],
                        *ratio);
        }
      });
}
