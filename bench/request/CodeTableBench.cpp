// What the sign-in's code table costs: a reply of 20,000 stocks from the received (compressed) frame
// to the filled cache, against the same work done plainly (zlib's uncompress, the envelope and the
// reply parsed, each stock's record written into a hash map by its code); and GetStockInfo for
// 5,000 codes against 5,000 finds and record copies in such a hash map. Before timing, the cache must
// hold what the plain maps hold. The ratios (medians of interleaved repetitions of CPU time) are
// printed after the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include <zlib.h>
#include <string>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_STOCKNAME.pb.h"
#include "bench/support/RatioReporter.h"
#include "net/AskTypes.h"
#include "net/FrameCodec.h"
#include "net/MarketCache.h"
#include "net/NetPack.h"
#include "net/ReplyRecords.h"
#include "platform/win/Encoding.h"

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

// Plainly: the frame's body inflated, the envelope and the reply parsed, each stock's record (code,
// GBK name, varieties) written into a hash map, the tradable ones into a second one, its boards and
// industries into two more.
struct PlainTables {
  std::unordered_map<std::string, CStockInfo> stocks, tradable;
  std::unordered_map<std::string, std::vector<std::string>> industries, boards;
};

void PlainFrameToTables(const std::string& frame, const NetFrameHeader& header, std::string& inflated,
                        PlainTables& out) {
  uLongf size = header.compressFlag == kFrameFlagZlib ? header.uncompressedLength : header.wireLength;
  inflated.resize(size);
  if (header.compressFlag == kFrameFlagZlib) {
    uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
               reinterpret_cast<const Bytef*>(frame.data() + kFrameHeaderSize), header.wireLength);
  } else {
    inflated.assign(frame, kFrameHeaderSize, std::string::npos);
  }
  QZ::QZ_Net_Pack envelope;
  envelope.ParseFromArray(inflated.data(), static_cast<int>(size));
  QZ::QZ_VXN_ASK_STOCKEX_STOCKNAME_RES parsed;
  for (const auto& [key, entry] : envelope.m_net_pack()) parsed.ParseFromString(entry.m_msg());
  out.stocks.reserve(static_cast<size_t>(parsed.m_stocknameary_size()));
  for (const auto& item : parsed.m_stocknameary()) {
    for (const std::string& group : item.m_marketindustry()) {
      if (group.compare(0, 4, "CNC_") == 0) {
        out.boards[group].push_back(item.m_stockid());
      } else {
        out.industries[item.m_stockid()].push_back(group);
      }
    }
    CStockInfo info;
    std::strncpy(info.szCode, item.m_stockid().c_str(), sizeof(info.szCode) - 1);
    const std::string name = Utf8ToGbk(item.m_stockname());
    std::strncpy(info.szName, name.c_str(), sizeof(info.szName) - 1);
    std::strncpy(info.szVarieties, item.m_varieties().c_str(), sizeof(info.szVarieties) - 1);
    if (item.m_iuseflag() == 2) out.tradable[item.m_stockid()] = info;
    out.stocks[item.m_stockid()] = info;
  }
}

void BM_PlainFrameToTable(benchmark::State& state) {
  const std::string frame = ReplyFrame();
  const NetFrameHeader header = ReadFrameHeader(reinterpret_cast<const unsigned char*>(frame.data()));
  std::string inflated;
  for (auto _ : state) {
    PlainTables tables;
    PlainFrameToTables(frame, header, inflated, tables);
    benchmark::DoNotOptimize(tables.stocks.size());
    state.counters["stocks"] = static_cast<double>(tables.stocks.size());
  }
  state.counters["wire_bytes"] = static_cast<double>(frame.size());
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

// Plainly: the same 5,000 codes found in a hash map of the same records, each record copied out.
void BM_PlainLookup(benchmark::State& state) {
  CodeTableReply table;
  ParseCodeTableReply(CodeTableReplyBytes(), &table, nullptr);
  std::unordered_map<std::string, CStockInfo> stocks;
  for (const auto& [code, info] : table.stocks) stocks.emplace(std::string(code.view()), info);
  std::vector<std::string> codes;
  for (int i = 0; i < kLookups; ++i) codes.push_back(StockCodeText((i * 7919) % kStocks));
  CStockInfo info;
  for (auto _ : state) {
    int found = 0;
    for (const std::string& code : codes) {
      auto it = stocks.find(code);
      if (it != stocks.end()) {
        std::memcpy(&info, &it->second, sizeof info);
        ++found;
      }
    }
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(info.szName[0]);
  }
  state.SetItemsProcessed(state.iterations() * kLookups);
}

BENCHMARK(BM_PlainFrameToTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameToCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetStockInfo)->Unit(benchmark::kMillisecond);

}  // namespace

// Before timing: the frame through the decoder into the cache holds what the plain maps hold, for
// every stock (code, name, varieties) and for the tradable ones.
void CheckSameTables() {
  const std::string frame = ReplyFrame();
  std::string inflated;
  PlainTables plain;
  PlainFrameToTables(frame, ReadFrameHeader(reinterpret_cast<const unsigned char*>(frame.data())), inflated, plain);
  CFrameDecoder decoder;
  std::vector<Net_Pack> entries;
  decoder.Feed(frame.data(), frame.size(), entries);
  CodeTableReply table;
  if (entries.size() != 1 || ParseCodeTableReply(entries.front().m_msg(), &table, nullptr) != ReplyResult::Ok) {
    std::printf("the code table frame did not decode\n");
    std::exit(1);
  }
  CMarketCache cache;
  FillCache(cache, table);
  int differing = plain.stocks.size() == kStocks ? 0 : 1;
  for (const auto& [code, expected] : plain.stocks) {
    CStockInfo info;
    differing += !cache.GetStockInfo(&info, StockCode(code.c_str())) || std::strcmp(info.szCode, expected.szCode) != 0 ||
                 std::strcmp(info.szName, expected.szName) != 0 ||
                 std::strcmp(info.szVarieties, expected.szVarieties) != 0;
  }
  differing += table.tradable.size() != plain.tradable.size();
  std::printf("code table of %zu stocks: %d differ between the cache and the plain maps\n", plain.stocks.size(),
              differing);
  if (differing) std::exit(1);
}

int main(int argc, char** argv) {
  return krvbench::RunWithRatios(
      argc, argv, CheckSameTables,
      [](const krvbench::RatioReporter& times) {
        if (const auto ratio = times.Ratio("BM_FrameToCache", "BM_PlainFrameToTable"))
          std::printf("frame to cache / plain inflate, parse and hash map: %.2f\n", *ratio);
        if (const auto ratio = times.Ratio("BM_GetStockInfo", "BM_PlainLookup"))
          std::printf("GetStockInfo / plain hash-map find and copy: %.2f\n", *ratio);
      });
}
