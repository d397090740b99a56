// The local market server's answers for the stock page's analysis pages.
#include "tools/marketsim/AnalysisHandlers.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_SHORT_STATISTICAL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_TICK.pb.h"

namespace marketsim {
namespace {

// A year of 365 days, with no leap day.
constexpr int64_t kYearSeconds = 365 * 86400;
// A request for more than this many days is cut to its newest part.
constexpr int kMaxSpanDays = 800;

// Splits yyyymmdd. For example, 20240315 gives tm_year 124, tm_mon 2 and tm_mday 15 at noon. Day
// 31 is accepted in any month, so timegm rolls 20240231 over into March.
bool YmdToTm(int ymd, std::tm* tm) {
  *tm = std::tm{};
  tm->tm_year = ymd / 10000 - 1900;
  tm->tm_mon = ymd / 100 % 100 - 1;
  tm->tm_mday = ymd % 100;
  tm->tm_hour = 12;
  return ymd > 19000101 && tm->tm_mon >= 0 && tm->tm_mon < 12 && tm->tm_mday >= 1 && tm->tm_mday <= 31;
}

int64_t YmdToTime(int ymd) {
  std::tm tm;
  // -1 marks a date that could not be split.
  return YmdToTm(ymd, &tm) ? static_cast<int64_t>(timegm(&tm)) : -1;
}

int TimeToYmd(int64_t t) {
  const std::time_t value = static_cast<std::time_t>(t);
  std::tm tm{};
  // The date is in UTC, and 0 is returned if the conversion fails.
  if (!gmtime_r(&value, &tm)) return 0;
  return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// A Saturday or Sunday moves back to the Friday before.
int WeekdayOnOrBefore(int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  // For example, 2024-06-15 is a Saturday and gives 20240614.
  std::time_t t = timegm(&tm);
  std::tm when{};
  gmtime_r(&t, &when);
  if (when.tm_wday == 6) t -= 86400;
  if (when.tm_wday == 0) t -= 2 * 86400;
  return TimeToYmd(t);
}

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month must be 1 to 12.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

// Splits the ticks into days by the counts in m_iticknum, with negative counts taken as 0. If the
// counts do not add up to the tick count, all ticks are treated as one day. In each day, the first
// tick's inflow is half its m_dtrade. Each later tick adds the growth in m_dtrade, never negative,
// weighted by 0.5 + 0.3 * tanh(move * 400). For example, a 0.25% price rise gives about 0.73. The
// total is rounded into m_dintrade.
void AddFundInflow(QZ::QZ_VXN_ASK_TICK_RES* reply) {
  const int items = reply->m_tickdataay_size();
  std::vector<int> dayLengths;
  int counted = 0;
  for (const auto& day : reply->m_tickdayay()) {
    dayLengths.push_back(std::max(0, day.m_iticknum()));
    counted += dayLengths.back();
  }
  if (counted != items) dayLengths = {items};
  int index = 0;
  for (int length : dayLengths) {
    double inflow = 0;
    for (int i = 0; i < length && index < items; ++i, ++index) {
      auto* item = reply->mutable_m_tickdataay(index);
      if (i == 0) {
        inflow = item->m_dtrade() * 0.5;
      } else {
        const auto& before = reply->m_tickdataay(index - 1);
        const double traded = std::max(0.0, item->m_dtrade() - before.m_dtrade());
        const double move = before.m_price() > 0 ? (item->m_price() - before.m_price()) / before.m_price() : 0;
        inflow += traded * (0.5 + 0.3 * std::tanh(move * 400));
      }
      item->set_m_dintrade(std::round(inflow));
    }
  }
}

// Walks month by month from the end date's month back to the begin date's month. Each month gives
// its last day and its 15th, moved back off weekends, and dates outside the range are dropped, so
// the list runs newest first. For example, 20240601 to 20240630 gives {20240628, 20240614}.
std::vector<int> ShortSettlementDates(int beginYmd, int endYmd) {
  std::vector<int> dates;
  if (beginYmd > endYmd) return dates;
  // The loop compares yyyymm values, so the begin month is included.
  for (int year = endYmd / 10000, month = endYmd / 100 % 100; year * 100 + month >= beginYmd / 100;) {
    const int last = WeekdayOnOrBefore(year, month, DaysInMonth(year, month));
    const int middle = WeekdayOnOrBefore(year, month, 15);
    for (int date : {last, middle}) {
      if (date >= beginYmd && date <= endYmd) dates.push_back(date);
    }
    if (--month == 0) {
      month = 12;
      --year;
    }
  }
  return dates;
}

Reply ShortStatisticsReply(const MarketData& data, const std::string& payload, int64_t now) {
  QZ::QZ_VXN_ASK_STOCKEX_SHORT_STATISTICAL_DETAIL_REQ req;
  QZ::QZ_VXN_ASK_STOCKEX_SHORT_STATISTICAL_DETAIL_RES res;
  // A payload that does not parse is answered in the same way as an unknown stock: error 1.
  const SimStock* s = req.ParseFromString(payload) ? data.Find(req.m_strstockid()) : nullptr;
  if (!s) {
    res.set_m_ierrcode(1);
    res.set_m_strinfo("股票代码不存在");
    return Send(res);
  }
  // Without dates, the range is from one year before now to now.
  const int end = req.m_iendtime() > 0 ? req.m_iendtime() : TimeToYmd(now);
  int begin = req.m_ibegintime() > 0 ? req.m_ibegintime() : TimeToYmd(now - kYearSeconds);
  const int64_t endTime = YmdToTime(end);
  const int64_t beginTime = YmdToTime(begin);
  if (endTime < 0 || beginTime < 0 || begin > end) {
    res.set_m_ierrcode(2);
    res.set_m_strinfo("日期无效");
    return Send(res);
  }
  // For example, 20200101 to 20240101 moves begin to 800 days before the end.
  if ((endTime - beginTime) / 86400 > kMaxSpanDays) begin = TimeToYmd(endTime - int64_t{kMaxSpanDays} * 86400);

  // The stock's short interest swings slowly around a level of its own, a few per cent of the float.
  const double level = 0.005 + (s->seed % 35) / 1000.0;
  // Both come from the stock's seed, so they stay fixed per stock: level is 0.5% to 3.9% of the
  // float, and turnover is 0.3% to 1.4%.
  const double turnover = 0.003 + (s->seed % 12) / 1000.0;
  for (int date : ShortSettlementDates(begin, end)) {
    // The phase depends only on the date and the seed, so the same request always gets the same
    // figures.
    const double phase = static_cast<double>(YmdToTime(date) / 86400) / 23.0 + s->seed % 360;
    // The ratio stays between 0.55 and 1.45 times level.
    const double ratio = level * (1 + 0.35 * std::sin(phase) + 0.1 * std::sin(phase * 3.7));
    const int64_t uncovered = static_cast<int64_t>(std::llround(static_cast<double>(s->floatShares) * ratio));
    // volume is at least 1, so the holding-time division below never divides by zero.
    const int64_t volume = std::max<int64_t>(1, std::llround(static_cast<double>(s->floatShares) * turnover *
                                                              (1 + 0.2 * std::cos(phase * 1.3))));
    auto* item = res.add_m_shortdataay();
    item->set_m_strstockid(s->code);
    item->set_m_idate(date);
    item->set_m_i64uncovershortsingle(uncovered);
    item->set_m_i64dateaverageshortsingle(uncovered / 9);
    // The holding time is uncovered / volume, rounded to two decimals.
    item->set_m_dperholdingtime(std::round(static_cast<double>(uncovered) / static_cast<double>(volume) * 100) / 100);
    item->set_m_i64volume(volume);
    // Total equity is 1.25 times the float.
    item->set_m_i64totalequity(s->floatShares * 5 / 4);
    item->set_m_i64float(s->floatShares);
    // Earnings per share is 5% of the last close, rounded to cents. For example, 20.37 gives
    // round(101.85) / 100 = 1.02.
    item->set_m_dearningspershare(std::round(s->lastClose * 5) / 100.0);
    // The PB ranges from 1.0 to 6.9 depending on the seed.
    item->set_m_dpb(1 + (s->seed % 60) / 10.0);
  }
  return Send(res);
}

}  // namespace marketsim
