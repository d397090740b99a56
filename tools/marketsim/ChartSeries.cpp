#include "tools/marketsim/ChartSeries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

namespace marketsim {
namespace {

int LocalDate(int64_t t) {
  std::tm tm{};
  const time_t tt = static_cast<time_t>(t);
  localtime_r(&tt, &tm);
  return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// Local midnight of the day holding t.
int64_t LocalMidnight(int64_t t) {
  std::tm tm{};
  const time_t tt = static_cast<time_t>(t);
  localtime_r(&tt, &tm);
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

struct Session {
  int from, to;  // minutes after midnight, [from, to)
};

std::vector<Session> SessionsOf(const SimStock& stock) {
  if (stock.code.rfind("US", 0) == 0) return {{9 * 60 + 30, 16 * 60}};
  if (stock.code.rfind("HK", 0) == 0) return {{9 * 60 + 30, 12 * 60}, {13 * 60, 16 * 60}};
  return {{9 * 60 + 30, 11 * 60 + 30}, {13 * 60, 15 * 60}};
}

// Start times of the last `count` minute bars of a span up to `end`: inside the sessions of each
// day, weekends skipped. Today's session counts as open all day, so that there are always fresh bars.
std::vector<int64_t> MinuteBarTimes(const SimStock& stock, int spanMinutes, int count, int64_t end) {
  std::vector<int64_t> times;
  const auto sessions = SessionsOf(stock);
  int64_t midnight = LocalMidnight(end);
  bool today = true;
  for (int guard = 0; static_cast<int>(times.size()) < count && guard < 4000; ++guard) {
    std::tm tm{};
    const time_t tt = static_cast<time_t>(midnight + 12 * 3600);
    localtime_r(&tt, &tm);
    if (tm.tm_wday != 0 && tm.tm_wday != 6) {
      for (auto s = sessions.rbegin(); s != sessions.rend() && static_cast<int>(times.size()) < count; ++s) {
        for (int m = s->to - spanMinutes; m >= s->from && static_cast<int>(times.size()) < count; m -= spanMinutes) {
          const int64_t t = midnight + m * 60;
          if (today && t > end && end >= midnight + sessions.front().from * 60) continue;
          times.push_back(t);
        }
      }
    }
    today = false;
    midnight = LocalMidnight(midnight - 12 * 3600);
  }
  std::reverse(times.begin(), times.end());
  return times;
}

// One record moves a price from before its ex-date to the level after it, as the terminal's
// backward adjustment does.
double Forward(double p, const SimCorpAction& a) { return p * (1 + a.radioNew / 100.0) + a.dividend / 100.0; }

void Adjust(SimBar& b, int exType, const std::vector<SimCorpAction>& actions) {
  if (exType == 1 || actions.empty()) return;
  const int date = LocalDate(b.time);
  double* prices[] = {&b.open, &b.high, &b.low, &b.close};
  for (double* p : prices) {
    // Unadjusted: the walk holds forward-adjusted prices, so a bar before an ex-date was traded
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

bool IsWeekday(int64_t midnight) {
  std::tm tm{};
  const time_t tt = static_cast<time_t>(midnight + 12 * 3600);
  localtime_r(&tt, &tm);
  return tm.tm_wday != 0 && tm.tm_wday != 6;
}

// Local midnight of the trading day `back` weekdays before the one holding t (0: t's own day, or
// the last weekday before it).
int64_t TradingDay(int64_t t, int back) {
  int64_t midnight = LocalMidnight(t);
  while (!IsWeekday(midnight)) midnight = LocalMidnight(midnight - 12 * 3600);
  for (int i = 0; i < back; ++i) {
    do {
      midnight = LocalMidnight(midnight - 12 * 3600);
    } while (!IsWeekday(midnight));
  }
  return midnight;
}

namespace {

// The last count trading days up to the one holding end, oldest first. They are the same for every
// stock, and walking them back costs a time-zone conversion (a stat of the zone file) per day: a
// whole-market screening run asks for the same days thousands of times, so the last walk is kept.
std::vector<int64_t> TradingDaysUpTo(int64_t end, int count) {
  struct Walk {
    int64_t last = 0;
    int count = -1;
    std::string zone;
    std::vector<int64_t> days;
  };
  static std::mutex mutex;
  static Walk kept;
  const int64_t last = TradingDay(end, 0);
  const char* tz = std::getenv("TZ");
  const std::string zone = tz ? tz : "";
  std::lock_guard<std::mutex> hold(mutex);
  if (kept.last != last || kept.count != count || kept.zone != zone) {
    std::vector<int64_t> days;
    days.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int64_t day = last; static_cast<int>(days.size()) < count;) {
      days.push_back(day);
      do {
        day = LocalMidnight(day - 12 * 3600);
      } while (!IsWeekday(day));
    }
    std::reverse(days.begin(), days.end());
    kept = {last, count, zone, std::move(days)};
  }
  return kept.days;
}

}  // namespace

std::vector<SimBar> ChartBars(const MarketData& data, const SimStock& stock, int period, int exType, int count,
                              int64_t end) {
  std::vector<SimBar> bars;
  if (period == 6) {
    for (const int64_t day : TradingDaysUpTo(end, count)) {
      auto one = data.Bars(stock, period, 1, day);
      if (one.empty()) continue;
      one.back().time = day;
      bars.push_back(one.back());
    }
  } else if (period > 6) {
    bars = data.Bars(stock, period, count, end);
  } else {
    static const int kSpan[] = {0, 1, 5, 15, 30, 60};
    for (int64_t t : MinuteBarTimes(stock, kSpan[std::clamp(period, 1, 5)], count, end)) {
      auto one = data.Bars(stock, period, 1, t);
      if (one.empty()) continue;
      one.back().time = t;
      bars.push_back(one.back());
    }
  }
  const auto actions = CorpActionsOf(stock);
  for (SimBar& b : bars) {
    Adjust(b, exType, actions);
    b.high = std::max({b.high, b.open, b.close});
    b.low = std::min({b.low, b.open, b.close});
  }
  return bars;
}

std::vector<SimTick> ChartTicks(const MarketData& data, const SimStock& stock, int64_t now, int back) {
  // MarketData walks each day's session minute by minute from 9:30 Beijing time (01:30 UTC).
  constexpr int64_t kWalkOpen = 5400;
  constexpr int kWalkMinutes = 330;
  const int64_t midnight = TradingDay(now, back);
  std::vector<int64_t> times;
  for (const Session& s : SessionsOf(stock))
    for (int m = s.from; m <= s.to; ++m) times.push_back(midnight + m * 60);
  // Today's points stop at the present minute while the session runs; before or after it the
  // whole day shows, so that the chart is never empty.
  const bool inSession = back == 0 && now >= times.front() && now < times.back();
  const int64_t simDay = midnight / 86400;
  std::vector<SimTick> ticks;
  const int n = static_cast<int>(times.size());
  for (int k = 0; k < n; ++k) {
    if (inSession && times[k] > now) break;
    const int minute = n > 1 ? k * kWalkMinutes / (n - 1) : 0;
    const SimQuote q = data.QuoteAt(stock, simDay * 86400 + kWalkOpen + minute * 60);
    ticks.push_back({times[k], q.price, q.volume, q.amount});
  }
  return ticks;
}

}  // namespace marketsim
