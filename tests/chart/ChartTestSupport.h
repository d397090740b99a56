#pragma once
// Bars, quotes and times for the chart tests.
#include <cstring>
#include <ctime>
#include <vector>

#include "common/StockCode.h"
#include "formula/KLineBar.h"
#include "net/StockPanKou.h"
#include "tests/support/LocalTimes.h"

namespace charttest {

// A wall-clock moment as the protocol's frame reads it (UTC+8, whatever the computer's zone), as the
// chart reads bar and quote times.
inline int64_t MarketTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return static_cast<int64_t>(::Market(year, month, day, hour, minute, second));
}

inline KLineBar Bar(int64_t time, double open, double high, double low, double close, uint64_t volume = 100,
                    double amount = 1000) {
  KLineBar b;
  std::memset(&b, 0, sizeof b);
  b.time = time;
  b.open = open;
  b.high = high;
  b.low = low;
  b.close = close;
  b.volume = volume;
  b.amount = amount;
  return b;
}

// n day bars from 2020-01-01, one a day, gently rising.
inline std::vector<KLineBar> DayBars(int n, int64_t start = 0) {
  if (start == 0) start = MarketTime(2020, 1, 1);
  std::vector<KLineBar> bars;
  for (int i = 0; i < n; ++i) {
    const double p = 10 + (i % 50) * 0.1;
    bars.push_back(Bar(start + 86400LL * i, p, p + 0.3, p - 0.2, p + (i % 2 ? 0.1 : -0.1), 1000 + i, 1e6 + i));
  }
  return bars;
}

inline CStockPanKou Quote(const char* code, int64_t time, double price, int64_t volume, double amount) {
  CStockPanKou q;
  q.m_Code = StockCode(code);
  q.m_Time = time;
  q.m_NewPrice = price;
  q.m_Open = price;
  q.m_High = price;
  q.m_Low = price;
  q.m_LastClose = price;
  q.m_Volume = volume;
  q.m_Amount = amount;
  return q;
}

}  // namespace charttest
