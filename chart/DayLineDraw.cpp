// The K-line engine's model: bars, view geometry, pushes, keys, mouse and selection. Painting is in
// DayLineDrawPaint.cpp.
#include "chart/DayLineDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "chart/ChartHost.h"
#include "chart/ChartRules.h"
#include "common/DateTime.h"
#include "common/MarketBarTime.h"
#include "net/ClientAsk.h"

CDayLineDraw::CDayLineDraw(IChartHost* host) : m_host(host), m_pIndex(std::make_shared<CIndexDraw>(host)) {}

void CDayLineDraw::Invalidate() {
  // With a null host the repaint request is simply skipped.
  if (m_host) m_host->RepaintWanted();
}

void CDayLineDraw::Reset() {
  m_anchorTime = 0;
  m_anchorOffset = 0;
  m_noMoreHistory = false;
  m_pagesReceived = 0;
  m_barWidth = 7.0;
  m_gap = 2.0;
  m_visibleCount = 0;
  m_firstVisible = 0;
  m_bars.clear();
  m_quote.Clear();
  // Raising the version marks the bars as changed for anyone comparing DataVersion.
  ++m_dataVersion;
  RecalcVisible();
}

void CDayLineDraw::SetData(std::vector<KLineBar> bars, bool noMoreHistory, bool newerWins) {
  {
    // The merge and the counters change under the write lock; RecalcVisible runs after the lock is
    // released.
    CWriteLockGuard hold(m_lock);
    MergeBars(m_bars, std::move(bars), newerWins);
    m_noMoreHistory = noMoreHistory;
    if (!newerWins) ++m_pagesReceived;
    ++m_dataVersion;
  }
  RecalcVisible();
}

// --- geometry ------------------------------------------------------------------------------------

void CDayLineDraw::SetClientRect(const RECT& rc) {
  m_client = rc;
  Layout();
  RecalcVisible();
}

void CDayLineDraw::Layout() {
  // Example: client 0,0,800,600 gives plot 60,10,740,600. With fraction 0.6 the main chart ends at
  // 10 + 354 − 25 = 339, the strip at 364, and the panes fill 364..600.
  m_plot = {m_client.left + kMarginLeft, m_client.top + kMarginTop, m_client.right - kMarginRight, m_client.bottom};
  const int mainHeight = static_cast<int>((m_plot.bottom - m_plot.top) * m_mainFraction);
  m_main = {m_plot.left, m_plot.top, m_plot.right, m_plot.top + mainHeight - kStripHeight};
  m_strip = {m_plot.left, m_main.bottom, m_plot.right, m_main.bottom + kStripHeight};
  m_panes = {m_plot.left, m_strip.bottom, m_plot.right, m_plot.bottom};
}

void CDayLineDraw::RecalcVisible() {
  if (m_client.right <= m_client.left || m_client.bottom <= m_client.top) return;
  const double step = m_gap + m_barWidth;
  m_visibleCount = step > 0 ? std::max(0, static_cast<int>((m_main.right - m_main.left) / step)) : 0;
  const int count = static_cast<int>(m_bars.size());
  if (count == 0) {
    m_firstVisible = 0;
  } else if (m_anchorTime <= 0 || m_anchorOffset <= 0) {
    // With no anchor the view ends on the newest bar: 200 bars at step 9 over 680 px show 75,
    // starting at 125.
    m_firstVisible = count - m_visibleCount;
  } else {
    // A saved offset puts the anchor bar that many bars from the left edge. An anchor no longer
    // held gives −1, and the clamp below sets 0.
    m_firstVisible = FindBarByTime(m_anchorTime) - m_anchorOffset;
  }
  if (m_firstVisible < 0) m_firstVisible = 0;
  if (count > 0 && m_firstVisible > count - 1) m_firstVisible = count - 1;
}

