#include "tools/marketsim/MarketClock.h"

#include <algorithm>

#include "common/DateTime.h"

namespace marketsim {
namespace {

constexpr int64_t kBeijingOffset = 8 * 3600;
// The protocol's frame: a stamp reads at UTC+8 as the wall clock it carries.
constexpr int64_t kStampZoneOffset = 8 * 3600;

// US daylight time from the second Sunday of March to the first Sunday of November, decided on the
// New York standard-time date. day: days since 1970-01-01 of that date.
bool IsUsDaylightDay(int64_t day) {
  const int date = DateOfDay(day);
  const int month = date / 100 % 100, mday = date % 100;
  const int weekday = static_cast<int>(((day + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
  if (month == 3) return mday - weekday > 7;
  if (month > 3 && month < 11) return true;
  if (month == 11) return mday - weekday <= 0;
  return false;
}

}  // namespace

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b) < 0 ? 1 : 0); }

int DateOfDay(int64_t day) {
  __time64_t year = 0;
  int month = 0, mday = 0;
  CivilFromDays(day, year, month, mday);
  return static_cast<int>(year * 10000 + month * 100 + mday);
}

SimMarket MarketOf(const SimStock& stock) {
  if (stock.marketType == "HKS") return SimMarket::HongKong;
  if (stock.marketType == "USS") return SimMarket::Us;
  return SimMarket::China;
}

const std::vector<SimSession>& SessionsOf(SimMarket market) {
  static const std::vector<SimSession> china{{9 * 60 + 30, 11 * 60 + 30}, {13 * 60, 15 * 60}};
  static const std::vector<SimSession> hongKong{{9 * 60 + 30, 12 * 60}, {13 * 60, 16 * 60}};
  static const std::vector<SimSession> us{{9 * 60 + 30, 16 * 60}};
  return market == SimMarket::HongKong ? hongKong : market == SimMarket::Us ? us : china;
}

int WallMinuteOfTraded(SimMarket market, int traded) {
  const auto& sessions = SessionsOf(market);
  for (const SimSession& s : sessions) {
    if (traded <= s.to - s.from) return s.from + std::max(traded, 0);
    traded -= s.to - s.from;
  }
  return sessions.back().to;
}

int TradedMinutes(SimMarket market) { return TradedMinutesAt(market, 24 * 60); }

int TradedMinutesAt(SimMarket market, int minuteOfDay) {
  int traded = 0;
  for (const SimSession& s : SessionsOf(market)) traded += std::clamp(minuteOfDay, s.from, s.to) - s.from;
  return traded;
}

int64_t WallClock(SimMarket market, int64_t t) {
  if (market != SimMarket::Us) return t + kBeijingOffset;
  const int64_t standard = t - 5 * 3600;
  // The change happens at 2:00 local time; the date decides, which is near enough for a test market.
  return IsUsDaylightDay(FloorDiv(standard, kDaySeconds)) ? standard + 3600 : standard;
}

int64_t RealOfWall(SimMarket market, int64_t wall) {
  if (market != SimMarket::Us) return wall - kBeijingOffset;
  return IsUsDaylightDay(FloorDiv(wall, kDaySeconds)) ? wall + 4 * 3600 : wall + 5 * 3600;
}

int64_t StampOfWall(int64_t wall) { return wall - kStampZoneOffset; }

int64_t WallOfStamp(int64_t stamp) { return stamp + kStampZoneOffset; }

bool IsTradingDay(int64_t day) {
  const int64_t weekday = ((day + 4) % 7 + 7) % 7;  // 1970-01-01 was a Thursday; 0 = Sunday
  return weekday != 0 && weekday != 6;
}

int64_t TradingDayBefore(int64_t day, int back) {
  while (!IsTradingDay(day)) --day;
  for (int i = 0; i < back; ++i) {
    do {
      --day;
    } while (!IsTradingDay(day));
  }
  return day;
}

int64_t ShownDay(int64_t wall) {
  const int64_t day = FloorDiv(wall, kDaySeconds);
  const bool open = wall - day * kDaySeconds >= kOpenMinute * 60;
  if (IsTradingDay(day) && open) return day;
  return TradingDayBefore(day - 1, 0);
}

}  // namespace marketsim

namespace marketsim {

SessionPosition PositionAt(SimMarket market, int64_t wall) {
  SessionPosition at;
  at.day = ShownDay(wall);
  const int64_t today = FloorDiv(wall, kDaySeconds);
  at.traded = at.day == today ? TradedMinutesAt(market, static_cast<int>((wall - today * kDaySeconds) / 60))
                              : TradedMinutes(market);
  return at;
}

}  // namespace marketsim
