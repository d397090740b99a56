// Painting of the K-line engine: black background, price axis, hollow candles, the panes, the
// crosshair with its data box and the selection band. Only the visible bars are touched.
#include <algorithm>
#include <cmath>
#include <ctime>

#include "chart/ChartPaint.h"
#include "chart/ChartRules.h"
#include "chart/DayLineDraw.h"
#include "common/DateTime.h"
#include "common/Format.h"
#include "net/ClientAsk.h"
#include "platform/gdi/AfxDC.h"
#include "platform/gdi/AfxGdi.h"
#include "platform/gdi/GdiPlus.h"
#include "ui/Theme.h"

namespace {

// Crosshair lines use the same light grey as the label boxes.
constexpr COLORREF kCross = RGB(0xEB, 0xEB, 0xEB);
// Opaque ARGB light grey for candles that close where they open.
constexpr DWORD kFlat = 0xFFEBEBEB;


}  // namespace

void CDayLineDraw::Paint(CDC* dc, int left, int top, int right, int bottom) {
  const RECT rc{left, top, right, bottom};
  // A changed rectangle is laid out again before painting.
  if (rc.left != m_client.left || rc.top != m_client.top || rc.right != m_client.right ||
      rc.bottom != m_client.bottom) {
    SetClientRect(rc);
  }
  dc->SetBkMode(TRANSPARENT);
  dc->FillSolidRect(&m_client, RGB(0, 0, 0));
  // The price range must come before the axis and the candles, which map prices through m_min and
  // m_max. The crosshair and the band go last so they lie on top.
  CalcPriceRange();
  DrawPriceAxis(dc);
  DrawCandles(dc);
  DrawPanes(dc);
  DrawCrosshair(dc);
  DrawSelectionBand(dc);
}

