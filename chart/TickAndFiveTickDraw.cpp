/*
 * Draws an intraday price and volume chart for one day or several days of ticks. SetData groups
 * points by day in the ordered map m_days and turns running totals into per-minute amounts.
 * ComputeScale then builds a price range symmetric around the previous close, plus the price and
 * volume grids. OnQuotePush merges pushed quotes into the latest day, rescans only that day and
 * asks the host to repaint; a price change lights a marker image that a timer turns off. Paint
 * lays out the areas and draws axes, volumes, curves and crosshair in that order. Points are
 * numbered across days in map order, an index that PointX, PointAt and DrawVolumes share.
 */
#include "chart/TickAndFiveTickDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "chart/ChartPaint.h"
#include "chart/ChartRules.h"
#include "chart/ChartHost.h"
#include "chart/TimeShareAxis.h"
#include "common/DateTime.h"
#include "common/Format.h"
#include "common/Saturating.h"
#include "net/ClientAsk.h"
#include "net/ReplyRecords.h"
#include "platform/gdi/AfxDC.h"
#include "platform/gdi/AfxGdi.h"
#include "platform/gdi/GdiPlus.h"
#include "ui/PngImage.h"
#include "ui/SkinManager.h"
#include "ui/Theme.h"

namespace {

constexpr COLORREF kTimeLabel = RGB(0xB9, 0xBE, 0xC2);
constexpr COLORREF kVolume = RGB(0xFB, 0xFB, 0x3F);
constexpr COLORREF kCross = RGB(0xEB, 0xEB, 0xEB);

// Times below 1000 are grouped under day 0 instead of being converted.
int DayOf(int64_t t) { return t < 1000 ? 0 : TimeToDateNumber(t); }

}  // namespace

CTickAndFiveTickDraw::CTickAndFiveTickDraw(IChartHost* host, boost::asio::io_context* io, int markerMs)
    : m_host(host), m_markerMs(markerMs) {
  // Without an io_context there is no timer, and a lit marker then stays lit.
  if (io) m_markerTimer = std::make_unique<boost::asio::deadline_timer>(*io);
  if (host) m_markerImage = CSkinManager::GetInstance()->GetImage("res\\point.png", 140);
  BuildTimeAxis();
}

CTickAndFiveTickDraw::~CTickAndFiveTickDraw() {
  // No handler may run on a dying engine: revoke (waiting for one that runs), then cancel.
  m_token.Revoke();
  if (m_markerTimer) {
    boost::system::error_code ignored;
    m_markerTimer->cancel(ignored);
  }
}

void CTickAndFiveTickDraw::BuildTimeAxis() {
  TimeShareAxis axis = MakeTimeShareAxis(m_code, TimeShareView::Chart);
  m_pointsPerDay = axis.nPoints;
  m_timeLabels = std::move(axis.labels);
  m_labelPositions = std::move(axis.positions);
}

void CTickAndFiveTickDraw::SetData(const StockCode& code, const std::vector<TickPoint>& points, double previousClose) {
  m_previousClose = previousClose;
  m_code = code;
  // The average line, and the average prices in the scale, are used only for stocks where
  // IsStockFlagY holds.
  m_averageLine = theClientAsk.IsStockFlagY(code);
  m_scanMax = m_scanMin = 0;
  BuildTimeAxis();
  m_days.clear();
  // Within one day, points keep the reply's order.
  for (const TickPoint& p : points) m_days[DayOf(p.llTime)].push_back(p);
  // The reply sends running totals; each point keeps what was traded since the point before.
  for (auto& [day, pts] : m_days) ConvertCumulativeToPerMinute(pts);
  ComputeScale(true);
}

