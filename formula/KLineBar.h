#pragma once
// The K-line bar and the period and indicator numbering shared by charts, indicators, the formula
// engine, screening and watch tasks. Index 0 of a series is the oldest bar.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct KLineBar {
  int64_t time;      // start of the bar's period bucket, seconds since 1970 read as local time
  double open;
  double high;
  double low;
  double close;
  uint64_t volume;   // from the reply's double, truncated toward zero
  double amount;
  char reserved[20]; // zero-filled by every producer, never read
};
#pragma pack(pop)

static_assert(sizeof(KLineBar) == 76, "KLineBar is a 76-byte packed record");
static_assert(offsetof(KLineBar, time) == 0);
static_assert(offsetof(KLineBar, open) == 8);
static_assert(offsetof(KLineBar, high) == 16);
static_assert(offsetof(KLineBar, low) == 24);
static_assert(offsetof(KLineBar, close) == 32);
static_assert(offsetof(KLineBar, volume) == 40);
static_assert(offsetof(KLineBar, amount) == 48);
static_assert(offsetof(KLineBar, reserved) == 56);

// Period of a series. 1..9 produce bars; 10 and 11 are chart-only time-share views.
typedef int KlinePeriod;
enum : int {
  KLINE_PERIOD_1MIN = 1,
  KLINE_PERIOD_5MIN = 2,
  KLINE_PERIOD_15MIN = 3,
  KLINE_PERIOD_30MIN = 4,
  KLINE_PERIOD_60MIN = 5,
  KLINE_PERIOD_DAY = 6,
  KLINE_PERIOD_WEEK = 7,
  KLINE_PERIOD_MONTH = 8,
  KLINE_PERIOD_YEAR = 9,
  KLINE_PERIOD_TIMESHARE = 10,
  KLINE_PERIOD_FIVEDAY = 11,
};

// Number 0..6 of one of the seven proprietary indicators.
typedef int IndexType;
enum : int {
  INDEX_TAMSEL = 0,
  INDEX_VORRICK = 1,
  INDEX_DRAVELLE = 2,
  INDEX_SILVANE = 3,
  INDEX_PELLARO = 4,
  INDEX_QUENMAR = 5,
  INDEX_NORWICK = 6,
  INDEX_TYPE_COUNT = 7,
};
