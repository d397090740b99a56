/*
 * Supplies the synthetic market's fixed index list with seed levels, a test for whether a stock is
 * an index, and each market's twelve industries. It also fills the tick reply of an index. The
 * reply pairs a header taken from MarketData::QuoteAt at the asked moment with the points
 * ChartTicks returns for the same moment, so both describe one instant.
 */
#include "tools/marketsim/MarketIndices.h"

#include <algorithm>
#include <cmath>

#include "tools/marketsim/ChartSeries.h"

namespace marketsim {

// The table is a function-local static, built once on the first call and then shared by reference.
// Callers may keep references into it for the whole run.
const std::vector<SimIndexInfo>& IndexTable() {
  static const std::vector<SimIndexInfo> table = {
      {"SH000001", "上证指数", "CNS", "CNC_INDEX", 3050},
      {"SZ399001", "深证成指", "CNS", "CNC_INDEX", 9800},
      {"SZ399006", "创业板指", "CNS", "CNC_INDEX", 1950},
      {"SH000016", "上证50", "CNS", "CNC_INDEX", 2450},
      {"SH000300", "沪深300", "CNS", "CNC_INDEX", 3600},
      {"SH000688", "科创50", "CNS", "CNC_INDEX", 880},
      {"HKHSI", "恒生指数", "HKS", "HKC_INDEX", 17800},
      {"HKHSCEI", "国企指数", "HKS", "HKC_INDEX", 6100},
      {"HKHSCCI", "红筹指数", "HKS", "HKC_INDEX", 3500},
      {"HKHSTECH", "恒生科技指数", "HKS", "HKC_INDEX", 3800},
      {"HKHSCI", "恒生综合指数", "HKS", "HKC_INDEX", 2650},
      {"HKHSMI", "恒生香港中型股指数", "HKS", "HKC_INDEX", 3900},
      {"US_S_QQINDEX", "纳斯达克指数", "USS", "USC_INDEX", 15600},
      {"US_S_DJINDEX", "道琼斯指数", "USS", "USC_INDEX", 38500},
      {"US_S_SPINDEX", "标普500指数", "USS", "USC_INDEX", 5000},
  };
  return table;
}

// Only the board string decides whether a stock is an index; the market type is not consulted. A
// stock on any other board, including an empty one, is never an index.
bool IsSimIndex(const SimStock& stock) {
  return stock.board == "CNC_INDEX" || stock.board == "HKC_INDEX" || stock.board == "USC_INDEX";
}

std::vector<SimIndustry> IndustriesOf(const std::string& marketType) {
  static const char* const kCn[][3] = {
      {"IND801010", "银行", "Banks"},        {"IND801020", "医药生物", "Pharma"},    {"IND801030", "电子", "Electronics"},
      {"IND801040", "计算机", "Software"},   {"IND801050", "食品饮料", "Food"},      {"IND801060", "汽车", "Autos"},
      {"IND801070", "房地产", "Real Estate"}, {"IND801080", "有色金属", "Metals"},    {"IND801090", "化工", "Chemicals"},
      {"IND801100", "传媒", "Media"},        {"IND801110", "电力设备", "Power"},     {"IND801120", "非银金融", "Finance"}};
  static const char* const kHk[][3] = {
      {"HKI0001", "恒生金融业", "Financials"},     {"HKI0002", "恒生地产建筑业", "Properties"},
      {"HKI0003", "恒生资讯科技业", "IT"},          {"HKI0004", "恒生非必需性消费业", "Consumer Disc."},
      {"HKI0005", "恒生必需性消费业", "Consumer Staples"}, {"HKI0006", "恒生医疗保健业", "Healthcare"},
      {"HKI0007", "恒生工业", "Industrials"},       {"HKI0008", "恒生能源业", "Energy"},
      {"HKI0009", "恒生原材料业", "Materials"},      {"HKI0010", "恒生公用事业", "Utilities"},
      {"HKI0011", "恒生电讯业", "Telecom"},          {"HKI0012", "恒生综合企业", "Conglomerates"}};
  static const char* const kUs[][3] = {
      {"USI1001", "半导体", "Semiconductors"},  {"USI1002", "软件服务", "Software"},     {"USI1003", "互联网", "Internet"},
      {"USI1004", "生物科技", "Biotech"},        {"USI1005", "银行", "Banks"},           {"USI1006", "零售", "Retail"},
      {"USI1007", "电动汽车", "Electric Vehicles"}, {"USI1008", "能源", "Energy"},      {"USI1009", "传媒娱乐", "Media"},
      {"USI1010", "航空航天", "Aerospace"},      {"USI1011", "医疗器械", "Medical Devices"}, {"USI1012", "房地产信托", "REITs"}};
  // Any market type other than exactly "HKS" or "USS", including an empty or unknown one, gets the
  // A-share table.
  const auto* table = marketType == "HKS" ? kHk : marketType == "USS" ? kUs : kCn;
  // Class mode 2 goes only to exactly "CNS". An unknown type such as "" therefore gets the A-share
  // rows with class mode 1.
  const int classMode = marketType == "CNS" ? 2 : 1;
  std::vector<SimIndustry> out;
  // The bound 12 is fixed and each table has exactly twelve rows. A row added to one table is
  // never read unless this count changes with it.
  for (int i = 0; i < 12; ++i) out.push_back({table[i][0], classMode, table[i][1], table[i][2]});
  return out;
}

std::vector<SimTick> IndexTicks(const MarketData& data, const SimStock& index, int64_t now) {
  return ChartTicks(data, index, now, 0);
}

void FillIndexTickReply(const MarketData& data, const SimStock& index, int64_t now, QZ::QZ_VXN_ASK_TICK_RES* res) {
  const std::vector<SimTick> ticks = IndexTicks(data, index, now);
  // The header is the quote of this moment, which the last point of the day shown equals.
  const SimQuote day = data.QuoteAt(index, now);
  // A reply carries a single header entry, filled from the quote at now rather than from the tick
  // list.
  auto* pk = res->add_m_spankou();
  pk->set_m_stockid(index.code);
  pk->set_m_stockname(index.name);
  pk->set_m_newprice(day.price);
  pk->set_m_lastclose(day.lastClose);
  pk->set_m_open(day.open);
  pk->set_m_high(day.high);
  pk->set_m_low(day.low);
  pk->set_m_volume(day.volume);
  pk->set_m_time(day.time);
  // m_time is the quote's own time, while the operation time is the moment the reply is computed
  // for.
  pk->set_m_operationtime(now);
  // One tick item is added per point, in the order ChartTicks returns them, with the point's
  // amount as m_dtrade.
  for (const SimTick& t : ticks) {
    auto* item = res->add_m_tickdataay();
    item->set_m_price(t.price);
    item->set_m_time(t.time);
    item->set_m_volume(t.volume);
    item->set_m_dtrade(t.amount);
  }
  // The single day record's count must equal the number of tick items added above, since both come
  // from the same vector.
  auto* dayRecord = res->add_m_tickdayay();
  dayRecord->set_m_iticknum(int(ticks.size()));
  res->set_m_serverstate("1");
}

}  // namespace marketsim