void CDayLineDraw::DrawPriceAxis(CDC* dc) {
  CFont* oldFont = dc->SelectObject(&theTheme.m_fonts[0]);
  dc->Draw3dRect(&m_plot, kChartGridColour, kChartGridColour);
  dc->SetTextColor(kChartLabelColour);
  CPen solid(PS_SOLID, 1, kChartGridColour), dotted(PS_DOT, 1, kChartGridColour);
  CPen* oldPen = dc->SelectObject(&solid);
  for (size_t i = 0; i < m_grid.size(); ++i) {
    const double v = m_grid[i];
    const int y = PriceToY(v);
    // The first and last grid values, the bottom and top of the range, are drawn solid; the inner
    // ones are dotted.
    dc->SelectObject(i == 0 || i + 1 == m_grid.size() ? &solid : &dotted);
    dc->MoveTo(m_main.left, y);
    dc->LineTo(m_main.right, y);
    const CString text = FormatChartPrice(v);
    // Each price label is 20 px tall and centred on its line, right-aligned left of the chart and
    // left-aligned to its right.
    RECT l{m_client.left, y - 10, m_main.left - 2, y + 10};
    dc->DrawText(text, &l, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    RECT r{m_main.right + 2, y - 10, m_client.right, y + 10};
    dc->DrawText(text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldFont);
}

void CDayLineDraw::DrawCandles(CDC* dc) {
  const int count = static_cast<int>(m_bars.size());
  const int last = std::min(count, m_firstVisible + m_visibleCount);
  const COLORREF rise = ArgbToColorRef(ChartRiseColor());
  const COLORREF fall = ArgbToColorRef(ChartFallColor());
  const COLORREF flat = ArgbToColorRef(kFlat);
  CPen risePen(PS_SOLID, 1, rise), fallPen(PS_SOLID, 1, fall), flatPen(PS_SOLID, 1, flat);
  CPen blackPen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = dc->SelectObject(&flatPen);
  CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
  for (int i = std::max(0, m_firstVisible); i < last; ++i) {
    const KLineBar& b = m_bars[i];
    const int x = BarIndexToX(i);
    const int yHigh = PriceToY(b.high), yLow = PriceToY(b.low);
    const int yOpen = PriceToY(b.open), yClose = PriceToY(b.close);
    const double move = b.close - b.open;
    // The colour comes from close against open; a move of exactly 0 takes the flat colour.
    dc->SelectObject(move > 0 ? &risePen : (move < 0 ? &fallPen : &flatPen));
    dc->MoveTo(x - 1, yHigh);
    dc->LineTo(x - 1, yLow);
    const int l = static_cast<int>(x - m_barWidth * 0.5);
    const int r = static_cast<int>(x + m_barWidth * 0.5);
    // Moves within ±0.001 draw a flat line at the open instead of a body.
    if (move > 0.001 || move < -0.001) {
      int t = move > 0 ? yClose : yOpen;
      int btm = move > 0 ? yOpen : yClose;
      // The body is kept at least 1 px tall so it stays visible.
      if (btm - t < 1) btm = t + 1;
      dc->Rectangle(l, t, r, btm);
      // The wick stops at the body: a black line inside keeps the candle hollow.
      dc->SelectObject(&blackPen);
      dc->MoveTo(x - 1, t + 1);
      dc->LineTo(x - 1, btm - 1);
    } else {
      dc->MoveTo(l, yOpen);
      dc->LineTo(r, yOpen);
    }
  }
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
}

void CDayLineDraw::DrawPanes(CDC* dc) {
  const int count = static_cast<int>(m_bars.size());
  if (count == 0) return;
  ChartLayout layout{};
  layout.plot = m_plot;
  layout.main = m_main;
  layout.strip = m_strip;
  layout.firstVisible = m_firstVisible;
  // The last visible index stays inside the bars when the view is not full.
  layout.lastVisible = std::min(m_firstVisible + m_visibleCount - 1, count - 1);
  layout.crossIndex = -1;
  // The crosshair index is passed only when the anchor bar is on screen, and −1 otherwise.
  if (m_anchorTime > 0) {
    for (int i = m_firstVisible; i <= layout.lastVisible; ++i) {
      if (m_bars[i].time == m_anchorTime) {
        layout.crossIndex = i;
        break;
      }
    }
  }
  layout.barWidth = static_cast<float>(m_barWidth);
  layout.gap = static_cast<float>(m_gap);
  layout.max = static_cast<float>(m_max);
  layout.min = static_cast<float>(m_min);
  m_pIndex->SetLayout(layout);
  // m_dataVersion goes along with the bars; each change to them in the engine raises it.
  m_pIndex->Draw(dc, m_bars.data(), count, m_dataVersion);
}

void CDayLineDraw::DrawCrosshair(CDC* dc) {
  // With no anchor, or with the anchor off screen, no crosshair is drawn.
  if (m_anchorTime <= 0) return;
  const int count = static_cast<int>(m_bars.size());
  const int last = std::min(count, m_firstVisible + m_visibleCount);
  int index = -1;
  for (int i = std::max(0, m_firstVisible); i < last; ++i) {
    if (m_bars[i].time == m_anchorTime) {
      index = i;
      break;
    }
  }
  if (index < 0) return;
  const int x = BarIndexToX(index);
  const int y = m_cursor.y;
  // The bottom 25 px of the panes are excluded, and a point on a strip draws nothing.
  const RECT paneArea{m_panes.left, m_panes.top, m_panes.right, m_panes.bottom - 25};
  const bool inMain = InRect(m_main, x, y);
  if (!inMain && !InRect(paneArea, x, y)) return;
  if (m_pIndex->HitStrip(x, y)) return;
  CFont* oldFont = dc->SelectObject(&theTheme.m_fonts[0]);
  std::tm tm;
  CString date = "--";
  if (ChartMarketTime(m_bars[index].time, tm)) {
    // Periods 6 to 9 show the bar's date; the minute periods show its time of day.
    if (m_period >= 6 && m_period <= 9) {
      date.Format("%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    } else {
      date.Format("%02d:%02d", tm.tm_hour, tm.tm_min);
    }
  }
  const RECT timeBox = TimeBoxRect(x, dc->GetTextExtent(date).cx);
  CPen dotted(PS_DOT, 1, kCross);
  CPen* oldPen = dc->SelectObject(&dotted);
  dc->MoveTo(x, m_main.top);
  dc->LineTo(x, timeBox.top);
  dc->MoveTo(m_main.left, y);
  dc->LineTo(m_main.right, y);
  dc->SelectObject(oldPen);

  CString value;
  if (inMain) {
    const int h = m_main.bottom - m_main.top;
    // Inverse of PriceToY: with range 9.8..12.2 and main 10..339, y 174 reads back about 11.
    const double v = h > 0 ? m_min + static_cast<double>(m_main.bottom - y) / h * (m_max - m_min) : m_min;
    value = FormatChartPrice(v);
  } else {
    // In the panes the text comes from the indicator under the point, or "--" when there is none.
    value = m_pIndex->GetValueText(x, y);
    if (value.IsEmpty()) value = "--";
  }
  // The value shows in 15-px boxes centred on y in both side margins.
  DrawChartLabelBox(dc, {m_main.right, y - 7, m_client.right, y + 8}, value);
  DrawChartLabelBox(dc, {m_client.left, y - 7, m_main.left, y + 8}, value);

  DrawChartLabelBox(dc, timeBox, date);
  DrawDataBox(dc, index, x);
  dc->SelectObject(oldFont);
}

void CDayLineDraw::DrawDataBox(CDC* dc, int index, int x) {
  const KLineBar& b = m_bars[index];
  // Changes are measured against the previous bar's close; the first bar is set against itself,
  // which gives 0.
  const double prev = index > 0 ? double(m_bars[index - 1].close) : double(b.close);
  const bool day = m_period == 6;
  // The day period adds the turnover row, and the box height must match the number of rows pushed
  // below.
  const int rows = day ? 10 : 9;
  std::tm tm;
  CString first = "--";
  if (ChartMarketTime(b.time, tm))
    first.Format("%04d/%02d/%02d %s", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                 static_cast<const char*>(GetWeekdayName(tm.tm_wday + 1)));
  std::vector<ChartDataRow> table;
  // The first row has no label, only the date and weekday in black.
  table.push_back({"", first, 0xFF000000u});
  table.push_back({"开盘", FormatChartPrice(b.open), ChartColourAgainst(b.open, prev)});
  table.push_back({"最高", FormatChartPrice(b.high), ChartColourAgainst(b.high, prev)});
  table.push_back({"最低", FormatChartPrice(b.low), ChartColourAgainst(b.low, prev)});
  table.push_back({"收盘", FormatChartPrice(b.close), ChartColourAgainst(b.close, prev)});
  const double diff = b.close - prev;
  table.push_back({"涨跌额", FormatChartPrice(diff), ChartColourAgainst(diff, 0)});
  // A zero previous close gives a 0 % change rather than a division by zero.
  const double ratio = prev != 0 ? diff / prev * 100 : 0;
  table.push_back({"涨跌幅", FormatShownNumber("%.2f%%", ratio), ChartColourAgainst(ratio, 0)});
  table.push_back({"成交量", FormatChartAmount(static_cast<double>(b.volume)), 0xFF000000u});
  table.push_back({"成交额", FormatChartAmount(b.amount), 0xFF000000u});
  if (day) {
    const int64_t floatShares = theClientAsk.GetFloatShares(m_code);
    CString turnover = "--";
    // Without a float share count the turnover shows "--".
    if (floatShares != 0) turnover.Format("%.2f%%", static_cast<double>(b.volume) * 100 / floatShares * 100);
    table.push_back({"换手率", turnover, 0xFF000000u});
  }
  // The width is measured in the font the crosshair selected.
  const int width = ChartDataBoxWidth(table, [dc](const CString& text) { return static_cast<int>(dc->GetTextExtent(text).cx); });
  DrawChartDataBox(dc, DataBoxRect(x, width, rows), table);
}

RECT CDayLineDraw::DataBoxRect(int x, int width, int rows) const {
  // The box moves to the right edge while x lies within its width of the left edge. With width 130
  // and main left 60, x 150 gives 90 < 131, so it goes right.
  const int left = x - m_main.left < width + 1 ? m_main.right - width : m_main.left;
  // Below the overlay's title line: the title names the overlay and its values at the crosshair.
  const int top = m_main.top + CIndexDraw::kTitleHeight + 2;
  return RECT{left, top, left + width, top + rows * 20};
}

RECT CDayLineDraw::TimeBoxRect(int x, int textWidth) const {
  // Above the lowest strip, not on it: the strip's cells name the indicators to pick.
  const int bottom = m_pIndex->LowestStripTop();
  // The box is 20 px tall and the text's width plus 2 px either side, centred on x.
  return RECT{x - textWidth / 2 - 2, bottom - 20, x + textWidth / 2 + 2, bottom};
}

void CDayLineDraw::DrawSelectionBand(CDC* dc) {
  const int sx = std::min(m_selStart.x, m_selEnd.x), ex = std::max(m_selStart.x, m_selEnd.x);
  // A click with no drag leaves start and end equal, so nothing is drawn.
  if (ex <= sx || m_plot.bottom <= m_plot.top) return;
  Gdiplus::Graphics g(dc->GetSafeHdc());
  // Translucent white (alpha 0x64) over the plot's full height lets the candles show through.
  Gdiplus::SolidBrush band(Gdiplus::Color(0x64FFFFFF));
  g.FillRectangle(&band, sx, static_cast<int>(m_plot.top), ex - sx, static_cast<int>(m_plot.bottom - m_plot.top));
}
