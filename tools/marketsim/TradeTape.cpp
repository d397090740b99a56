/*
 * Builds a stock's single trades from the minute points that MarketData::Ticks gives. Each pair of
 * consecutive points becomes a few trades in AppendMinute, and their count, volume weights and
 * price offsets are drawn from a hash of the stock's seed and the minute, so one minute always
 * yields the same trades. AppendRunningMinute adds the running minute toward the day's next point,
 * cut off at the present wall time. LiveQuote folds those running trades into the quote of
 * QuoteAt, and LiveOrderBookPush lays ten bid and ten ask levels around that quote, with
 * quantities hashed from now.
 */
#include "tools/marketsim/TradeTape.h"

#include <algorithm>
#include <cmath>

#include "MidWare/ProtoBuf/Proto/VXN_STOCK_PANKOUNEW.pb.h"
#include "tools/marketsim/MarketClock.h"

namespace marketsim {
namespace {

// Mixes two words into one; unsigned arithmetic wraps, so the result depends only on a and b.
uint32_t Hash(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

// The low 24 bits scaled to a fraction in [0, 1).
double TapeUnit(uint32_t h) { return (h & 0xFFFFFF) / double(0x1000000); }

// The trades of the minute that ends at cur.time (prev is the minute before), up to `until`.
void AppendMinute(const SimStock& stock, const SimTick& prev, const SimTick& cur, int64_t until,
                  std::vector<SimTrade>* out) {
  // Volumes are cumulative, so the difference is the minute's volume; fractional lots are floored,
  // and a minute without growth yields no trades.
  const double lots = std::floor(cur.volume - prev.volume);
  if (lots <= 0) return;
  const uint32_t key = Hash(stock.seed, static_cast<uint32_t>(cur.time / 60));
  // From 3 to 10 trades, never more than the lots, so each trade can get at least one lot;
  // weights[12] covers the largest count.
  const int count = static_cast<int>(std::min<double>(3 + key % 8, lots));
  double weights[12];
  double sum = 0;
  // Each weight falls between 1 and 4.
  for (int i = 0; i < count; ++i) sum += weights[i] = 1 + 3 * TapeUnit(Hash(key, i));
  double left = lots;
  // The minute's trades fill the minute before its point (never a break between two sessions).
  const int64_t from = std::max(prev.time, cur.time - 60);
  for (int i = 0; i < count; ++i) {
    SimTrade trade;
    // Times are spread evenly and the last trade lands on cur.time; for example, from 0 to 60 with
    // 4 trades they are 15, 30, 45 and 60.
    trade.time = from + (cur.time - from) * (i + 1) / count;
    // Trades after until are left out, so the running minute shows only the trades up to now.
    if (trade.time > until) return;
    const bool last = i == count - 1;
    trade.volume = last ? left : std::max(1.0, std::floor(lots * weights[i] / sum));
    // Lots 10, 3 trades and weights 1, 2, 1 give min(2, 8) = 2, then min(5, 7) = 5, then the
    // remaining 3, which add up to 10.
    trade.volume = std::min(trade.volume, left - (count - 1 - i));  // every later trade keeps a lot
    left -= trade.volume;
    const double path = prev.price + (cur.price - prev.price) * (i + 1) / count;
    const double tick = OrderBookTick(path);
    // The price follows a straight path from the previous to the current price, and round(2u - 1)
    // moves it by -1, 0 or +1 tick; it never goes below 0.01, and the last trade is exactly
    // cur.price.
    trade.price = last ? cur.price : std::max(0.01, RoundToCent(path + tick * std::round(2 * TapeUnit(Hash(key, 100 + i)) - 1)));
    trade.bid = RoundToCent(trade.price - tick);
    trade.ask = RoundToCent(trade.price + tick);
    out->push_back(trade);
  }
}

// The running minute's trades up to now, after the minute points that Ticks gives.
void AppendRunningMinute(const MarketData& data, const SimStock& stock, const std::vector<SimTick>& ticks, int64_t now,
                         std::vector<SimTrade>* out) {
  if (ticks.empty()) return;
  const SimMarket market = MarketOf(stock);
  const int64_t wall = WallClock(market, now);
  const SessionPosition at = PositionAt(market, wall);
  // There is no running minute once every traded minute of the session has passed.
  if (at.traded >= TradedMinutes(market)) return;  // the session is over
  // The point of the next minute is the end of the running minute, and the last tick is its start.
  const SimQuote q = data.PointOfDay(stock, at.day, at.traded + 1);
  AppendMinute(stock, ticks.back(), SimTick{q.time, q.price, q.volume, q.amount}, StampOfWall(wall), out);
}

}  // namespace

// For example, 9.99 steps by 0.01, 50 by 0.02, and 100 and above by 0.05.
double OrderBookTick(double price) { return price < 10 ? 0.01 : price < 100 ? 0.02 : 0.05; }

std::vector<SimTrade> TradeTape(const MarketData& data, const SimStock& stock, int64_t now) {
  std::vector<SimTrade> tape;
  const std::vector<SimTick> ticks = data.Ticks(stock, now);
  tape.reserve(ticks.size() * 7);
  // Closed minutes are cut at the same instant as the running minute.
  const int64_t until = StampOfWall(WallClock(MarketOf(stock), now));
  for (size_t k = 1; k < ticks.size(); ++k) AppendMinute(stock, ticks[k - 1], ticks[k], until, &tape);
  AppendRunningMinute(data, stock, ticks, now, &tape);
  return tape;
}

SimQuote LiveQuote(const MarketData& data, const SimStock& stock, int64_t now) {
  SimQuote q = data.QuoteAt(stock, now);
  std::vector<SimTrade> running;
  AppendRunningMinute(data, stock, data.Ticks(stock, now), now, &running);
  for (const SimTrade& trade : running) {
    q.price = trade.price;
    q.high = std::max(q.high, trade.price);
    q.low = std::min(q.low, trade.price);
    q.volume += trade.volume;
    // Volume is in lots, and it is multiplied by 100 and by the price to give the amount.
    q.amount += trade.volume * 100 * trade.price;
    q.time = trade.time;
  }
  return q;
}

std::string LiveOrderBookPush(const MarketData& data, const SimStock& stock, int64_t now) {
  const SimQuote q = LiveQuote(data, stock, now);
  QZ::QZ_VXN_STOCK_PANKOUNEW push;
  push.set_m_stockid(stock.code);
  push.set_m_newprice(q.price);
  push.set_m_high(q.high);
  push.set_m_low(q.low);
  push.set_m_open(q.open);
  // Close carries the live price, not the previous close.
  push.set_m_close(q.price);
  push.set_m_lastclose(q.lastClose);
  push.set_m_volume(q.volume);
  push.set_m_time(StampOfWall(WallClock(MarketOf(stock), now)));
  push.set_m_dbeforeprice(q.lastClose);
  push.set_m_isystemstockstate(1);
  push.set_m_damount(q.amount);
  const double tick = OrderBookTick(q.price);
  for (int i = 0; i < 10; ++i) {
    // Quantities move with every push; deeper levels hold more.
    const uint32_t h = Hash(stock.seed ^ static_cast<uint32_t>(now), static_cast<uint32_t>(i));
    auto* bid = push.add_m_buyary();
    bid->set_m_price(RoundToCent(q.price - tick * (i + 1)));
    // Level i holds from 20 up to 20 + (60 + 40i) * 10 lots: up to 620 at the first level and up
    // to 4220 at the tenth.
    bid->set_m_volume(static_cast<int>(20 + (60 + 40 * i) * 10 * TapeUnit(h)));
    auto* ask = push.add_m_sellary();
    ask->set_m_price(RoundToCent(q.price + tick * (i + 1)));
    ask->set_m_volume(static_cast<int>(20 + (60 + 40 * i) * 10 * TapeUnit(h ^ 0x5bd1e995u)));
  }
  return push.SerializeAsString();
}

}  // namespace marketsim