void CDayLineDraw::CalcPriceRange() {
  const int count = static_cast<int>(m_bars.size());
  if (count == 0 || m_firstVisible < 0 || m_firstVisible >= count) return;
  double hi = m_bars[m_firstVisible].high, lo = m_bars[m_firstVisible].low;
  const int last = std::min(count, m_firstVisible + m_visibleCount);
  for (int i = m_firstVisible; i < last; ++i) {
    hi = std::max(hi, double(m_bars[i].high));
    lo = std::min(lo, double(m_bars[i].low));
  }
  double d = std::fabs(lo - hi);
  if (!(d > 0.01)) d = 0.5;  // flat or not a number: a fixed margin keeps the scale usable
  // Example: high 12 and low 10 give d = 2, so the range is 9.8..12.2 and the six grid values step
  // by 0.48.
  m_min = lo - d / 10;
  m_max = hi + d / 10;
  m_grid.clear();
  for (int f = 0; f <= m_gridLines; ++f) m_grid.push_back(m_min + (m_max - m_min) * f / m_gridLines);
}

void CDayLineDraw::Zoom(bool in) {
  if (in) {
    if (m_gap >= 100 || m_barWidth >= 100) return;
    m_barWidth *= 1.1;
    // The gap widens only once bars are 7 px or wider, so small bars grow denser first.
    if (m_barWidth >= 7) m_gap *= 1.1;
    m_barWidth = std::min(m_barWidth, 100.0);
    m_gap = std::min(m_gap, 100.0);
    if (m_gap < 2) m_gap = 2;
  } else {
    if (m_gap <= 1 || m_barWidth <= 1) return;
    m_barWidth *= 0.9;
    m_gap *= 0.9;
    // At the 1-px floor the gap drops to 0, which also stops further zooming out through the guard
    // above.
    if (m_barWidth < 1) {
      m_barWidth = 1;
      m_gap = 0;
    } else if (m_gap < 2) {
      m_gap = 2;
    }
  }
  const double step = m_gap + m_barWidth;
  // Only the count is recomputed here; the callers move m_firstVisible to suit.
  m_visibleCount = step > 0 ? static_cast<int>((m_main.right - m_main.left) / step) : 0;
}

int CDayLineDraw::BarIndexToX(int i) const {
  if (i < m_firstVisible || i >= static_cast<int>(m_bars.size())) return 0;
  // Centre of bar i. With first 125, step 9, width 7 and main left 60, bar 127 sits at 18 + 3.5 +
  // 60 = 81.
  return static_cast<int>((m_gap + m_barWidth) * (i - m_firstVisible) + m_barWidth * 0.5 + m_main.left);
}

int CDayLineDraw::XToBarIndex(int x) const {
  const int count = static_cast<int>(m_bars.size());
  if (count == 0) return -1;
  for (int i = m_firstVisible + 1; i >= 1 && i < count; ++i) {
    const int e = BarIndexToX(i - 1);
    const int f = BarIndexToX(i);
    // Between two neighbouring centres the nearer bar wins; at equal distance the right one is
    // taken.
    if (e <= x && x <= f) return std::abs(f - x) > std::abs(e - x) ? i - 1 : i;
    // Positions only grow to the right: once a bar lies right of x no later pair can enclose it.
    if (e > x) break;
  }
  // An x outside the visible centres falls back to arithmetic from the left margin, rejected when
  // it lands before bar 0 or past the last bar.
  const double step = m_barWidth + m_gap;
  if (!(step > 0)) return -1;
  const double index = (x - kMarginLeft) / step + m_firstVisible;
  if (!(index >= 0) || index > count - 1) return -1;
  return static_cast<int>(index);
}

int CDayLineDraw::FindBarByTime(int64_t time) const {
  for (size_t i = m_bars.size(); i-- > 0;) {
    if (m_bars[i].time == time) {
      // The first bar of that time: times are unique after a merge, so this is the only one.
      return static_cast<int>(i);
    }
  }
  return -1;
}

