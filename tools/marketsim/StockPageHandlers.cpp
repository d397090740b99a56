// The local market server's stock-page answers.
#include "tools/marketsim/StockPageHandlers.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_CJMX.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_CJMXTJ_QJ.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "tools/marketsim/TradeTape.h"

namespace marketsim {
namespace {

constexpr int kMaxPageSize = 2000;

// Items [first, last) of `total` for a page counted back from the newest: -1 (or 0) is the newest.
std::pair<int, int> PageFromNewest(int total, int page, int size) {
  // Sizes below 1 become 1, and sizes above kMaxPageSize are capped at it.
  size = std::clamp(size, 1, kMaxPageSize);
  // Pages -1, 0 and 1 all mean the newest page; -2 and 2 mean one page further back. With total
  // 450 and size 200, page -2 gives back 1, end 250 and items [50, 250); page -3 gives [0, 50);
  // page -4 gives an empty range. int64 keeps back * size from overflowing for large page numbers.
  const int64_t back = page < 0 ? -static_cast<int64_t>(page) - 1 : std::max(page - 1, 0);
  const int64_t end = std::max<int64_t>(0, total - back * size);
  return {static_cast<int>(std::max<int64_t>(0, end - size)), static_cast<int>(end)};
}

}  // namespace

// Rebuilds the whole tape up to now on every request and then cuts one page out of it.
Reply TradeListPage(const MarketData& data, const std::string& payload, int64_t now) {
  QZ::QZ_VXN_ASK_STOCK_CJMX_REQ req;
  QZ::QZ_VXN_ASK_STOCK_CJMX_RES res;
  if (!req.ParseFromString(payload)) return Refuse(res, "请求无法解析");
  const SimStock* s = data.Find(req.m_stockid());
  if (!s) return Refuse(res, "股票代码不存在");
  const std::vector<SimTrade> tape = TradeTape(data, *s, now);
  // A page size of zero or below falls back to 200.
  const auto [first, last] = PageFromNewest(static_cast<int>(tape.size()), req.m_page(),
                                            req.m_singlesize() > 0 ? req.m_singlesize() : 200);
  // Newest first: the terminal appends older pages below.
  for (int i = last - 1; i >= first; --i) {
    auto* item = res.add_m_stockdetailay();
    item->set_m_stockid(s->code);
    item->set_m_newprice(tape[i].price);
    item->set_m_volume(tape[i].volume);
    item->set_m_buyprice1(tape[i].bid);
    item->set_m_sellprice1(tape[i].ask);
    item->set_m_time(tape[i].time);
  }
  res.set_m_stockid(s->code);
  // The count of the whole tape, not of this page, so the terminal can tell how many pages there
  // are.
  res.set_m_iallcount(static_cast<int>(tape.size()));
  return Send(res);
}

Reply TradeVolumeByPrice(const MarketData& data, const std::string& payload, int64_t now) {
  QZ::QZ_VXN_ASK_STOCK_CJMXTJ_QJ_REQ req;
  QZ::QZ_VXN_ASK_STOCK_CJMXTJ_QJ_RES res;
  if (!req.ParseFromString(payload)) return Refuse(res, "请求无法解析");
  const SimStock* s = data.Find(req.m_stockid());
  if (!s) return Refuse(res, "股票代码不存在");
  // Prices are keyed by rounded cents so that floating values of one price share a row; the map
  // keeps the rows in rising price order.
  std::map<int64_t, std::pair<double, int>> byCents;  // price in cents -> volume, trades
  for (const SimTrade& trade : TradeTape(data, *s, now)) {
    auto& slot = byCents[std::llround(trade.price * 100)];
    slot.first += trade.volume;
    slot.second += 1;
  }
  std::vector<std::pair<int64_t, std::pair<double, int>>> rows(byCents.begin(), byCents.end());
  // Any nonzero sort value reverses the order.
  if (req.m_sort() != 0) std::reverse(rows.begin(), rows.end());  // sort 1: highest price first
  // The page is counted back from the end of rows: with sort 0 the first page holds the highest
  // prices, and with a reversed order it holds the lowest ones.
  const auto [first, last] = PageFromNewest(static_cast<int>(rows.size()), req.m_page(),
                                            req.m_singlesize() > 0 ? req.m_singlesize() : 200);
  for (int i = first; i < last; ++i) {
    auto* item = res.add_m_stockdetailay();
    item->set_m_newprice(rows[i].first / 100.0);
    item->set_m_volume(rows[i].second.first);
    item->set_m_dealnumber(rows[i].second.second);
  }
  res.set_m_stockid(s->code);
  return Send(res);
}

// Derived only from stock.seed and the quote, so the same stock always gets the same ratios. The
// big share runs from 0.25 to 0.39 (seed % 15), the middle share is fixed at 0.35, and the small
// share takes the rest, so the six amounts add up to the day's amount before rounding. For
// example, seed 7 gives big 0.32 and small 0.33.
void FillStockPageDetail(QZ::QZ_VXN_ASK_STOCK_DETAIL_RES_QZ_VXN_STOCKDETAIL* item, const SimStock& stock,
                         const SimQuote& quote) {
  // The day's amount split by order size: buyers slightly ahead on rising days.
  const double amount = quote.amount;
  // A zero lastClose falls to the 0.47 buyer share.
  const double buyShare = quote.lastClose > 0 && quote.price >= quote.lastClose ? 0.53 : 0.47;
  const double big = 0.25 + (stock.seed % 15) / 100.0;
  const double middle = 0.35;
  const double small = 1 - big - middle;
  item->set_m_dbuybigsinglee(std::round(amount * buyShare * big));
  item->set_m_dbuymiddlesinglee(std::round(amount * buyShare * middle));
  item->set_m_dbuysmallsinglee(std::round(amount * buyShare * small));
  item->set_m_dsellbigsinglee(std::round(amount * (1 - buyShare) * big));
  item->set_m_dsellmiddlesinglee(std::round(amount * (1 - buyShare) * middle));
  item->set_m_dsellsmallsinglee(std::round(amount * (1 - buyShare) * small));
  // For example, lastClose 20 and seed 12 give 20 * (0.5 + 1.2) = 34, which is sent as 0.34.
  item->set_m_ddividend(std::round(quote.lastClose * (0.5 + stock.seed % 30 / 10.0)) / 100.0);
  // The returns range over 4 to 25.9 for equity and 1 to 9.9 for assets.
  item->set_m_dreturnonequity(4 + (stock.seed % 220) / 10.0);
  item->set_m_dreturnonassets(1 + (stock.seed % 90) / 10.0);
  // Every third seed gets the value 4; the others get 0.
  item->set_m_ilimitbus(stock.seed % 3 == 0 ? 4 : 0);
  item->set_m_dannulinterest(0.02 + (stock.seed % 60) / 1000.0);
}

}  // namespace marketsim
