#include "tools/marketsim/ChartSeries.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "tools/marketsim/MarketClock.h"

namespace marketsim {
namespace {

uint32_t BarHash(uint32_t a, uint32_t b) { return SeedMix(a, b); }

int WallDate(int64_t wallDay) { return DateOfDay(wallDay); }

// One record moves a price from before its ex-date to the level after it, as the terminal's
// backward adjustment does.
double Forward(double p, const SimCorpAction& a) { return p * (1 + a.radioNew / 100.0) + a.dividend / 100.0; }

// Adjusts a bar whose date is `date` (YYYYMMDD).
void Adjust(SimBar& b, int date, int exType, const std::vector<SimCorpAction>& actions) {
  if (exType == 1 || actions.empty()) return;
  double* prices[] = {&b.open, &b.high, &b.low, &b.close};
  for (double* p : prices) {
    // Unadjusted: the series holds forward-adjusted prices, so a bar before an ex-date was traded
    // higher by every record still to come.
    for (auto a = actions.rbegin(); a != actions.rend() && a->date > date; ++a) *p = Forward(*p, *a);
    if (exType == 2) {
      for (const SimCorpAction& a : actions) {
        if (a.date > date) break;
        *p = Forward(*p, a);
      }
    }
    *p = std::round(*p * 100.0) / 100.0;
  }
}

// A bar of the day shown, made of its minute points from traded minute `from` to `to`.
SimBar BarOfPoints(const MarketData& data, const SimStock& stock, int64_t day, int from, int to) {
  SimBar b;
  const SimQuote first = data.PointOfDay(stock, day, from);
  b.open = b.high = b.low = first.price;
  SimQuote q = first;
  for (int m = from + 1; m <= to; ++m) {
    q = data.PointOfDay(stock, day, m);
    b.high = std::max(b.high, q.price);
    b.low = std::min(b.low, q.price);
  }
  b.close = q.price;
  b.volume = q.volume - first.volume;
  b.amount = q.amount - first.amount;
  return b;
}

// A minute bar of a day before the one shown: seeded around the day's close.
SimBar PastMinuteBar(const MarketData& data, const SimStock& stock, int period, int64_t wallStart) {
  const uint32_t h = BarHash(stock.seed ^ uint32_t(period), uint32_t(wallStart / 60));
  SimBar b;
  b.close = RoundToCent(data.DayClose(stock, FloorDiv(wallStart, kDaySeconds)) * (1 + 0.004 * SeedSigned(h)));
  b.open = RoundToCent(b.close * (1 + 0.006 * SeedSigned(h ^ 1)));
  b.high = RoundToCent(std::max(b.open, b.close) * (1 + 0.004 * SeedUnit(h ^ 2)));
  b.low = RoundToCent(std::min(b.open, b.close) * (1 - 0.004 * SeedUnit(h ^ 3)));
  b.volume = std::floor((50 + 2000 * SeedUnit(h ^ 4)) * (period == 1 ? 1 : period == 2 ? 5 : period == 3 ? 15 : period == 4 ? 30 : 60));
  b.amount = b.volume * 100 * (b.open + b.close) / 2;
  return b;
}

// Minute bars: each session cut from its open into spans of the period; the bar of the running
// span ends at the present minute.
std::vector<SimBar> MinuteBars(const MarketData& data, const SimStock& stock, int period, int count, int64_t endWall) {
  static const int kSpan[] = {0, 1, 5, 15, 30, 60};
  const int span = kSpan[std::clamp(period, 1, 5)];
  const SimMarket market = MarketOf(stock);
  const SessionPosition at = PositionAt(market, endWall);
  const int64_t listing = data.ListingDay(stock);
  std::vector<SimBar> bars;
  int64_t day = at.day;
  for (int guard = 0; static_cast<int>(bars.size()) < count && day >= listing && guard < 20000; ++guard) {
    const int upTo = day == at.day ? at.traded : TradedMinutes(market);
    std::vector<SimBar> ofDay;
    const auto& sessions = SessionsOf(market);
    const int64_t midnightStamp = StampOfWall(day * kDaySeconds);
    for (const SimSession& s : sessions) {
      for (int start = s.from; start < s.to; start += span) {
        const int from = TradedMinutesAt(market, start);
        if (from >= upTo && !(from == 0 && upTo == 0 && day == at.day)) continue;
        SimBar b = day == at.day
                       ? BarOfPoints(data, stock, day, from, std::min(TradedMinutesAt(market, std::min(start + span, s.to)), upTo))
                       : PastMinuteBar(data, stock, period, day * kDaySeconds + start * 60);
        b.time = midnightStamp + start * 60;
        ofDay.push_back(b);
      }
    }
    bars.insert(bars.begin(), ofDay.begin(), ofDay.end());
    day = TradingDayBefore(day - 1, 0);
  }
  if (static_cast<int>(bars.size()) > count) bars.erase(bars.begin(), bars.end() - count);
  return bars;
}

// The key of the calendar period (7 week, 8 month, 9 year) that holds a wall day.
int64_t PeriodKey(int period, int64_t day) {
  if (period == 7) return FloorDiv(day + 3, 7);  // weeks from Monday; 1970-01-01 was a Thursday
  const int date = WallDate(day);
  return period == 8 ? date / 100 : date / 10000;
}

// Day bars from the listing day on (the day shown from its quote), and the calendar periods made of
// them: open of the first day, high and low over the days, close of the last, summed volume and
// amount, stamped with the last day's date.
std::vector<SimBar> DayBars(const MarketData& data, const SimStock& stock, int period, int count, int64_t endWall) {
  const SessionPosition at = PositionAt(MarketOf(stock), endWall);
  const int64_t listing = data.ListingDay(stock);
  std::vector<int64_t> days;
  int64_t lastKey = -1;
  int periods = 0;
  for (int64_t day = at.day; day >= listing;) {
    const int64_t dayKey = period == 6 ? day : PeriodKey(period, day);
    if (dayKey != lastKey && ++periods > count) break;
    lastKey = dayKey;
    days.push_back(day);
    day = TradingDayBefore(day - 1, 0);
  }
  std::reverse(days.begin(), days.end());
  std::vector<SimBar> bars;
  int64_t key = 0;
  double prevClose = days.empty() ? 0 : data.DayClose(stock, TradingDayBefore(days.front() - 1, 0));
  for (const int64_t day : days) {
    SimBar d;
    if (day == at.day) {
      const SimQuote q = data.PointOfDay(stock, day, at.traded);
      d.open = q.open, d.high = q.high, d.low = q.low, d.close = q.price, d.volume = q.volume, d.amount = q.amount;
    } else {
      d = data.DayBar(stock, day, prevClose);
    }
    prevClose = d.close;
    d.time = StampOfWall(day * kDaySeconds);
    const int64_t dayKey = period == 6 ? day : PeriodKey(period, day);
    if (bars.empty() || dayKey != key) {
      bars.push_back(d);
      key = dayKey;
      continue;
    }
    SimBar& b = bars.back();
    b.time = d.time;
    b.high = std::max(b.high, d.high);
    b.low = std::min(b.low, d.low);
    b.close = d.close;
    b.volume += d.volume;
    b.amount += d.amount;
  }
  if (static_cast<int>(bars.size()) > count) bars.erase(bars.begin(), bars.end() - count);
  return bars;
}

}  // namespace

std::vector<SimCorpAction> CorpActionsOf(const SimStock& s) {
  std::vector<SimCorpAction> out;
  if (s.seed % 10 != 0) return out;
  for (int year = 2019; year <= 2025; ++year) {
    SimCorpAction a;
    a.date = year * 10000 + 600 + int(1 + s.seed % 28);
    a.dividend = std::round(s.lastClose * 2) / 100.0;
    a.radioOld = 10;
    a.radioNew = year % 3 == 0 ? 12 : 10;
    out.push_back(a);
  }
  return out;
}

std::vector<SimBar> ChartBars(const MarketData& data, const SimStock& stock, int period, int exType, int count,
                              int64_t now) {
  return ChartBarsUpTo(data, stock, period, exType, count, WallClock(MarketOf(stock), now));
}

std::vector<SimBar> ChartBarsUpTo(const MarketData& data, const SimStock& stock, int period, int exType, int count,
                                  int64_t endWall) {
  count = std::clamp(count, 0, 5000);
  std::vector<SimBar> bars = period >= 6 ? DayBars(data, stock, std::min(period, 9), count, endWall)
                                         : MinuteBars(data, stock, period, count, endWall);
  const auto actions = CorpActionsOf(stock);
  for (SimBar& b : bars) {
    Adjust(b, WallDate(FloorDiv(WallOfStamp(b.time), kDaySeconds)), exType, actions);
    b.high = std::max({b.high, b.open, b.close});
    b.low = std::min({b.low, b.open, b.close});
  }
  return bars;
}

int64_t ChartTickDay(const SimStock& stock, int64_t now, int back) {
  return TradingDayBefore(PositionAt(MarketOf(stock), WallClock(MarketOf(stock), now)).day, back);
}

std::vector<SimTick> ChartTicks(const MarketData& data, const SimStock& stock, int64_t now, int back) {
  const SimMarket market = MarketOf(stock);
  const int64_t wall = WallClock(market, now);
  const SessionPosition at = PositionAt(market, wall);
  const int64_t day = TradingDayBefore(at.day, back);
  // The day shown stops at the present minute while it trades.
  const bool running = day == at.day && at.traded < TradedMinutes(market);
  const int nowMinute = static_cast<int>((wall - FloorDiv(wall, kDaySeconds) * kDaySeconds) / 60);
  const int64_t midnightStamp = StampOfWall(day * kDaySeconds);
  std::vector<SimTick> ticks;
  for (const SimSession& s : SessionsOf(market)) {
    for (int m = s.from; m <= s.to; ++m) {
      if (running && m > nowMinute) return ticks;
      const SimQuote q = data.PointOfDay(stock, day, TradedMinutesAt(market, m));
      ticks.push_back({midnightStamp + m * 60, q.price, q.volume, q.amount});
    }
  }
  return ticks;
}

}  // namespace marketsim