int CDayLineDraw::PriceToY(double v) const {
  const double span = m_max - m_min;
  // A zero or NaN span puts every value on the bottom edge.
  if (!(span != 0)) return m_main.bottom;
  // Example: range 9.8..12.2 over main 10..339 maps 11 to 339 − 0.5 × 329 = 174.
  return static_cast<int>(m_main.bottom - (v - m_min) / span * (m_main.bottom - m_main.top));
}

// --- pushes --------------------------------------------------------------------------------------

void CDayLineDraw::OnQuotePush(const CStockPanKou* pushed) {
  // A quote from another stock, without a price, or outside trading hours changes nothing.
  if (!pushed || !(pushed->m_Code == m_code)) return;
  if (pushed->m_NewPrice < 0.0001) return;
  if (!IsTradingTime(false, m_code, pushed->m_Time)) return;
  const int64_t aligned = AlignTimeToMarketKLinePeriod(m_code, pushed->m_Time, m_period);
  CStockPanKou quote(*pushed);
  // Only adjustment 2 moves the quote's prices over the stock's corporate actions; when none are
  // returned the quote stays raw.
  if (m_adjust == 2) {
    CorpActionMap actions;
    if (theClientAsk.GetCorpActions(m_code, actions)) AdjustQuoteBackward(quote, actions);
  }
  // The guard holds the write lock until the method returns, including during the repaint request.
  CWriteLockGuard hold(m_lock);
  // With no bars yet, a bar is made up from the quote; the first reply replaces it (see
  // MergeBars).
  if (m_bars.empty()) {
    KLineBar bar;
    std::memset(&bar, 0, sizeof bar);
    bar.time = aligned;
    bar.open = quote.m_Open;
    bar.high = quote.m_High;
    bar.low = quote.m_Low;
    bar.close = quote.m_NewPrice;
    bar.volume = quote.m_Volume > 0 ? static_cast<uint64_t>(quote.m_Volume) : 0;
    bar.amount = quote.m_Amount;
    m_bars.push_back(bar);
    m_quote = quote;
    ++m_dataVersion;
    Invalidate();
    return;
  }
  // Without a previous volume there is nothing to take a difference from, so the quote is only
  // remembered.
  if (m_quote.m_Volume <= 0) {
    m_quote = quote;
    return;
  }
  // The bar takes the growth since the last push: a previous volume of 1000 and a new one of 1300
  // add 300.
  const int64_t volumeDiff = quote.m_Volume - m_quote.m_Volume;
  const double amountDiff = quote.m_Amount - m_quote.m_Amount;
  m_quote = quote;
  if (volumeDiff <= 0) return;
  KLineBar& last = m_bars.back();
  const int order = ComparePeriod(aligned, last.time, m_period);
  // A push older than the last bar's period is ignored.
  if (order < 0) return;
  if (order > 0) {
    KLineBar bar;
    std::memset(&bar, 0, sizeof bar);
    bar.time = aligned;
    bar.open = bar.high = bar.low = bar.close = quote.m_NewPrice;
    bar.volume = static_cast<uint64_t>(volumeDiff);
    bar.amount = amountDiff;
    m_bars.push_back(bar);
    // Once the bars overflow the view, the view scrolls one bar along with the new one.
    if (static_cast<int>(m_bars.size()) > m_visibleCount) {
      ++m_firstVisible;
    } else {
      m_firstVisible = 0;
    }
  } else {
    last.time = aligned;
    last.high = std::max(double(last.high), double(quote.m_NewPrice));
    last.low = std::min(double(last.low), double(quote.m_NewPrice));
    last.close = quote.m_NewPrice;
    last.volume += static_cast<uint64_t>(volumeDiff);
    last.amount += amountDiff;
  }
  ++m_dataVersion;
  Invalidate();
}

// --- keys ----------------------------------------------------------------------------------------

