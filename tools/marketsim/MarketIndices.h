#pragma once
// The indices and industries of the synthetic market, and the intraday ticks of an index: the
// time-share points of its market's sessions (A shares 242 minute points, Hong Kong 332, US 391),
// moving while the session runs, with a calmer line than a stock's.
#include <cstdint>
#include <string>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_TICK.pb.h"
#include "tools/marketsim/MarketData.h"

namespace marketsim {

struct SimIndexInfo {
  const char* code;
  const char* name;        // UTF-8
  const char* marketType;  // "CNS", "HKS", "USS"
  const char* board;       // "CNC_INDEX", "HKC_INDEX", "USC_INDEX"
  double level;            // its usual level, the seed of its walk
};

// Every index the terminal shows: the A-share status bar and index page, the Hong Kong and US index
// pages, and a few more Hong Kong indices for the Hong Kong list of all indices.
const std::vector<SimIndexInfo>& IndexTable();
bool IsSimIndex(const SimStock& stock);

// The industries of one market: class mode 2 for A shares, 1 for Hong Kong and US. Twelve each, so
// that a stock's industry is drawn from its own market's list by the same random step.
std::vector<SimIndustry> IndustriesOf(const std::string& marketType);

// The day's points of an index (the chart's time-share points of its market).
std::vector<SimTick> IndexTicks(const MarketData& data, const SimStock& index, int64_t now);

// The tick reply (30008) of an index.
void FillIndexTickReply(const MarketData& data, const SimStock& index, int64_t now, QZ::QZ_VXN_ASK_TICK_RES* res);

}  // namespace marketsim
