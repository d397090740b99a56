// Searching the code table as the keyboard wizard does: CRomSpell::Match of one typed pattern over
// 20,000 stock names and codes, beside a plain substring scan of the same texts. The ratio of the
// two is printed after the run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "common/RomSpell.h"

namespace {

struct Stock {
  std::string name;
  std::string code;
};

// Names of two to four GB2312 level-1 characters and codes of the A-share markets, from a fixed seed.
const std::vector<Stock>& Stocks() {
  static const std::vector<Stock> stocks = [] {
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> lead(0xB0, 0xD6);
    std::uniform_int_distribution<int> trail(0xA1, 0xFE);
    std::uniform_int_distribution<int> length(2, 4);
    std::vector<Stock> out;
    for (int i = 0; i < 20000; ++i) {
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
    return out;
  }();
  return stocks;
}

const char kPattern[] = "GZMT";

void BM_RomSpellMatch(benchmark::State& state) {
  CRomSpell spell;
  const auto& stocks = Stocks();
  int patternLength = static_cast<int>(std::strlen(kPattern));
  for (auto _ : state) {
    int hits = 0;
    for (const Stock& s : stocks) {
      int nameLength = static_cast<int>(s.name.size());
      hits += spell.Match(s.name.c_str(), nameLength, s.code.c_str(), kPattern, patternLength) >= 0;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(stocks.size()));
}
BENCHMARK(BM_RomSpellMatch);

void BM_SubstringScan(benchmark::State& state) {
  const auto& stocks = Stocks();
  for (auto _ : state) {
    int hits = 0;
    for (const Stock& s : stocks) {
      hits += std::strstr(s.name.c_str(), kPattern) != nullptr || std::strstr(s.code.c_str(), kPattern) != nullptr;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(stocks.size()));
}
BENCHMARK(BM_SubstringScan);

}  // namespace

int main(int argc, char** argv) {
  return krvbench::RunWithRatios(argc, argv, [](const krvbench::RatioReporter& times) {
    if (const auto ratio = times.Ratio("BM_RomSpellMatch", "BM_SubstringScan")) {
      std::printf("CRomSpell::Match / substring scan over %zu stocks: %.2f\n", Stocks().size(), *ratio);
    }
  });
}
