/*
 * Window-free chart rules: period bucketing of bar times, the backward price adjustment of a
 * pushed quote, merging pages of bars, the value-axis step, number texts, and the hot keys and
 * colours read from settings. ComparePeriod serves the push path, which asks whether a quote falls
 * in the last bar's period or opens a new one. MergeBars keeps the held bars sorted and unique by
 * time, which the engines' time lookups rely on.
 */
#include "chart/ChartRules.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "common/AppSettings.h"
#include "common/DateTime.h"
#include "common/Format.h"
#include "platform/win/Profile.h"

namespace {

int Sign(int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

int ComparePeriod(int64_t t1, int64_t t2, int period) {
  static const int64_t kMinuteSpans[] = {0, 60, 300, 900, 1800, 3600};
  if (period >= 1 && period <= 5) {
    // Index 0 is unused. With period 3 the bucket is 900 s, so 1800 and 2699 both fall in bucket 2
    // and compare equal.
    const int64_t span = kMinuteSpans[period];
    return Sign(t1 / span - t2 / span);
  }
  if (period < 6 || period > 9) return 0;
  std::tm a{}, b{};
  // Times the calendar cannot read fall back to comparing the raw values.
  if (!MarketCalendarTime(t1, a) || !MarketCalendarTime(t2, b)) return (t1 > t2) - (t1 < t2);
  switch (period) {
    case 6: {
      const int da = (a.tm_year + 1900) * 10000 + (a.tm_mon + 1) * 100 + a.tm_mday;
      const int db = (b.tm_year + 1900) * 10000 + (b.tm_mon + 1) * 100 + b.tm_mday;
      return da == db ? 0 : (db < da ? 1 : -1);
    }
    case 7: {
      if (a.tm_year != b.tm_year) return Sign(a.tm_year - b.tm_year);
      char wa[8] = {}, wb[8] = {};
      // %W gives a two-digit, Monday-based week number, so strcmp orders the strings as numbers
      // within the year.
      std::strftime(wa, sizeof wa, "%W", &a);
      std::strftime(wb, sizeof wb, "%W", &b);
      const int c = std::strcmp(wa, wb);
      return c > 0 ? 1 : (c < 0 ? -1 : 0);
    }
    case 8:
      return Sign((a.tm_year * 100 + a.tm_mon) - (b.tm_year * 100 + b.tm_mon));
    default:
      return Sign(a.tm_year - b.tm_year);
  }
}

double AdjustPriceBackward(double price, const CorpActionRecord& a) {
  // Example: price 10, nRadioNew 10, dDividRatio 50, no rights issue: 10 × 1.1 + 0.5 = 11.5.
  return price * (1 + a.nRadioNew / 100.0 + a.dRightsIssue / 100.0) + a.dDividRatio / 100.0 -
         a.dPeiPrice * a.dRightsIssue / 100.0;
}

void AdjustQuoteBackward(CStockPanKou& quote, const CorpActionMap& actions) {
  const int quoteDate = TimeToDateNumber(quote.m_Time);
  for (const auto& [date, action] : actions) {
    // The loop ends at the first record dated after the quote, so it takes the map's order as date
    // order.
    if (action.nDividenDate > quoteDate) break;
    quote.m_NewPrice = AdjustPriceBackward(quote.m_NewPrice, action);
    quote.m_High = AdjustPriceBackward(quote.m_High, action);
    quote.m_Low = AdjustPriceBackward(quote.m_Low, action);
    quote.m_Open = AdjustPriceBackward(quote.m_Open, action);
  }
}

void MergeBars(std::vector<KLineBar>& held, std::vector<KLineBar> page, bool newerWins) {
  // The page in time order, the later of two equal times kept (the server may send any order).
  std::stable_sort(page.begin(), page.end(), [](const KLineBar& a, const KLineBar& b) { return a.time < b.time; });
  size_t kept = 0;
  for (size_t i = 0; i < page.size(); ++i) {
    if (kept > 0 && page[kept - 1].time == page[i].time) {
      // stable_sort keeps the server's order among equal times, so this overwrite leaves the last
      // one sent.
      page[kept - 1] = page[i];
    } else {
      page[kept++] = page[i];
    }
  }
  page.resize(kept);
  if (held.size() < 2) {
    held = std::move(page);
    return;
  }
  // An empty page leaves two or more held bars as they are.
  if (page.empty()) return;
  // The usual case, an older page: every bar lies before the held ones and goes in front.
  if (page.back().time < held.front().time) {
    held.insert(held.begin(), page.begin(), page.end());
    return;
  }
  // Example: held {10, 20, 30} and page {20, 40} with newerWins false give {10, 20 (held), 30,
  // 40}.
  std::vector<KLineBar> out;
  out.reserve(held.size() + page.size());
  size_t i = 0, j = 0;
  while (i < held.size() || j < page.size()) {
    if (j == page.size() || (i < held.size() && held[i].time < page[j].time)) {
      out.push_back(held[i++]);
    } else if (i == held.size() || page[j].time < held[i].time) {
      out.push_back(page[j++]);
    } else {
      out.push_back(newerWins ? page[j] : held[i]);
      ++i;
      ++j;
    }
  }
  held.swap(out);
}

double ValueAxisStep(double span) {
  if (!std::isfinite(span) || span <= 0) return 0;
  static const double kSteps[] = {0.001, 0.005, 0.01, 0.02, 0.05};
  const double target = span / 5;
  // 1e-3 * 10^k stays finite up to k = 308; a finite span is reached long before that.
  for (double factor = 1; std::isfinite(factor); factor *= 10) {
    for (double s : kSteps) {
      // Example: span 3 gives target 0.6. No step at factor 1 or 10 exceeds it, and 0.01 × 100 = 1
      // is the first that does.
      if (s * factor > target) return s * factor;
    }
  }
  return 0;
}

CString FormatChartPrice(double value) { return FormatShownNumber(value >= 1 ? "%.2f" : "%.4f", value); }

CString FormatChartAmount(double value) {
  if (!IsShownNumber(value)) return CString("--");
  CString s;
  if (value >= 1e8) {
    s.Format("%.2f亿", value / 1e8);
  } else if (value >= 10000) {
    s.Format("%.2f万", value / 10000);
  } else {
    s.Format("%.0f", value);
  }
  return s;
}

CString FormatPaneValue(double v) {
  if (!IsShownNumber(v)) return CString("--");
  CString s;
  // Negative values fall in this branch and get two decimals. 1e8 itself goes to the 万 branch.
  if (v < 100) {
    s.Format("%.2f", v);
  } else if (v < 10000) {
    s.Format("%.0f", v);
  } else if (v > 1e8) {
    s.Format("%.2f亿", v / 1e8);
  } else if (v > 10000) {
    s.Format("%.0f万", v / 10000);
  }
  return s;
}

ChartKeys ReadChartKeys() {
  ChartKeys keys;
  const char* path = g_AppSettings.m_szGuideConfigPath;
  // The defaults 40, 38, 37 and 39 are the Windows virtual-key codes for Down, Up, Left and Right.
  keys.small = ::GetPrivateProfileIntA("Key", "Small", 40, path);
  keys.big = ::GetPrivateProfileIntA("Key", "Big", 38, path);
  keys.left = ::GetPrivateProfileIntA("Key", "Left", 37, path);
  keys.right = ::GetPrivateProfileIntA("Key", "Right", 39, path);
  return keys;
}

COLORREF ArgbToColorRef(DWORD argb) {
  // COLORREF keeps red in its low byte, so RGB reorders the bytes; the alpha byte is dropped.
  return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// A nonzero Color setting makes rises red (0xFFFF3232) and falls green; zero swaps them.
DWORD ChartRiseColor() { return g_AppSettings.Color.load() != 0 ? 0xFFFF3232u : 0xFF3FC155u; }
DWORD ChartFallColor() { return g_AppSettings.Color.load() != 0 ? 0xFF3FC155u : 0xFFFF3232u; }
