#pragma once
// The market clock of the local market server: every market runs on its own wall clock (Beijing time
// for SH/SZ/BJ, Hong Kong time for HK, New York time for US), whatever time zone this computer has.
//
// Two kinds of time values appear here. A "wall" value is the market's wall clock as seconds whose
// UTC reading shows it (so day = wall / 86400 and the time of day is wall % 86400). A "stamp" is what
// the server sends: a value whose reading at UTC+8, the protocol's fixed frame, shows the market's
// wall clock, as every terminal reads bar, tick and quote times whatever its zone, and whatever zone
// this computer has. A-share and Hong Kong stamps are therefore the real instants; US stamps are the
// Eastern wall clock shifted so that their UTC+8 reading shows it.
#include <cstdint>
#include <vector>

#include "tools/marketsim/MarketData.h"

namespace marketsim {

enum class SimMarket { China, HongKong, Us };

SimMarket MarketOf(const SimStock& stock);

// A session of the trading day: wall minutes after midnight, [from, to].
struct SimSession {
  int from, to;
};
// A-share 9:30-11:30 and 13:00-15:00, Hong Kong 9:30-12:00 and 13:00-16:00, US 9:30-16:00.
const std::vector<SimSession>& SessionsOf(SimMarket market);
// The wall minute of the day after `traded` minutes of trading (0: the open; the end of a
// session, not the start of the next, for the minute that ends it).
int WallMinuteOfTraded(SimMarket market, int traded);
// Minutes traded in a whole day (240, 330, 390).
int TradedMinutes(SimMarket market);
// Minutes traded from the open up to a wall minute of the day, clamped to [0, TradedMinutes].
int TradedMinutesAt(SimMarket market, int minuteOfDay);

constexpr int64_t kDaySeconds = 86400;
constexpr int kOpenMinute = 9 * 60 + 30;  // every market opens at 9:30 on its own clock

// The market's wall clock at real time t.
int64_t WallClock(SimMarket market, int64_t t);
// The real time of a wall-clock value (the inverse of WallClock).
int64_t RealOfWall(SimMarket market, int64_t wall);
// The stamp of a wall-clock value, and back: plain shifts by the frame's eight hours.
int64_t StampOfWall(int64_t wall);
int64_t WallOfStamp(int64_t stamp);

// Weekdays trade; Saturday and Sunday do not. day: wall day (days since 1970-01-01).
bool IsTradingDay(int64_t day);
// The trading day `back` trading days before the one holding day (0: day itself, or the last
// trading day before it).
int64_t TradingDayBefore(int64_t day, int back);
// The trading day whose session the market shows at a wall time: today from its open on, until
// then the last session before, as a quote server shows it overnight.
int64_t ShownDay(int64_t wall);

// Where the market stands at a wall time: the day it shows and the minutes traded of it.
struct SessionPosition {
  int64_t day = 0;
  int traded = 0;
};
SessionPosition PositionAt(SimMarket market, int64_t wall);

int64_t FloorDiv(int64_t a, int64_t b);
// The date YYYYMMDD of a wall day (days since 1970-01-01), by arithmetic: it runs for every bar.
int DateOfDay(int64_t day);

}  // namespace marketsim