bool CDayLineDraw::OnKeyDown(UINT key) {
  // Keys are read from the ini file on every press. Only zoom out and the left key can ask for
  // older bars.
  const ChartKeys keys = ReadChartKeys();
  if (key == keys.small) return ZoomOutKey();
  if (key == keys.big) {
    ZoomInKey();
    return false;
  }
  if (key == keys.left) return LeftKey();
  if (key == keys.right) RightKey();
  return false;
}

bool CDayLineDraw::ZoomOutKey() {
  const int count = static_cast<int>(m_bars.size());
  // With all history held and every bar on screen there is nothing more to show.
  if (m_noMoreHistory && m_firstVisible == 0 && m_visibleCount >= count) return false;
  const int before = m_visibleCount;
  Zoom(false);
  // Without an anchor the right edge stays put as the view widens; with one, the view centres on
  // the anchor bar.
  if (m_anchorTime <= 0) {
    m_firstVisible += before - m_visibleCount;
  } else {
    m_firstVisible = FindBarByTime(m_anchorTime) - m_visibleCount / 2;
  }
  // The view is pulled back so that it ends on the newest bar.
  if (m_firstVisible + m_visibleCount >= count) m_firstVisible = count - m_visibleCount;
  if (m_firstVisible < 0) {
    const int anchorIndex = std::max(0, FindBarByTime(m_anchorTime));
    // The view has run past the oldest bar. The shortfall plus the anchor's index becomes the
    // offset RecalcVisible applies after the next page, and older bars are requested while any
    // remain.
    m_anchorOffset = -m_firstVisible + (anchorIndex < 1 ? 0 : anchorIndex);
    m_firstVisible = 0;
    return !m_noMoreHistory;
  }
  return false;
}

void CDayLineDraw::ZoomInKey() {
  const int count = static_cast<int>(m_bars.size());
  const int before = m_visibleCount;
  Zoom(true);
  // A zoom step that leaves the count unchanged leaves the view as it is.
  if (m_visibleCount == before) return;
  if (m_anchorTime <= 0) {
    m_firstVisible += before - m_visibleCount;
  } else {
    m_firstVisible = std::max(0, FindBarByTime(m_anchorTime) - m_visibleCount / 2);
  }
  if (m_firstVisible + m_visibleCount >= count) m_firstVisible = std::max(0, count - m_visibleCount);
}

bool CDayLineDraw::LeftKey() {
  const int anchor = FindBarByTime(m_anchorTime);
  if (anchor < 0) return false;
  // At the left edge, while bars lie left of the view, the anchor and the view step one bar back.
  // At the first held bar, an offset of 1 is saved and older bars are requested.
  if (anchor <= m_firstVisible) {
    if (m_firstVisible > 0 && anchor > 0) {
      m_anchorTime = m_bars[anchor - 1].time;
      --m_firstVisible;
      return false;
    }
    if (m_firstVisible == 0) {
      m_anchorOffset = 1;
      return true;
    }
    return false;
  }
  // Inside the view the anchor just moves one bar left; anchor is above m_firstVisible ≥ 0, so
  // anchor − 1 exists.
  m_anchorTime = m_bars[anchor - 1].time;
  return false;
}

void CDayLineDraw::RightKey() {
  const int anchor = FindBarByTime(m_anchorTime);
  if (anchor < 0) return;
  const int next = anchor + 1;
  // At the right edge the view scrolls with the anchor and stops at the newest bar.
  if (next >= m_firstVisible + m_visibleCount) {
    if (next >= static_cast<int>(m_bars.size())) return;
    m_anchorTime = m_bars[next].time;
    ++m_firstVisible;
    return;
  }
  if (next < static_cast<int>(m_bars.size())) m_anchorTime = m_bars[next].time;
}

// --- mouse ---------------------------------------------------------------------------------------