void CTickAndFiveTickDraw::ComputeScale(bool full) {
  if (m_days.empty()) return;
  // Every day reserves a full day of x positions, even a partial one; if m_pointsPerDay were 240,
  // three days would give 720 positions.
  m_totalPoints = static_cast<int>(m_days.size()) * m_pointsPerDay;
  // With full false, both flags start false, so the last day's points widen the existing minimum,
  // maximum and largest volume instead of replacing them.
  bool firstPoint = full;
  bool firstPrice = full;
  // Prices that cannot be shown (NaN, infinities, 1e308 from a broken reply) stay out of the scale.
  auto scanPrice = [&](double price) {
    if (!IsShownNumber(price)) return;
    m_scanMin = firstPrice ? price : std::min(m_scanMin, price);
    m_scanMax = firstPrice ? price : std::max(m_scanMax, price);
    firstPrice = false;
  };
  auto scan = [&](const TickPoint& p) {
    m_largestVolume = firstPoint ? p.llVolume : std::max(m_largestVolume, int64_t(p.llVolume));
    firstPoint = false;
    scanPrice(p.dPrice);
    if (m_averageLine) scanPrice(p.dAvgPrice);
  };
  if (full) {
    for (const auto& [day, pts] : m_days)
      for (const TickPoint& p : pts) scan(p);
  } else {
    for (const TickPoint& p : m_days.rbegin()->second) scan(p);
  }
  m_top = m_scanMax;
  m_bottom = m_scanMin;
  // A floor of 100 keeps the volume scale and VolumeY away from zero.
  if (m_largestVolume < 100) m_largestVolume = 100;
  const double P = IsShownNumber(m_previousClose) ? m_previousClose : 0;
  // The range is symmetric around P and at least 1% of it. Example: P 10 with prices 9.8..10.3
  // gives R 0.3, so the scale runs 9.7..10.3. Prices within 9.99..10.02 give R 0.1, so the scale
  // runs 9.9..10.1.
  const double R = std::max({std::fabs(m_top - P), std::fabs(m_bottom - P), P * 0.01});
  m_top = P + R;
  m_bottom = P - R;
  // With P 0 and no shown prices R is 0, so the top is set to 100 to give a nonzero span.
  if (m_top == 0 && m_bottom == 0) m_top = 100;
  m_priceGrid.clear();
  // m_priceLines must be at least 2. Grid prices are evenly spaced from bottom to top, each keyed
  // to its ratio against P, which is 0 when P is 0.
  for (int i = 0; i < m_priceLines; ++i) {
    const double price = m_bottom + i * (m_top - m_bottom) / (m_priceLines - 1);
    m_priceGrid[price] = P != 0 ? (price - P) / P : 0;
  }
  m_volumeGrid.clear();
  // The step uses integer division: a largest volume of 1000 with 5 lines gives 0, 250, 500, 750,
  // 1000.
  for (int i = 0; i < m_volumeLines; ++i) m_volumeGrid.push_back(i * (m_largestVolume / (m_volumeLines - 1)));
}

void CTickAndFiveTickDraw::LightMarker() {
  m_markerLit = true;
  if (!m_markerTimer) return;
  boost::system::error_code ignored;
  // Resetting the expiry aborts any pending wait, whose handler then sees an error and returns, so
  // the marker stays lit m_markerMs after the latest change.
  m_markerTimer->expires_from_now(boost::posix_time::milliseconds(m_markerMs), ignored);
  // The handler holds only a weak reference to the token state, so it finds nothing once the
  // engine is gone.
  std::weak_ptr<CLifetimeState> life = m_token.State();
  m_markerTimer->async_wait([this, life](const boost::system::error_code& ec) {
    if (ec) return;  // restarted or cancelled
    auto state = life.lock();
    if (!state || !state->Enter()) return;
    m_markerLit = false;
    if (m_host) m_host->MarkerMoved();
    state->Leave();
  });
}

