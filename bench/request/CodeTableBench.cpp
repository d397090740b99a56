// What the sign-in's code table costs: a reply of 20,000 stocks from the received frame to the
// filled cache, and GetStockInfo for 5,000 codes, each against parsing the bare reply alone. The
// ratios are printed after the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_STOCKNAME.pb.h"
#include "bench/support/RatioReporter.h"
#include "net/AskTypes.h"
#include "net/FrameCodec.h"
#include "net/MarketCache.h"
#include "net/NetPack.h"
#include "net/ReplyRecords.h"

namespace {

constexpr int kStocks = 20000;
constexpr int kLookups = 5000;

std::string StockCodeText(int i) {
  static const char* const kPrefixes[] = {"SH", "SZ", "BJ", "US"};
  char code[16];
  std::snprintf(code, sizeof(code), "%s%06d", kPrefixes[i % 4], i);
  return code;
}

// A code table as the server sends it: names in UTF-8, boards and one industry per stock.
const std::string& CodeTableReplyBytes() {
  static const std::string bytes = [] {
    QZ::QZ_VXN_ASK_STOCKEX_STOCKNAME_RES reply;
    for (int k = 0; k < 30; ++k) {
      auto* base = reply.add_m_marketindustrybase();
      base->set_m_industry("IND" + std::to_string(k));
      base->set_m_classmode(2);
      base->set_m_industrykname("\xE8\xA1\x8C\xE4\xB8\x9A" + std::to_string(k));
      base->set_m_industrykenname("Industry " + std::to_string(k));
    }
    for (int i = 0; i < kStocks; ++i) {
      auto* item = reply.add_m_stocknameary();
      item->set_m_stockid(StockCodeText(i));
      item->set_m_stockname("\xE8\xB4\xB5\xE5\xB7\x9E\xE8\x8C\x85\xE5\x8F\xB0" + std::to_string(i));
      item->set_m_iuseflag(i % 3 == 0 ? 1 : 2);
      item->set_m_varieties(std::string(28, '0') + (i % 2 ? "Y" : "N") + "0000000000");
      item->add_m_marketindustry(i % 2 ? "CNC_SHA" : "CNC_SZA");
      item->add_m_marketindustry("IND" + std::to_string(i % 30));
    }
    return reply.SerializeAsString();
  }();
  return bytes;
}

std::string ReplyFrame() {
  Min_Net_MsgBody head;
  InitMsgBody(head, 1, ASK_STOCKEX_STOCKNAME, 0, 7);
  std::string envelope;
  BuildEnvelope(envelope, head, CodeTableReplyBytes());
  std::string frame;
  EncodeFrame(envelope, 5, frame);
  return frame;
}

void FillCache(CMarketCache& cache, const CodeTableReply& table) {
  cache.SetStockTable(table.stocks);
  cache.SetTradableStockTable(table.tradable);
  cache.SetStockIndustries(table.industries);
  for (const auto& [board, codes] : table.boards) cache.SetBoardList(board, codes);
}

void BM_BareParse(benchmark::State& state) {
  const std::string& reply = CodeTableReplyBytes();
  for (auto _ : state) {
    QZ::QZ_VXN_ASK_STOCKEX_STOCKNAME_RES parsed;
    parsed.ParseFromString(reply);
    benchmark::DoNotOptimize(parsed.m_stocknameary_size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
}

void BM_FrameToCache(benchmark::State& state) {
  const std::string frame = ReplyFrame();
  CFrameDecoder decoder;
  std::vector<Net_Pack> entries;
  for (auto _ : state) {
    entries.clear();
    decoder.Feed(frame.data(), frame.size(), entries);
    CodeTableReply table;
    ParseCodeTableReply(entries.front().m_msg(), &table, nullptr);
    CMarketCache cache;
    FillCache(cache, table);
    benchmark::DoNotOptimize(table.stocks.size());
  }
  state.counters["wire_bytes"] = static_cast<double>(frame.size());
}

void BM_GetStockInfo(benchmark::State& state) {
  CodeTableReply table;
  ParseCodeTableReply(CodeTableReplyBytes(), &table, nullptr);
  CMarketCache cache;
  FillCache(cache, table);
  std::vector<StockCode> codes;
  for (int i = 0; i < kLookups; ++i) codes.emplace_back(StockCodeText((i * 7919) % kStocks));
  CStockInfo info;
  for (auto _ : state) {
    int found = 0;
    for (const StockCode& code : codes) found += cache.GetStockInfo(&info, code) ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
}

BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameToCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetStockInfo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return krvbench::RunWithRatios(argc, argv, [](const krvbench::RatioReporter& times) {
    for (const char* name : {"BM_FrameToCache", "BM_GetStockInfo"}) {
      if (const auto ratio = times.Ratio(name, "BM_BareParse")) std::printf("%s / bare parse: %.2f\n", name, *ratio);
    }
  });
}