void CDayLineDraw::OnMouseMove(int x, int y) {
  m_cursor = {x, y};
  const int index = XToBarIndex(x);
  // The crosshair follows the mouse; off the bars the anchor becomes 0 and no crosshair is drawn.
  m_anchorTime = index < 0 ? 0 : m_bars[index].time;
  // The drag end moves only beyond 10 px sideways, so a plain click leaves start and end equal.
  if (m_dragging && std::abs(x - m_selStart.x) > 10) m_selEnd = {x, y};
}

void CDayLineDraw::OnLButtonDown(int x, int y) {
  ClearSelection();
  // The panes see the click first and repaint on a hit; the drag starts either way.
  if (m_pIndex->OnLButtonDown(x, y)) Invalidate();
  if (x >= m_client.left && x < m_client.right && y >= m_client.top && y < m_client.bottom) {
    m_selStart = m_selEnd = {x, y};
    m_dragging = true;
  }
}

bool CDayLineDraw::OnLButtonUp(int x, int y) {
  if (!m_dragging) return false;
  m_dragging = false;
  POINT a = m_selStart, b = m_selEnd;
  if (a.x > b.x) std::swap(a, b);
  const int count = static_cast<int>(m_bars.size());
  // The band is clamped between the first bar's left half and the newest bar's centre, and it
  // spans the plot's full height.
  const int rightCap = count > 0 ? BarIndexToX(count - 1) : 0;
  if (b.x > rightCap) b.x = rightCap;
  const int leftCap = m_main.left + static_cast<int>(m_barWidth / 2);
  if (a.x < leftCap) a.x = leftCap;
  a.y = kMarginTop;
  b.y = m_plot.bottom;
  m_selStart = a;
  m_selEnd = b;
  const int ia = XToBarIndex(a.x), ib = XToBarIndex(b.x);
  if (ia < 0 || ib < 0 || ia == ib) {
    ClearSelection();
    return false;
  }
  return true;
}

void CDayLineDraw::OnLButtonDblClk(int x, int y) {
  if (x < m_main.left || x >= m_main.right || y < m_main.top || y >= m_main.bottom) return;
  // Toggles the main chart between 0.6 of the plot and all of it; at 1.0 the panes get no height.
  m_mainFraction = m_mainFraction < 1.0 ? 1.0 : 0.6;
  Layout();
  Invalidate();
}

void CDayLineDraw::OnMouseLeave() { m_cursor = {0, 0}; }

void CDayLineDraw::ClearSelection() {
  m_selStart = {0, 0};
  m_selEnd = {0, 0};
}

bool CDayLineDraw::GetSelection(double* previousClose, std::vector<KLineBar>* bars) const {
  const int a = XToBarIndex(m_selStart.x), b = XToBarIndex(m_selEnd.x);
  const int count = static_cast<int>(m_bars.size());
  if (a < 0 || b < 0 || a == b || a >= count || b >= count) return false;
  const int lo = std::min(a, b), hi = std::max(a, b);
  // The close before the range is used; for the first bar it is that bar's own close, so its
  // change reads 0.
  if (previousClose) *previousClose = lo > 0 ? double(m_bars[lo - 1].close) : double(m_bars[lo].close);
  if (bars) bars->assign(m_bars.begin() + lo, m_bars.begin() + hi + 1);
  return true;
}

void CDayLineDraw::ZoomToSelection() {
  const int a = XToBarIndex(m_selStart.x), b = XToBarIndex(m_selEnd.x);
  if (a < 0 || b < 0 || a == b) return;
  const int lo = std::min(a, b), hi = std::max(a, b);
  m_firstVisible = lo;
  m_visibleCount = hi - lo + 1;
  // n bars and n − 1 gaps of equal width fill the main chart: 10 bars over 680 px get about 35.8
  // px each.
  const double w = static_cast<double>(m_main.right - m_main.left) / (2 * m_visibleCount - 1);
  if (w < 1) {
    m_barWidth = 1;
    m_gap = 0;
  } else {
    m_barWidth = m_gap = w;
  }
  ClearSelection();
}
