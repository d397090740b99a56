// Market data answers of the local market server.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_KLINE_DAYLINE.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_KLINE_MIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_STOCKNAME.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_USCQ.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_INDUSTRYRANK.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_RANK.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_USINDUSTRYBASEINFO.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_TICK.pb.h"
#include "tools/marketsim/AnalysisHandlers.h"
#include "tools/marketsim/ChartSeries.h"
#include "tools/marketsim/MarketClock.h"
#include "tools/marketsim/MarketData.h"
#include "tools/marketsim/MarketIndices.h"
#include "tools/marketsim/MarketLists.h"
#include "tools/marketsim/MovingStates.h"
#include "tools/marketsim/RequestHandlers.h"
#include "tools/marketsim/StockPageHandlers.h"

namespace marketsim {
namespace {

// Wraps a payload kept by FixedReplies as an ordinary successful reply: kMsgReply with result 0.
Reply KeptReply(const std::string& payload) {
  Reply r;
  r.payload = payload;
  return r;
}

// The upper bound on page sizes for bars and industry rankings.
constexpr int kMaxPage = 2000;
// A ranking answers up to the largest list the terminal asks for in one request (the whole market of
// Hong Kong or the US, 10,000 rows), so that a page picking rows of it by name finds them at any size.
constexpr int kMaxRankRows = 10000;

// Paging counts back from the newest data: page -1 (or 0) is the newest page.
std::pair<int, int> PageRange(int total, int page, int size) {
  // Example with 1000 bars and size 300: page -1 or 1 gives [700,1000), page 2 gives [400,700),
  // page 4 gives [0,100), and page 5 gives an empty range at 0.
  size = std::clamp(size, 1, kMaxPage);
  const int back = page < 0 ? -page - 1 : std::max(page - 1, 0);
  const int end = std::max(0, total - back * size);
  return {std::max(0, end - size), end};
}

int YmdToDay(int ymd) {
  // Days since 1970-01-01 of a YYYYMMDD date (civil-from-days inverse).
  int y = ymd / 10000, m = ymd / 100 % 100, d = ymd % 100;
  // Counting years from March puts the leap day at the end of the year, so month lengths follow a
  // fixed pattern.
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The first day of 1970 comes out as 0, and DayToYmd maps 0 back to it; both functions assume
  // the proleptic Gregorian calendar.
  return era * 146097 + doe - 719468;
}

// This is the inverse of YmdToDay and returns a YYYYMMDD integer.
int DayToYmd(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp + (mp < 10 ? 3 : -9);
  return int((yoe + era * 400 + (m <= 2)) * 10000 + m * 100 + d);
}

// Shared by the day-line and minute-line answers. It resolves the stock and period, cuts the
// series to the requested dates, applies the moving states, and sends one page of bars together
// with the total count.
template <class Res, class Req>
Reply Bars(const MarketData& data, const Req& req, int64_t now, bool minutes, int swingSeconds) {
  Res res;
  const SimStock* stock = data.Find(req.m_stockid());
  if (!stock) return Refuse(res, "股票代码不存在");
  // Day-line requests number their periods 1 day, 2 week, 3 month, 4 year.
  const int period = minutes ? req.m_klinetype() : req.m_klinetype() + 5;
  // Example: a day-line klinetype of 2 becomes period 7, while a klinetype of 5 becomes 10 and is
  // refused. Minute periods must lie between 1 and 5.
  if (minutes ? (period < 1 || period > 5) : (period < 6 || period > 9)) return Refuse(res, "K线类型错误");
  // Dates are the market's own: the series ends at the market's present minute or at the end of the
  // end date, whichever comes first.
  const int64_t nowWall = WallClock(MarketOf(*stock), now);
  int64_t end = nowWall;
  // The end date is taken as its last second, (day + 1) * 86400 - 1, and is never later than the
  // market's present moment.
  if (req.m_enddate() > 0) end = std::min<int64_t>(nowWall, int64_t(YmdToDay(req.m_enddate()) + 1) * 86400 - 1);
  // The number of bars fetched before any date or page filtering: 2000 for minute bars and 1500
  // for day bars.
  const int all = minutes ? 2000 : 1500;
  auto bars = ChartBarsUpTo(data, *stock, period, req.m_extype(), all, end);
  if (req.m_startdate() > 0) {
    // The erase relies on lower_bound, so the bars must be in ascending time order. Bars before
    // the start of the start date are dropped.
    const int64_t from = StampOfWall(int64_t(YmdToDay(req.m_startdate())) * 86400);
    bars.erase(bars.begin(), std::lower_bound(bars.begin(), bars.end(), from,
                                              [](const SimBar& b, int64_t t) { return b.time < t; }));
  }
  // The newest bar is moved only when the series reaches the present. A request with an earlier
  // end date keeps its bars fixed.
  if (end == nowWall && swingSeconds > 0) MoveIndicatorStates(*stock, bars, now, swingSeconds);
  const auto [first, last] = PageRange(int(bars.size()), req.m_page(), req.m_singlesize() > 0 ? req.m_singlesize() : 300);
  res.set_m_stockid(stock->code);
  res.set_m_klinetype(period);
  // The count reflects all bars after date filtering, not only the page that is sent.
  res.set_m_iallcount(int(bars.size()));
  for (int i = first; i < last; ++i) {
    auto* k = res.add_m_klineay();
    k->set_m_time(bars[i].time);
    k->set_m_open(bars[i].open);
    k->set_m_high(bars[i].high);
    k->set_m_low(bars[i].low);
    k->set_m_close(bars[i].close);
    k->set_m_volume(bars[i].volume);
    k->set_m_amount(bars[i].amount);
  }
  return Send(res);
}

// Close carries the current price, not the previous close, which goes in lastclose.
template <class Item>
void FillQuote(Item* item, const SimStock& stock, const SimQuote& q) {
  item->set_m_stockid(stock.code);
  item->set_m_newprice(q.price);
  item->set_m_high(q.high);
  item->set_m_low(q.low);
  item->set_m_open(q.open);
  item->set_m_close(q.price);
  item->set_m_lastclose(q.lastClose);
  item->set_m_volume(q.volume);
}

// Dividend, returns and the short-selling rate: every column of the terminal's lists has a value.
template <class Item>
void FillValuation(Item* item, const SimStock& stock, const SimQuote& q) {
  // Example with seed 123 and lastClose 10: dividend 0.03, return on equity 14.3, return on assets
  // 1.3, shortable (flag 4), and annual interest 0.053.
  item->set_m_ddividend(std::round(q.lastClose * (stock.seed % 40)) / 1000.0);
  item->set_m_dreturnonequity(2 + (stock.seed % 250) / 10.0);
  item->set_m_dreturnonassets(1 + (stock.seed % 120) / 10.0);
  // About one stock in three can be sold short, at 1% to 9% a year.
  item->set_m_ilimitbus(stock.seed % 3 == 0 ? 4 : 0);
  item->set_m_dannulinterest(0.01 + (stock.seed % 80) / 1000.0);
}

// Percent change from the previous close; a non-positive previous close gives 0. Example: price 11
// against 10 gives 10.
double RiseRate(const SimQuote& q) { return q.lastClose > 0 ? (q.price - q.lastClose) / q.lastClose * 100 : 0; }

}  // namespace

// The reply depends only on the request bytes and the fixed market tables, so identical payloads
// reuse the kept bytes. Refusals return before Keep and are never stored.
Reply RequestHandlers::StockNames(const std::string& payload) {
  if (const std::string* kept = m_stockNameReplies.Find(payload)) return KeptReply(*kept);
  QZ::QZ_VXN_ASK_STOCKEX_STOCKNAME_REQ req;
  QZ::QZ_VXN_ASK_STOCKEX_STOCKNAME_RES res;
  if (!req.ParseFromString(payload)) return Refuse(res, "请求无法解析");
  std::vector<std::string> markets(req.m_marktypeary().begin(), req.m_marktypeary().end());
  for (const auto& ind : m_data.Industries()) {
    auto* base = res.add_m_marketindustrybase();
    base->set_m_industry(ind.code);
    base->set_m_classmode(ind.classMode);
    base->set_m_industrykname(ind.name);
    base->set_m_industrykenname(ind.enName);
  }
  // Ids are numbered from 1 in the order the stocks are sent, so they depend on the markets asked
  // for.
  int64_t id = 1;
  // A stock passes if its market type is listed, or if "CNS" is listed and the stock is not CNS. A
  // list naming CNS therefore passes every stock.
  for (const auto& s : m_data.Stocks()) {
    // The terminal asks for "CNS"; an empty list means every market.
    if (!markets.empty() && std::find(markets.begin(), markets.end(), s.marketType) == markets.end() &&
        !(s.marketType != "CNS" && std::find(markets.begin(), markets.end(), "CNS") != markets.end()))
      continue;
    auto* item = res.add_m_stocknameary();
    item->set_m_i64id(id++);
    item->set_m_stockid(s.code);
    item->set_m_stockname(s.name);
    item->set_m_iuseflag(s.useFlag);
    item->set_m_varieties(s.varieties);
    item->add_m_marketindustry(s.board);
    item->add_m_marketindustry(s.industry);
  }
  res.set_m_inameupdatetime(20150801);
  Reply reply = Send(res);
  // Only successful replies are stored.
  m_stockNameReplies.Keep(payload, reply.payload);
  return reply;
}

Reply RequestHandlers::CorpActions(const std::string& payload) {
  if (const std::string* kept = m_corpActionReplies.Find(payload)) return KeptReply(*kept);
  QZ::QZ_VXN_ASK_STOCKEX_USCQ_REQ req;
  QZ::QZ_VXN_ASK_STOCKEX_USCQ_RES res;
  // Refuse cannot be used here, because this message names its error fields m_ierrcode and
  // m_strinfo.
  if (!req.ParseFromString(payload)) {
    res.set_m_ierrcode(1);
    res.set_m_strinfo("请求无法解析");
    return Send(res);
  }
  // One dividend a year for every tenth stock of the market asked for.
  int64_t id = 1;
  for (const auto& s : m_data.Stocks()) {
    if (!req.m_strmarkettype().empty() && s.marketType != req.m_strmarkettype()) continue;
    for (const SimCorpAction& action : CorpActionsOf(s)) {
      const int date = action.date;
      // A zero bound means no bound. Both bounds are inclusive and compared as YYYYMMDD integers.
      if (req.m_lbegintime() > 0 && date < req.m_lbegintime()) continue;
      if (req.m_lendtime() > 0 && date > req.m_lendtime()) continue;
      auto* cq = res.add_m_cqdataay();
      cq->set_m_i64id(id++);
      cq->set_m_strstockid(s.code);
      cq->set_m_ldividendate(date);
      cq->set_m_paymentdate(date + 7);
      cq->set_m_ddividratio(action.dividend);
      cq->set_m_iradioold(action.radioOld);
      cq->set_m_iradionew(action.radioNew);
      cq->set_m_strmarkettype(s.marketType);
    }
  }
  Reply reply = Send(res);
  m_corpActionReplies.Keep(payload, reply.payload);
  return reply;
}

Reply RequestHandlers::UsIndustries(const std::string& payload) {
  QZ::QZ_VXN_ASK_STOCK_USINDUSTRYBASEINFO_REQ req;
  QZ::QZ_VXN_ASK_STOCK_USINDUSTRYBASEINFO_RES res;
  // A failed parse is not refused: the whole industry table is sent anyway, with the market id
  // taken from whatever the request held.
  req.ParseFromString(payload);
  for (const auto& ind : m_data.Industries()) {
    auto* item = res.add_m_industrydataay();
    item->set_m_strmarketid(ind.code);
    item->set_m_strmarketname(ind.name);
    item->set_m_iclassmodecode(ind.classMode);
  }
  res.set_m_strmarketid(req.m_strmarketid());
  return Send(res);
}

Reply RequestHandlers::StockDetail(const std::string& payload, int64_t now) {
  QZ::QZ_VXN_ASK_STOCK_DETAIL_REQ req;
  QZ::QZ_VXN_ASK_STOCK_DETAIL_RES res;
  if (!req.ParseFromString(payload)) return Refuse(res, "请求无法解析");
  typedef QZ::QZ_VXN_ASK_STOCK_DETAIL_RES_QZ_VXN_STOCKDETAIL Detail;
  // Reads bids[0] and asks[0], so Levels must fill at least one level on each side.
  auto fill = [&](const SimStock* s, Detail* d) {
    const SimQuote q = m_data.QuoteAt(*s, now);
    FillQuote(d, *s, q);
    std::vector<std::pair<double, int>> bids, asks;
    m_data.Levels(*s, q, &bids, &asks);
    d->set_m_buyprice1(bids[0].first);
    d->set_m_sellprice1(asks[0].first);
    d->set_m_yearhigh(q.high * 1.35);
    d->set_m_yearlow(q.low * 0.7);
    d->set_m_rate(RiseRate(q));
    d->set_m_rise(q.price - q.lastClose);
    d->set_m_time(q.time);
    d->set_m_operationtime(now);
    d->set_m_dalltrade(q.amount);
    d->set_m_damplitude(q.lastClose > 0 ? (q.high - q.low) / q.lastClose * 100 : 0);
    // The volume is split into 48% inside and the rest outside; for example, a volume of 1001
    // gives 480 and 521.
    d->set_m_dinvolume(std::floor(q.volume * 0.48));
    d->set_m_doutvolume(q.volume - std::floor(q.volume * 0.48));
    // Total equity is a quarter above the float: 800 floating shares give 1000. Earnings per share
    // is 5% of the previous close, so 10 gives 0.5.
    d->set_m_i64totalequity(s->floatShares * 5 / 4);
    d->set_m_i64float(s->floatShares);
    d->set_m_dearningspershare(std::round(q.lastClose * 5) / 100.0);
    d->set_m_dpb(1 + (s->seed % 60) / 10.0);
    d->set_m_dliangbi(0.5 + (s->seed % 20) / 10.0);
    FillValuation(d, *s, q);
    FillStockPageDetail(d, *s, q);
  };
  // A request may name one code a hundred thousand times: each stock is quoted once, the reply is
  // summed before it is written, so that an answer beyond the frame limit is refused before anything
  // is built, and memory follows what is sent. An item is a stock code, or a list or industry code
  // that stands for all its stocks.
  std::map<const SimStock*, std::string> itemOf;
  // Holds pointers to the map's strings. Map nodes do not move on insertion, so these pointers
  // stay valid while later stocks are added.
  std::vector<const std::string*> order;
  std::size_t total = 0;
  auto add = [&](const SimStock* s) {
    // A repeated stock reuses its built bytes, but each repeat still counts toward the total and
    // is written again, in request order.
    auto [at, fresh] = itemOf.try_emplace(s);
    if (fresh) {
      Detail d;
      fill(s, &d);
      AppendItem(at->second, QZ::QZ_VXN_ASK_STOCK_DETAIL_RES::kMStockDetailAyFieldNumber, d);
    }
    total += at->second.size();
    order.push_back(&at->second);
    // Returns false as soon as the running size passes the limit, before the remaining items are
    // built.
    return total <= kMaxReplyBytes;
  };
  for (const auto& field : req.m_stockiday()) {
    bool fits = true;
    if (const SimStock* s = m_data.Find(field)) {
      fits = add(s);
    } else if (IsListCode(m_data, CodeText(field))) {
      for (const SimStock* member : ListMembers(m_data, req.m_markettype(), CodeText(field), "")) {
        if (!(fits = add(member))) break;
      }
    }
    if (!fits) return Refuse(res, "请求的股票过多，应答超过帧长上限");
  }
  std::string items;
  items.reserve(total);
  for (const std::string* item : order) items += *item;
  // The message is serialized without its items, and the items' bytes are appended afterwards.
  // This parses the same as a message that held the items, because the repeated field's elements
  // may follow the other fields.
  res.set_m_markettype(req.m_markettype());
  Reply r = Send(res);
  r.payload += items;
  return r;
}

Reply RequestHandlers::KlineDay(const std::string& payload, int64_t now) {
  QZ::QZ_VXN_ASK_KLINE_DAYLINE_REQ req;
  QZ::QZ_VXN_ASK_KLINE_DAYLINE_RES res;
  if (!req.ParseFromString(payload)) return Refuse(res, "请求无法解析");
  return Bars<QZ::QZ_VXN_ASK_KLINE_DAYLINE_RES>(m_data, req, now, false, m_script.StateSwingSeconds());
}

Reply RequestHandlers::KlineMin(const std::string& payload, int64_t now) {
  QZ::QZ_VXN_ASK_KLINE_MIN_REQ req;
  QZ::QZ_VXN_ASK_KLINE_MIN_RES res;
  if (!req.ParseFromString(payload)) return Refuse(res, "请求无法解析");
  return Bars<QZ::QZ_VXN_ASK_KLINE_MIN_RES>(m_data, req, now, true, m_script.StateSwingSeconds());
}

Reply RequestHandlers::Tick(const std::string& payload, int64_t now) {
  QZ::QZ_VXN_ASK_TICK_REQ req;
  QZ::QZ_VXN_ASK_TICK_RES res;
  if (!req.ParseFromString(payload)) return Refuse(res, "请求无法解析");
  const SimStock* s = m_data.Find(req.m_stockid());
  if (!s) return Refuse(res, "股票代码不存在");
  // Indexes take their own tick answer, which still echoes the request's tick state.
  if (IsSimIndex(*s)) {
    FillIndexTickReply(m_data, *s, now, &res);
    res.set_m_itickstate(req.m_itickstate());
    return Send(res);
  }
  const SimQuote q = m_data.QuoteAt(*s, now);
  auto* pk = res.add_m_spankou();
  FillQuote(pk, *s, q);
  pk->set_m_time(q.time);
  pk->set_m_operationtime(now);
  pk->set_m_stockname(s->name);
  std::vector<std::pair<double, int>> bids, asks;
  m_data.Levels(*s, q, &bids, &asks);
  pk->set_m_buyprice1(bids[0].first);
  pk->set_m_buyvolume1(bids[0].second);
  pk->set_m_sellprice1(asks[0].first);
  pk->set_m_sellvolume1(asks[0].second);
  // Flag 1 (and the five-day view) ask for several days; each day lists its own points.
  const int days = req.m_iflag() == 1 || req.m_iflag() == 5 ? 5 : 1;
  // Days are written oldest first, and their points share one flat list.
  for (int d = days - 1; d >= 0; --d) {
    const auto ticks = ChartTicks(m_data, *s, now, d);
    for (const auto& t : ticks) {
      auto* item = res.add_m_tickdataay();
      item->set_m_price(t.price);
      item->set_m_time(t.time);
      item->set_m_volume(t.volume);
      item->set_m_dtrade(t.amount);
    }
    auto* day = res.add_m_tickdayay();
    // Each day entry records its date and the number of points it owns, so the flat list can be
    // split back into days in order.
    day->set_m_idate(DayToYmd(ChartTickDay(*s, now, d)));
    day->set_m_iticknum(int(ticks.size()));
  }
  res.set_m_itickstate(req.m_itickstate());
  res.set_m_serverstate("1");
  AddFundInflow(&res);
  return Send(res);
}

Reply RequestHandlers::StockRank(const std::string& payload, int64_t now) {
  QZ::QZ_VXN_ASK_STOCK_RANK_REQ req;
  QZ::QZ_VXN_ASK_STOCK_RANK_RES res;
  if (!req.ParseFromString(payload)) return Refuse(res, "请求无法解析");
  auto stocks = ListMembers(m_data, req.m_strmarkettype(), req.m_strmarketid(), req.m_strsonmarketid());
  std::vector<std::pair<double, const SimStock*>> rows;
  rows.reserve(stocks.size());
  // Each rise rate is computed once for sorting; the stocks that are shown are quoted again for
  // their rows.
  for (const SimStock* s : stocks) rows.push_back({RiseRate(m_data.QuoteAt(*s, now)), s});
  // Sort type 2 ranks by rise; a negative page asks for the other end of the list.
  const bool ascending = req.m_page() < 0;
  std::stable_sort(rows.begin(), rows.end(), [ascending](const auto& a, const auto& b) {
    return ascending ? a.first < b.first : a.first > b.first;
  });
  // Defaults to 20 rows and is clamped to between 1 and kMaxRankRows.
  const int size = std::clamp(req.m_singlesize() > 0 ? req.m_singlesize() : 20, 1, kMaxRankRows);
  // The page value only chooses the sort direction; rows always start at the top of the sorted
  // list.
  for (int i = 0; i < int(rows.size()) && i < size; ++i) {
    const SimStock& s = *rows[i].second;
    const SimQuote q = m_data.QuoteAt(s, now);
    auto* item = res.add_m_stockdetailay();
    FillQuote(item, s, q);
    item->set_m_rate(rows[i].first);
    item->set_m_rise(q.price - q.lastClose);
    item->set_m_yearhigh(q.high * 1.35);
    item->set_m_yearlow(q.low * 0.7);
    item->set_m_buyprice1(q.price - 0.01);
    item->set_m_sellprice1(q.price + 0.01);
    item->set_m_shiying(8 + (s.seed % 400) / 10.0);
    item->set_m_shijing(1 + (s.seed % 60) / 10.0);
  }
  // The total counts every ranked stock, not just the rows sent.
  res.set_m_total(int(rows.size()));
  res.set_m_strmarketid(req.m_strmarketid());
  res.set_m_strsonmarketid(req.m_strsonmarketid());
  res.set_m_sorttype(req.m_sorttype());
  res.set_m_page(req.m_page());
  return Send(res);
}

Reply RequestHandlers::IndustryRank(const std::string& payload, int64_t now) {
  QZ::QZ_VXN_ASK_STOCK_INDUSTRYRANK_REQ req;
  QZ::QZ_VXN_ASK_STOCK_INDUSTRYRANK_RES res;
  if (!req.ParseFromString(payload)) return Refuse(res, "请求无法解析");
  std::vector<std::tuple<double, std::string, std::string>> rows;
  for (const auto& ind : m_data.Industries()) {
    auto stocks = m_data.Select(req.m_strmarkettype(), "", ind.code);
    // An index is no member of an industry, nor its leading stock.
    stocks.erase(std::remove_if(stocks.begin(), stocks.end(), [](const SimStock* s) { return IsSimIndex(*s); }),
                 stocks.end());
    // Industries with no stock in the market asked for are left out of the ranking and of the
    // total.
    if (stocks.empty()) continue;
    // The leader is the first stock with the highest rise; because the comparison is strict, later
    // stocks that tie do not replace it.
    double sum = 0, best = -1e9;
    std::string leader;
    for (const SimStock* s : stocks) {
      const double rate = RiseRate(m_data.QuoteAt(*s, now));
      sum += rate;
      if (rate > best) best = rate, leader = s->code;
    }
    // An industry's value is the plain mean of its members' rises; for example, 2% and -1% give
    // 0.5.
    rows.emplace_back(sum / stocks.size(), ind.code, leader);
  }
  const bool ascending = req.m_page() < 0;
  // std::sort is not stable, so industries with equal averages may come in any order.
  std::sort(rows.begin(), rows.end(), [ascending](const auto& a, const auto& b) {
    return ascending ? std::get<0>(a) < std::get<0>(b) : std::get<0>(a) > std::get<0>(b);
  });
  // Industry pages are capped at kMaxPage, not at the larger stock ranking limit.
  const int size = std::clamp(req.m_singlesize() > 0 ? req.m_singlesize() : 20, 1, kMaxPage);
  for (int i = 0; i < int(rows.size()) && i < size; ++i) {
    auto* item = res.add_m_industrydetailay();
    item->set_m_strmarketid(std::get<1>(rows[i]));
    item->set_m_dvalue(std::get<0>(rows[i]));
    item->set_m_strstockid(std::get<2>(rows[i]));
  }
  res.set_m_total(int(rows.size()));
  res.set_m_iclassmode(req.m_iclassmode());
  res.set_m_isorttype(req.m_sorttype());
  res.set_m_strmarketid(req.m_strmarketid());
  return Send(res);
}

}  // namespace marketsim