void CTickAndFiveTickDraw::OnQuotePush(const CStockPanKou* quote) {
  // Null quotes and quotes for another stock are ignored.
  if (!quote || !(quote->m_Code == m_code)) return;
  TickPoint p;
  p.dPrice = quote->m_NewPrice;
  p.llTime = quote->m_Time;
  p.llVolume = quote->m_Volume;
  p.dAmount = quote->m_Amount;
  // When volume or amount is not positive, the average uses the price itself.
  p.dAvgPrice = quote->m_Volume > 0 && quote->m_Amount > 0 ? quote->m_Amount / (quote->m_Volume * 100.0) : p.dPrice;
  if (!IsTradingTime(false, m_code, p.llTime)) return;
  const int d = TimeToDateNumber(p.llTime);
  if (!m_days.empty()) {
    const int lastDay = m_days.rbegin()->first;
    // Quotes for an older day are dropped; a newer day replaces all held days with that one point.
    if (d < lastDay) return;
    if (d == lastDay) {
      std::vector<TickPoint>& day = m_days.rbegin()->second;
      if (day.empty()) {
        day.push_back(p);
      } else {
        // The marker lights on a price move of more than 0.001 against the last point, before the
        // minute check, so even a quote dropped next can light it.
        if (std::fabs(p.dPrice - day.back().dPrice) > 0.001) LightMarker();
        const int64_t minute = p.llTime / 60;
        const int64_t lastMinute = day.back().llTime / 60;
        if (minute < lastMinute) return;
        int64_t volume = 0;
        double amount = 0;
        // The quote carries running totals. Summing earlier minutes gives this minute's share:
        // earlier minutes of 5000 and a quote volume of 5300 give 300, clamped at 0.
        for (const TickPoint& q : day) {
          if (q.llTime / 60 < minute) {
            volume = SaturatingAdd(volume, q.llVolume);
            amount += q.dAmount;
          }
        }
        p.llVolume = std::max<int64_t>(0, SaturatingSub(quote->m_Volume, volume));
        p.dAmount = std::max(0.0, quote->m_Amount - amount);
        // A new minute is appended, and a quote in the last point's minute replaces it.
        if (minute > lastMinute) {
          day.push_back(p);
        } else {
          day.back() = p;
        }
      }
    } else {
      m_days.clear();
      m_days[d].push_back(p);
    }
  } else {
    m_days[d].push_back(p);
  }
  m_previousClose = quote->m_LastClose;
  // Only the last day is rescanned, widening the existing range.
  ComputeScale(false);
  if (m_host) m_host->RepaintWanted();
}

// --- geometry ------------------------------------------------------------------------------------

void CTickAndFiveTickDraw::LayoutFor(const RECT& client) {
  m_client = client;
  // Margins of 60 on the sides hold the price and percent labels, and 30 at the bottom holds the
  // time labels. The price area is the top 60% of the plot and the volume area the rest.
  m_plot = {client.left + 60, client.top + 10, client.right - 60, client.bottom - 30};
  m_price = {m_plot.left, m_plot.top, m_plot.right, m_plot.top + static_cast<int>((m_plot.bottom - m_plot.top) * 0.6)};
  m_volume = {m_plot.left, m_price.bottom, m_plot.right, m_plot.bottom};
}

int CTickAndFiveTickDraw::PointX(int n) const {
  if (m_totalPoints <= 1) return m_price.left;
  // Multiplying in 64 bits avoids int overflow. Positions 0..m_totalPoints-1 span left to right:
  // with 5 points and width 400, point 4 lands at the right edge.
  return static_cast<int>(static_cast<int64_t>(n) * (m_price.right - m_price.left) / (m_totalPoints - 1) + m_price.left);
}

int CTickAndFiveTickDraw::PriceY(double p) const {
  const double span = m_top - m_bottom;
  // A zero span puts every price on the bottom edge.
  if (!(span != 0)) return m_price.bottom;
  if (!IsShownNumber(p)) return m_price.bottom;
  const int y = ToPixel(m_price.bottom - (p - m_bottom) / span * (m_price.bottom - m_price.top));
  // Clamped at the top edge only.
  return std::max(y, static_cast<int>(m_price.top));
}

