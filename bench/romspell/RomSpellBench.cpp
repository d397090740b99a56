// One keystroke of the stock search (the keyboard wizard and the search pop-up): the whole path from
// the typed text to the rows' texts (code without prefix, name, region) over a code table of 20,000
// stocks in the request layer, against the plainest search that finds the same rows: every stock put
// to the matcher, the matches ranked and the same row texts made (checked before timing). The
// candidates the search prepares once per code table are timed on their own.
// Typed texts: pinyin initials, code digits and a Chinese character. The ratio of each (medians of
// interleaved repetitions of CPU time) is printed after the run beside its goal (bench/README.md).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/SearchList.h"
#include "bench/support/Goals.h"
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

// The baseline: every stock put to the matcher as it stands (no prepared initials ruling names out),
// the matches ranked with the same order, and the same row texts made.
std::vector<StockSearchItem> PlainSearch(const std::vector<StockSearchCandidate>& candidates, const CString& typed,
                                         const CRomSpell& spell) {
  CString pattern = typed;
  pattern.MakeUpper();
  const std::string_view text(pattern.GetString(), static_cast<size_t>(pattern.GetLength()));
  std::vector<StockSearchItem> items;
  for (const StockSearchCandidate& c : candidates) {
    int nameLength = c.name.GetLength(), patternLength = pattern.GetLength();
    if (spell.Match(c.name.GetString(), nameLength, c.code.c_str(), pattern.GetString(), patternLength) >= 0)
      items.push_back({c.name, c.code});
  }
  auto exchangeCode = [](const StockSearchItem& item) { return item.code.view().substr(2); };
  std::stable_sort(items.begin(), items.end(), [&](const StockSearchItem& a, const StockSearchItem& b) {
    const bool aFirst = exchangeCode(a).starts_with(text), bFirst = exchangeCode(b).starts_with(text);
    if (aFirst != bFirst) return aFirst;
    return exchangeCode(a).size() < exchangeCode(b).size();
  });
  return items;
}

// The code table as the search reads it, without the prepared initials.
const std::vector<StockSearchCandidate>& PlainCandidates() {
  static const std::vector<StockSearchCandidate> candidates = [] {
    std::list<CStockInfo> records;
    theClientAsk.GetStockInfoList(records, 2);
    return ToSearchCandidates(records);
  }();
  return candidates;
}

void BM_PlainSearch(benchmark::State& state) {
  CRomSpell spell;
  const CString typed(kTyped[state.range(0)]);
  size_t rows = 0;
  for (auto _ : state) {
    const std::vector<StockSearchItem> results = PlainSearch(PlainCandidates(), typed, spell);
    for (const StockSearchItem& item : results) {
      StockSearchRow row = MakeSearchRow(item);
      benchmark::DoNotOptimize(row.region.GetString());
    }
    rows = results.size();
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_PlainSearch)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// What the search does once per code table (at sign-in, or when the table is replaced): the records
// read into candidates and their initials prepared.
void BM_PrepareCandidates(benchmark::State& state) {
  CRomSpell spell;
  for (auto _ : state) {
    std::list<CStockInfo> records;
    theClientAsk.GetStockInfoList(records, 2);
    std::vector<StockSearchCandidate> candidates = ToSearchCandidates(records);
    PrepareSearchCandidates(candidates, spell);
    benchmark::DoNotOptimize(candidates.data());
  }
}
BENCHMARK(BM_PrepareCandidates)->Unit(benchmark::kMillisecond);

// Before timing: the baseline finds the search's rows, in its order, for every typed text.
void CheckPlainSearch() {
  CRomSpell spell;
  for (const char* typed : kTyped) {
    const std::vector<StockSearchItem> product = SearchCodeTable(CString(typed), 2, spell);
    const std::vector<StockSearchItem> plain = PlainSearch(PlainCandidates(), CString(typed), spell);
    bool same = product.size() == plain.size();
    for (size_t i = 0; same && i < product.size(); ++i) same = product[i].code == plain[i].code;
    if (!same || product.empty()) {
      std::printf("typed \"%s\": the search finds %zu rows, the baseline %zu, not the same\n", typed, product.size(),
                  plain.size());
      std::exit(1);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  return krvbench::RunWithRatios(
      argc, argv,
      [] {
        FillCodeTable();
        CheckPlainSearch();
      },
      [](const krvbench::RatioReporter& times) {
        const char* const labels[] = {"initials \"GZMT\"", "code digits \"600\"", "a Chinese character"};
        for (int i = 0; i < 3; ++i) {
          const std::string arg = "/" + std::to_string(i);
          if (const auto ratio = times.Ratio("BM_SearchKeystroke" + arg, "BM_PlainSearch" + arg))
            krvbench::PrintFigure(krvbench::goals::kSearchKeystroke,
                                  "search keystroke / plain search over " + std::to_string(kStocks) + " stocks, " +
                                      labels[i],
                                  *ratio);
        }
        if (const auto prepare = times.TimeOf("BM_PrepareCandidates"))
          std::printf("candidates prepared once per code table of %d stocks: %.2f ms\n", kStocks, *prepare);
      });
}