int CTickAndFiveTickDraw::VolumeY(double v) const {
  if (m_largestVolume <= 0) return m_volume.bottom;
  const int y = ToPixel(m_volume.bottom - v / m_largestVolume * (m_volume.bottom - m_volume.top));
  // Clamped at the bottom edge only.
  return std::min(y, static_cast<int>(m_volume.bottom));
}

int CTickAndFiveTickDraw::PointAtX(int x) const {
  if (x < m_price.left || x > m_price.right || m_totalPoints <= 0) return -1;
  const double width = m_price.right - m_price.left;
  if (width <= 0) return -1;
  // Example: 10 points over width 100 make x = left + 15 give 1.5, which rounds to 1, and x = left
  // + 16 give 1.6, which rounds to 2.
  const double n = (x - m_price.left) * static_cast<double>(m_totalPoints) / width;
  // The nearest position; a tie goes to the smaller number.
  const int lower = static_cast<int>(std::floor(n));
  return n - lower > 0.5 ? lower + 1 : lower;
}

const TickPoint* CTickAndFiveTickDraw::PointAt(int n) const {
  if (n < 0) return nullptr;
  for (const auto& [day, pts] : m_days) {
    // Walks the days in map order, subtracting each day's size, so n counts held points; past the
    // end it gives null.
    if (n < static_cast<int>(pts.size())) return &pts[n];
    n -= static_cast<int>(pts.size());
  }
  return nullptr;
}

// --- painting ------------------------------------------------------------------------------------

void CTickAndFiveTickDraw::Paint(CDC* dc, int left, int top, int right, int bottom) {
  LayoutFor({left, top, right, bottom});
  dc->SetBkMode(TRANSPARENT);
  dc->FillSolidRect(&m_client, RGB(0, 0, 0));
  // With no data, only the black background is drawn.
  if (m_days.empty()) return;
  CFont* oldFont = dc->SelectObject(&theTheme.m_fonts[0]);
  DrawAxes(dc);
  DrawVolumes(dc);
  DrawCurves(dc);
  DrawCrosshair(dc);
  dc->SelectObject(oldFont);
}

void CTickAndFiveTickDraw::DrawAxes(CDC* dc) {
  CPen solid2(PS_SOLID, 2, kChartGridColour), solid(PS_SOLID, 1, kChartGridColour), dotted(PS_DOT, 1, kChartGridColour);
  CPen* oldPen = dc->SelectObject(&solid);
  dc->SetTextColor(kTimeLabel);
  // One day gets vertical lines at the axis label positions, solid at the ends and dotted between,
  // with time labels below. Several days split the plot into equal columns, each labelled with its
  // day.
  if (m_days.size() == 1) {
    for (size_t i = 0; i < m_labelPositions.size(); ++i) {
      const int x = PointX(m_labelPositions[i]);
      dc->SelectObject(i == 0 || i + 1 == m_labelPositions.size() ? &solid : &dotted);
      dc->MoveTo(x, m_price.top);
      dc->LineTo(x, m_volume.bottom);
      const CString text = m_timeLabels[i].c_str();
      const int w = dc->GetTextExtent(text).cx;
      RECT rc{x - w / 2, m_volume.bottom, x + w / 2, m_volume.bottom + 30};
      dc->DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    }
  } else {
    dc->SelectObject(&solid);
    dc->MoveTo(m_plot.left, m_plot.top);
    dc->LineTo(m_plot.left, m_plot.bottom);
    dc->MoveTo(m_plot.right, m_plot.top);
    dc->LineTo(m_plot.right, m_plot.bottom);
    const int n = static_cast<int>(m_days.size());
    const int width = m_plot.right - m_plot.left;
    int i = 0;
    for (const auto& [day, pts] : m_days) {
      // Example: width 600 and 3 days give columns 0-200, 200-400 and 400-600.
      const int l = m_plot.left + width * i / n, r = m_plot.left + width * (i + 1) / n;
      if (i > 0) {
        dc->SelectObject(&dotted);
        dc->MoveTo(l, m_plot.top);
        dc->LineTo(l, m_plot.bottom);
      }
      const CString text(TimeShareDayLabel(day).c_str());
      RECT rc{l, m_plot.bottom, r, m_client.bottom};
      dc->DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      ++i;
    }
  }
  // Volume labels.
  dc->SetTextColor(kVolume);
  // The top grid value gets no label. The zero row shows a unit text chosen by whether the top
  // grid value is at most 100000000.
  for (size_t i = 0; i + 1 < m_volumeGrid.size(); ++i) {
    const int y = VolumeY(static_cast<double>(m_volumeGrid[i]));
    CString text;
    if (i == 0) {
      text = m_volumeGrid.back() <= 100000000 ? "万手" : "亿手";
    } else {
      text = FormatVolumeText(m_volumeGrid[i]);
      dc->SelectObject(&dotted);
      dc->MoveTo(m_plot.left, y);
      dc->LineTo(m_plot.right, y);
    }
    RECT rc{m_client.left, y - 10, m_plot.left - 1, y + 10};
    dc->DrawText(text, &rc, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  }
  // Price labels.
  size_t i = 0;
  for (const auto& [price, ratio] : m_priceGrid) {
    const int y = PriceY(price);
    // Starts from a default ARGB colour, which GetRiseFallColor receives together with the line's
    // ratio.
    DWORD c = 0xFFB9BEC2u;
    GetRiseFallColor(c, ratio, 0);
    dc->SetTextColor(ArgbToColorRef(c));
    RECT l{m_client.left, y - 10, m_plot.left - 2, y + 10};
    dc->DrawText(FormatChartPrice(price), &l, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    // Non-negative ratios get a leading space so they line up with negative ones.
    const CString pct = FormatShownNumber(ratio >= 0 ? " %.2f%%" : "%.2f%%", ratio * 100);
    RECT r{m_plot.right + 2, y - 10, m_client.right, y + 10};
    dc->DrawText(pct, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // Only interior grid prices get dotted lines; the edges get solid lines below.
    if (i != 0 && i + 1 != m_priceGrid.size()) {
      dc->SelectObject(&dotted);
      dc->MoveTo(m_plot.left, y);
      dc->LineTo(m_plot.right, y);
    }
    ++i;
  }
  dc->SelectObject(&solid);
  const int yClose = PriceY(m_previousClose);
  dc->MoveTo(m_price.left, yClose);
  dc->LineTo(m_price.right, yClose);
  dc->MoveTo(m_price.left, m_price.top);
  dc->LineTo(m_price.right, m_price.top);
  dc->MoveTo(m_volume.left, m_volume.bottom);
  dc->LineTo(m_volume.right, m_volume.bottom);
  dc->SelectObject(&solid2);
  dc->MoveTo(m_price.left, m_price.bottom);
  dc->LineTo(m_price.right, m_price.bottom);
  dc->SelectObject(oldPen);
}

void CTickAndFiveTickDraw::DrawVolumes(CDC* dc) {
  CPen pen(PS_SOLID, 1, kVolume);
  CPen* old = dc->SelectObject(&pen);
  int n = 0;
  for (const auto& [day, pts] : m_days) {
    for (const TickPoint& p : pts) {
      const int x = PointX(n++);
      dc->MoveTo(x, m_volume.bottom);
      dc->LineTo(x, VolumeY(static_cast<double>(p.llVolume)));
    }
  }
  dc->SelectObject(old);
}

void CTickAndFiveTickDraw::DrawCurves(CDC* dc) {
  Gdiplus::Graphics g(dc->GetSafeHdc());
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  // Set true on every paint. A day that does not draw its average line sets it to whether that
  // day's average fits the scale, so the last such day decides.
  m_averageDot = true;
  int n = 0;
  size_t dayIndex = 0;
  for (const auto& [day, pts] : m_days) {
    ++dayIndex;
    if (pts.empty()) continue;
    std::vector<Gdiplus::Point> price, average, fill;
    double avgLo = pts[0].dAvgPrice, avgHi = pts[0].dAvgPrice;
    for (const TickPoint& p : pts) {
      const int x = PointX(n++);
      price.push_back(Gdiplus::Point(x, PriceY(p.dPrice)));
      average.push_back(Gdiplus::Point(x, PriceY(p.dAvgPrice)));
      avgLo = std::min(avgLo, p.dAvgPrice);
      avgHi = std::max(avgHi, p.dAvgPrice);
    }
    // The fill polygon drops to the price area's bottom at the first and last x, closing the area
    // under the curve.
    fill.push_back(Gdiplus::Point(price.front().X, static_cast<int>(m_price.bottom)));
    fill.insert(fill.end(), price.begin(), price.end());
    fill.push_back(Gdiplus::Point(price.back().X, static_cast<int>(m_price.bottom)));
    // The marker goes only on the last day's last point, while lit and with the image loaded.
    if (m_markerLit && dayIndex == m_days.size() && m_markerImage && !m_markerImage->IsNull()) {
      const int w = m_markerImage->GetWidth(), h = m_markerImage->GetHeight();
      const int x = price.back().X - w / 2, y = price.back().Y - h / 2;
      m_markerImage->Draw(dc, x, y, w, h, 0, 0, w, h);
      m_markerRect = {x - 1, y - 1, x + w - 1, y + h - 1};
    }
    const int mid = (m_price.left + m_price.right) / 2;
    Gdiplus::LinearGradientBrush gradient(Gdiplus::Point(mid, m_price.top), Gdiplus::Point(mid, m_price.bottom),
                                          Gdiplus::Color(0x321890FF), Gdiplus::Color(0x63000000));
    g.FillPolygon(&gradient, fill.data(), static_cast<int>(fill.size()));
    Gdiplus::Pen pricePen(Gdiplus::Color(0xFF1890FF), 1);
    // DrawCurve needs at least two points.
    if (price.size() > 1) g.DrawCurve(&pricePen, price.data(), static_cast<int>(price.size()));
    // The average line is drawn only when the whole day's average range fits the scale.
    const bool averageInScale = avgLo >= m_bottom && avgHi <= m_top;
    if (m_averageLine && averageInScale) {
      Gdiplus::Pen avgPen(Gdiplus::Color(0xFFF7BD00), 1);
      if (average.size() > 1) g.DrawCurve(&avgPen, average.data(), static_cast<int>(average.size()));
    } else {
      m_averageDot = averageInScale;
    }
  }
}

void CTickAndFiveTickDraw::DrawCrosshair(CDC* dc) {
  const int cx = m_cursor.x, cy = m_cursor.y;
  const bool inPrice = cx >= m_price.left && cx < m_price.right && cy >= m_price.top && cy < m_price.bottom;
  const bool inVolume = cx >= m_volume.left && cx < m_volume.right && cy >= m_volume.top && cy < m_volume.bottom;
  if (!inPrice && !inVolume) return;
  // Finds the point nearest the cursor's x; without one, nothing is drawn.
  const TickPoint* p = PointAt(PointAtX(cx));
  if (!p) return;
  CPen dotted(PS_DOT, 1, kCross);
  CPen* oldPen = dc->SelectObject(&dotted);
  dc->MoveTo(cx, m_price.top);
  dc->LineTo(cx, m_volume.bottom);
  dc->MoveTo(m_price.left, cy);
  dc->LineTo(m_price.right, cy);
  dc->SelectObject(oldPen);
  {
    Gdiplus::Graphics g(dc->GetSafeHdc());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    if (m_averageDot) {
      Gdiplus::SolidBrush avg(Gdiplus::Color(0xFFF7BD00));
      g.FillEllipse(&avg, cx - 5, PriceY(p->dAvgPrice) - 5, 10, 10);
    }
    Gdiplus::SolidBrush dot(Gdiplus::Color(0xFF1890FF));
    g.FillEllipse(&dot, cx - 5, PriceY(p->dPrice) - 5, 10, 10);
  }
  if (inPrice) {
    const int h = m_price.bottom - m_price.top;
    // Inverts PriceY. Example: a 100-pixel area with scale 9.7..10.3 and the cursor 25 pixels
    // above the bottom gives 9.7 + 0.25 x 0.6 = 9.85.
    const double v = h > 0 ? m_bottom + static_cast<double>(m_price.bottom - cy) / h * (m_top - m_bottom) : m_bottom;
    DrawChartLabelBox(dc, {m_client.left, cy - 7, m_price.left, cy + 8}, FormatChartPrice(v));
    const CString pct =
        FormatShownNumber("%.2f%%", m_previousClose != 0 ? (v - m_previousClose) / m_previousClose * 100 : 0.0);
    DrawChartLabelBox(dc, {m_price.right, cy - 7, m_client.right, cy + 8}, pct);
  } else {
    const int h = m_volume.bottom - m_volume.top;
    const int64_t v = h > 0 ? Int64FromReply(static_cast<double>(m_volume.bottom - cy) / h * m_largestVolume) : 0;
    CString text;
    // Above 100000000 the value is shown in units of 1e8, up to 10000 as is, and between them in
    // units of 1e4; for example 25000 shows 2.50 followed by the unit.
    if (v >= 100000001) text.Format("%.2f亿", v / 1e8);
    else if (v <= 10000) text.Format("%d", static_cast<int>(v));
    else text.Format("%.2f万", v / 10000.0);
    DrawChartLabelBox(dc, {m_client.left, cy - 7, m_volume.left, cy + 8}, text);
    DrawChartLabelBox(dc, {m_volume.right, cy - 7, m_client.right, cy + 8}, text);
  }
  std::tm tm;
  // If the time cannot be converted, both the time label and the time row show "--".
  const bool dated = ChartMarketTime(p->llTime, tm);
  CString when = "--";
  if (dated) when.Format("%04d-%02d-%02d %02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
  const int w = dc->GetTextExtent(when).cx;
  DrawChartLabelBox(dc, {cx - w / 2 - 2, m_volume.bottom + 3, cx + w / 2 + 2, m_volume.bottom + 18}, when);

  // The table has one row more when the average line is on.
  const int rows = m_averageLine ? 7 : 6;
  std::vector<ChartDataRow> table;
  CString t = "--";
  if (dated) t.Format("%02d:%02d", tm.tm_hour, tm.tm_min);
  table.push_back({"时间", t, 0xFF000000u});
  table.push_back({"价格", FormatChartPrice(p->dPrice), ChartColourAgainst(p->dPrice, m_previousClose)});
  if (m_averageLine)
    table.push_back({"均价", FormatChartPrice(p->dAvgPrice), ChartColourAgainst(p->dAvgPrice, m_previousClose)});
  const double diff = p->dPrice - m_previousClose;
  table.push_back({"涨跌额", FormatChartPrice(diff), ChartColourAgainst(diff, 0)});
  const double ratio = m_previousClose != 0 ? diff / m_previousClose * 100 : 0;
  table.push_back({"涨跌幅", FormatShownNumber("%.2f%%", ratio), ChartColourAgainst(ratio, 0)});
  table.push_back({"成交量", p->llVolume < 0 ? CString("0") : FormatChartAmount(static_cast<double>(p->llVolume)),
                   0xFF000000u});
  table.push_back({"成交额", FormatChartAmount(p->dAmount), 0xFF000000u});
  const int width = ChartDataBoxWidth(table, [dc](const CString& text) { return static_cast<int>(dc->GetTextExtent(text).cx); });
  // The box moves to the right edge when the cursor lies within its width of the left edge, so it
  // does not cover the cursor; with width 120 and the cursor 100 pixels in, it goes right.
  const int left = cx - m_price.left < width + 1 ? m_price.right - width : m_price.left;
  DrawChartDataBox(dc, RECT{left, m_price.top, left + width, m_price.top + rows * 20}, table);
}
