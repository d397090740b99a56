/*
 * Draws one index's intraday mini chart into a panel cell and holds the plain functions behind it.
 * A reply is read on the network thread in OnTickReply, where ReadTickLineReply replaces the
 * points, runs them through ConvertCumulativeToPerMinute and fits the scales; the result waits
 * under m_pendingLock until ApplyPending moves it to the UI thread. Each Draw then sizes the side
 * margins from the label widths in the axis font and splits the cell into header, price and volume
 * areas. It paints the header, axes and grid, and then the volume sticks and price line, which
 * need points and a scale.
 */
#include "chart/TickLineDraw.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "chart/ChartHost.h"
#include "chart/ChartPaint.h"
#include "common/AppSettings.h"
#include "common/Format.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/ReplyRecords.h"
#include "platform/gdi/AfxDC.h"
#include "platform/gdi/AfxGdi.h"
#include "ui/Theme.h"

namespace {

// The side margins are only minimums that TickLineMarginsFor may widen. The top margin is also the
// height of the header row, and the bottom margin is the height of the time labels under the
// volume area.
constexpr int kMarginLeft = 60;
constexpr int kMarginTop = 30;
constexpr int kMarginRight = 50;
constexpr int kMarginBottom = 15;

const COLORREF kTickGridColour = RGB(0x59, 0, 0);
const COLORREF kTimeLabelColour = RGB(0xB9, 0xBE, 0xC2);
const COLORREF kVolumeColour = RGB(0xFB, 0xFB, 0x3F);
const COLORREF kPriceLineColour = RGB(0xC5, 0xC5, 0xC5);
const COLORREF kNameColour = RGB(0xEB, 0xEB, 0xEB);
// These are the flat colours handed to SignColour, in ARGB order with full alpha. They match the
// time-label and name shades above, which are in GDI's RGB macro form.
constexpr DWORD kScaleFlatColour = 0xFFB9BEC2;
constexpr DWORD kHeaderFlatColour = 0xFFEBEBEB;

// The GDI colour of value against base: the rise or fall colour of the user's convention, `flat`
// when equal.
COLORREF SignColour(double value, double base, DWORD flat) {
  // SignColour starts from `flat`, so the caller's shade stays for an equal value. The 0xFFFFFF
  // mask drops the alpha byte before the value is reordered for GDI.
  DWORD argb = flat;
  GetRiseFallColor(argb, value, base);
  return SwapRedBlue(argb & 0xFFFFFF);
}

}  // namespace

TimeShareAxis MakeMiniChartTimeAxis(const StockCode& code) { return MakeTimeShareAxis(code, TimeShareView::MiniChart); }

// --- scales ----------------------------------------------------------------------------------------

bool ComputeTickLineScale(const std::vector<TickPoint>& points, double lastClose, TickLineScale* out) {
  if (points.empty()) return false;
  TickLineScale scale;
  // Highest and lowest start from the first price even if it is not a shown number. The
  // IsShownNumber checks in the loop let the first shown price replace such a start value.
  double highest = points.front().dPrice;
  double lowest = points.front().dPrice;
  scale.llMaxVolume = points.front().llVolume;
  for (const TickPoint& p : points) {
    scale.llMaxVolume = std::max(scale.llMaxVolume, p.llVolume);
    if (IsShownNumber(p.dPrice)) {
      highest = IsShownNumber(highest) ? std::max(highest, p.dPrice) : p.dPrice;
      lowest = IsShownNumber(lowest) ? std::min(lowest, p.dPrice) : p.dPrice;
    }
  }
  // A floor of 100 keeps the volume scale and its integer grid steps above zero on a quiet or
  // empty day.
  if (scale.llMaxVolume < 100) scale.llMaxVolume = 100;
  const double close = IsShownNumber(lastClose) ? lastClose : 0;
  // When no price is shown, the range collapses onto the close, so only the 1% rule or the
  // fallback of 1 sets it.
  if (!IsShownNumber(highest)) highest = lowest = close;
  // Example: close 10 and prices from 9.8 to 10.3 give half = max(0.2, 0.3) = 0.3. The 1% floor of
  // 0.1 does not apply, so the scale runs from 9.7 to 10.3.
  double half = std::max(std::fabs(lowest - close), std::fabs(highest - close));
  half = std::max(half, close * 0.01);
  // Without a positive close (or with every price on it) the 1% rule gives no range at all.
  if (!(half > 0)) half = 1;
  scale.dHigh = close + half;
  scale.dLow = close - half;
  for (int j = 0; j < kTickPriceGridLines; ++j) {
    // With 7 lines the step is a sixth of the range. In the example that gives 9.7, 9.8 … 10.3
    // with changes of -3% … +3%, and the middle line falls on the close.
    const double price = scale.dLow + j * (scale.dHigh - scale.dLow) / (kTickPriceGridLines - 1);
    scale.priceGrid[price] = close > 0 ? (price - close) / close : 0;
  }
  for (int j = 0; j < kTickVolumeGridLines; ++j) {
    // The step is integer-divided first. A largest volume of 1000 gives 0, 333, 666 and 999, so
    // the top line can sit slightly below llMaxVolume.
    scale.volumeGrid.push_back(j * (scale.llMaxVolume / (kTickVolumeGridLines - 1)));
  }
  *out = std::move(scale);
  return true;
}

TickLineLayout MakeTickLineLayout(int left, int top, int right, int bottom, const TickLineMargins& margins) {
  TickLineLayout layout;
  layout.cell = {left, top, right, bottom};
  // Passed margins are raised to the minimums, so a default TickLineMargins gives the same plot as
  // the constants.
  layout.plot = {left + std::max(kMarginLeft, margins.left), top + kMarginTop, right - std::max(kMarginRight, margins.right),
                 bottom - kMarginBottom};
  const RECT& plot = layout.plot;
  // The price height is truncated to whole pixels. A 200 px plot gives 120 px of price and 80 px
  // of volume, and the volume area starts exactly where the price area ends.
  layout.price = {plot.left, plot.top, plot.right, plot.top + static_cast<int>((plot.bottom - plot.top) * 0.6)};
  layout.volume = {plot.left, layout.price.bottom, plot.right, plot.bottom};
  return layout;
}

TickGridTexts MakeTickGridTexts(const TickLineScale& scale) {
  TickGridTexts texts;
  for (const auto& [gridPrice, ratio] : scale.priceGrid) {
    texts.prices.push_back(gridPrice);
    texts.priceTexts.push_back(FormatShownNumber("%.2f", gridPrice));
    // The blank before a non-negative change keeps the percent texts aligned with the minus sign
    // of falling ones.
    texts.rateTexts.push_back(FormatShownNumber(ratio >= 0 ? " %.2f%%" : "%.2f%%", ratio * 100));
  }
  return texts;
}

std::vector<CString> MakeTickVolumeTexts(const TickLineScale& scale) {
  std::vector<CString> texts;
  // The loop skips the first entry (0) and the last. These are exactly the entries DrawAxes
  // labels, so the margins are measured on the texts actually drawn.
  for (size_t i = 1; i + 1 < scale.volumeGrid.size(); ++i) texts.push_back(FormatVolumeText(scale.volumeGrid[i]));
  return texts;
}

TickLineMargins TickLineMarginsFor(const TickLineScale& scale, const TickTextWidth& width) {
  const TickGridTexts grid = MakeTickGridTexts(scale);
  int widestLeft = 0, widestRight = 0;
  for (const CString& text : grid.priceTexts) widestLeft = std::max(widestLeft, width(text));
  for (const CString& text : MakeTickVolumeTexts(scale)) widestLeft = std::max(widestLeft, width(text));
  for (const CString& text : grid.rateTexts) widestRight = std::max(widestRight, width(text));
  TickLineMargins margins;
  // Each side needs the text width plus the 2 px gap to the plot plus the clearance. A widest
  // label of 48 px gives 56, so the 60 px minimum still applies.
  margins.left = std::max(kMarginLeft, widestLeft + 2 + kTickLabelClearance);
  margins.right = std::max(kMarginRight, widestRight + 2 + kTickLabelClearance);
  return margins;
}

void TickPriceScaleLabels(const TickLineLayout& layout, const TickLineScale& scale, const TickTextWidth& width,
                          std::vector<TickScaleLabel>* prices, std::vector<TickScaleLabel>* rates) {
  const TickGridTexts grid = MakeTickGridTexts(scale);
  prices->clear();
  rates->clear();
  for (size_t i = 0; i < grid.prices.size(); ++i) {
    const int y = TickPriceY(grid.prices[i], scale, layout.price);
    const int right = layout.plot.left - 2;
    // These rectangles match where DrawAxes puts the price and change texts, measured to the text
    // width rather than to the cell edge.
    prices->push_back({grid.priceTexts[i], RECT{right - width(grid.priceTexts[i]), y - 10, right, y + 10}});
    const int left = layout.plot.right + 2;
    rates->push_back({grid.rateTexts[i], RECT{left, y - 10, left + width(grid.rateTexts[i]), y + 10}});
  }
}

int TickPriceY(double price, const TickLineScale& scale, const RECT& area) {
  const double range = scale.dHigh - scale.dLow;
  // A zero or NaN range puts every price on the bottom edge instead of dividing by zero.
  if (!(range > 0)) return area.bottom;
  // The mapping is linear: dLow lands on area.bottom and dHigh on area.top.
  return ToPixel(area.bottom - (price - scale.dLow) / range * (area.bottom - area.top));
}

int TickVolumeY(int64_t volume, const TickLineScale& scale, const RECT& area) {
  if (scale.llMaxVolume <= 0) return area.bottom;
  const int y = ToPixel(area.bottom - static_cast<double>(volume) / scale.llMaxVolume * (area.bottom - area.top));
  // Only the lower side is clamped, so a negative volume stays on the base line. A volume above
  // llMaxVolume is not clamped at the top.
  return std::min(y, static_cast<int>(area.bottom));
}

// --- the reply ---------------------------------------------------------------------------------------

bool ReadTickLineReply(const std::string& payload, TickLineData* data, std::string* errorText) {
  TickReply reply;
  if (ParseTickReply(payload, &reply, errorText) != ReplyResult::Ok) return false;
  // The update is built on a copy, so *data is replaced only once everything has succeeded.
  // Without a quote in the reply, the previous quote fields carry over.
  TickLineData next = *data;
  if (reply.bHasQuote) {
    next.dNewPrice = reply.dNewPrice;
    next.dLastClose = reply.dLastClose;
    next.dHigh = reply.dHigh;
    next.dLow = reply.dLow;
  }
  next.points = std::move(reply.points);
  ConvertCumulativeToPerMinute(next.points);
  // The scale is fitted after the conversion, so the volume range comes from per-minute values.
  // With no points the scale is reset, so an old grid is not drawn over an empty day.
  next.bHasScale = ComputeTickLineScale(next.points, next.dLastClose, &next.scale);
  if (!next.bHasScale) next.scale = TickLineScale();
  *data = std::move(next);
  return true;
}

// --- the chart ---------------------------------------------------------------------------------------

CTickLineDraw::CTickLineDraw(IChartHost* host) : m_host(host) {}

void CTickLineDraw::SetStockCode(const StockCode& code) {
  m_code = code;
  m_axis = MakeMiniChartTimeAxis(code);
}

void CTickLineDraw::RequestTicks() {
  // The callback holds shared_from_this, so the chart must already be owned by a std::shared_ptr
  // when this is called. The host's lifetime token, when there is one, is added on top.
  NetMsgCallback cb = NetMsgCallback::Member(&CTickLineDraw::OnTickReply, shared_from_this());
  if (m_host && m_host->LifetimeToken()) cb = cb.WithToken(*m_host->LifetimeToken());
  theClientAsk.AskTick(0, 0, false, cb, m_code);
}

bool CTickLineDraw::OnTickReply(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                                const int64_t&) {
  // Every path returns true, including the rejected and failed ones.
  if (!ReplyEnvelopeOk(head, payload, askType, "CTickLineDraw", __LINE__)) return true;
  if (askType != ASK_TICK) return true;
  std::string errorText;
  {
    std::lock_guard<std::mutex> hold(m_pendingLock);
    // The reply is read into m_replyData, so a later reply without a quote keeps the last good
    // quote. A fresh copy then replaces any pending data not yet taken, so only the newest reply
    // survives.
    if (!ReadTickLineReply(payload, &m_replyData, &errorText)) {
      LogReplyFailure(errorText, ASK_TICK, "CTickLineDraw", __LINE__);
      return true;
    }
    m_pending = std::make_unique<TickLineData>(m_replyData);
  }
  // The host is notified after the lock is released, so the UI thread can take the data at once
  // without blocking.
  if (m_host) m_host->DataArrived();
  return true;
}

bool CTickLineDraw::ApplyPending() {
  std::unique_ptr<TickLineData> pending;
  {
    std::lock_guard<std::mutex> hold(m_pendingLock);
    // Swapping under the lock keeps the critical section to a pointer exchange; the move into
    // m_data happens outside it.
    pending.swap(m_pending);
  }
  if (!pending) return false;
  m_data = std::move(*pending);
  return true;
}

TickLineMargins CTickLineDraw::MarginsFor(CDC* dc) const {
  if (!m_data.bHasScale) return TickLineMargins();
  // It measures in font 0, the same font DrawAxes selects for the scale labels, and restores the
  // DC's previous font afterwards.
  CFont* oldFont = dc->SelectObject(&theTheme.m_fonts[0]);
  const TickLineMargins margins =
      TickLineMarginsFor(m_data.scale, [dc](const CString& text) { return static_cast<int>(dc->GetTextExtent(text).cx); });
  dc->SelectObject(oldFont);
  return margins;
}

void CTickLineDraw::Draw(CDC* dc, int left, int top, int right, int bottom) {
  // The layout is rebuilt on every paint because the margins follow the current scale's label
  // widths.
  m_layout = MakeTickLineLayout(left, top, right, bottom, MarginsFor(dc));
  dc->SetBkMode(TRANSPARENT);
  DrawHeader(dc);
  DrawAxes(dc);
  if (!m_data.points.empty() && m_data.bHasScale) {
    DrawVolume(dc);
    DrawPriceLine(dc);
  }
}

void CTickLineDraw::DrawHeader(CDC* dc) {
  CFont* oldFont = dc->SelectObject(&theTheme.m_fonts[2]);
  const RECT& cell = m_layout.cell;
  RECT box{cell.left + 10, cell.top, cell.right, cell.top + kMarginTop};
  CStockInfo info;
  CString name = theClientAsk.GetStockInfo(&info, m_code) ? CString(info.szName) : CString();
  dc->SetTextColor(kNameColour);
  dc->DrawText(name, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  const double change = m_data.dNewPrice - m_data.dLastClose;
  // With no last close the rate shows 0 instead of dividing by zero.
  const double rate = m_data.dLastClose != 0 ? change / m_data.dLastClose * 100 : 0;
  CString texts[3];
  texts[0] = FormatShownNumber("%.2f", m_data.dNewPrice);
  texts[1] = FormatShownNumber("%.2f", change);
  texts[2] = FormatShownNumber("%.2f%%", rate);
  // All three figures take the colour of the change's sign, not of the price against anything
  // else.
  dc->SetTextColor(SignColour(change, 0, kHeaderFlatColour));
  // Without a name the figures start right after the 10 px indent. Each figure is preceded by an 8
  // px gap.
  box.left += name.IsEmpty() ? 0 : dc->GetTextExtent(name).cx;
  for (const CString& text : texts) {
    box.left += 8;
    dc->DrawText(text, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    box.left += dc->GetTextExtent(text).cx;
  }
  dc->SelectObject(oldFont);
}

void CTickLineDraw::DrawAxes(CDC* dc) {
  const RECT& price = m_layout.price;
  const RECT& volume = m_layout.volume;
  const RECT& plot = m_layout.plot;
  const RECT& cell = m_layout.cell;
  CPen solid(PS_SOLID, 1, kTickGridColour), dotted(PS_DOT, 1, kTickGridColour), thick(PS_SOLID, 2, kTickGridColour);
  CPen* oldPen = dc->SelectObject(&solid);
  CFont* oldFont = dc->SelectObject(&theTheme.m_fonts[0]);

  // Time axis: a line per label, solid at the ends, and the label centred under the volume area.
  // In a narrow cell a label that would run into its neighbours is left out (its line stays): the
  // first and the last are always written, the others where they fit between.
  dc->SetTextColor(kTimeLabelColour);
  const size_t labels = m_axis.labels.size();
  std::vector<RECT> boxes(labels);
  for (size_t i = 0; i < labels; ++i) {
    const int x = TimeShareX(m_axis.positions[i], price.left, price.right, m_axis.nPoints);
    // Only the first and last time lines are solid; the inner ones are dotted.
    dc->SelectObject(i == 0 || i + 1 == labels ? &solid : &dotted);
    dc->MoveTo(x, price.top);
    dc->LineTo(x, volume.bottom);
    const int width = dc->GetTextExtent(m_axis.labels[i].c_str(), static_cast<int>(m_axis.labels[i].size())).cx;
    boxes[i] = RECT{x - width / 2, volume.bottom, x - width / 2 + width, volume.bottom + kMarginBottom};
  }
  int lastRight = INT_MIN;
  for (size_t i = 0; i < labels; ++i) {
    const bool end = i == 0 || i + 1 == labels;
    // A middle label is dropped if it starts at or before the previous drawn label's end plus 2
    // px, or would come within 2 px of the last label. Example: boxes [0,30], [25,55], [60,90] and
    // last [100,130]: the second is dropped (25 ≤ 32), the third is drawn (60 > 32 and 92 < 100),
    // and the first and last always are.
    if (!end && (boxes[i].left <= lastRight || boxes[i].right + 2 >= boxes[labels - 1].left)) continue;
    dc->DrawText(m_axis.labels[i].c_str(), static_cast<int>(m_axis.labels[i].size()), &boxes[i],
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    lastRight = boxes[i].right + 2;
  }

  const TickLineScale& scale = m_data.scale;
  if (m_data.bHasScale) {
    // Volume grid, from the first entry to the last but one.
    dc->SetTextColor(kVolumeColour);
    dc->SelectObject(&dotted);
    for (size_t i = 0; i + 1 < scale.volumeGrid.size(); ++i) {
      const int y = TickVolumeY(scale.volumeGrid[i], scale, volume);
      RECT box{cell.left, y - 10, plot.left - 1, y + 10};
      // Entry 0 sits on the volume area's bottom, which the frame draws, so only the middle
      // entries get a label and a line. The skipped top entry lies at or just under the heavy
      // price–volume divider.
      if (i > 0) {
        dc->DrawText(FormatVolumeText(scale.volumeGrid[i]), &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        dc->MoveTo(plot.left, y);
        dc->LineTo(plot.right, y);
      }
    }
    // Price grid, ascending: the price on the left, the change on the right.
    const TickGridTexts grid = MakeTickGridTexts(scale);
    for (size_t index = 0; index < grid.prices.size(); ++index) {
      const double gridPrice = grid.prices[index];
      const int y = TickPriceY(gridPrice, scale, price);
      // Each price label is coloured against the last close, so labels above the close take the
      // rise colour and the one on it stays flat.
      dc->SetTextColor(SignColour(gridPrice, m_data.dLastClose, kScaleFlatColour));
      RECT left{cell.left, y - 10, plot.left - 2, y + 10};
      RECT right{plot.right + 2, y - 10, cell.right, y + 10};
      dc->DrawText(grid.priceTexts[index], &left, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
      dc->DrawText(grid.rateTexts[index], &right, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      // The outer grid prices are dLow and dHigh, which land on the price area's bottom and top,
      // already drawn by the frame.
      if (index > 0 && index + 1 < grid.prices.size()) {
        dc->MoveTo(plot.left, y);
        dc->LineTo(plot.right, y);
      }
    }
  }

  // Frame lines: the last close, the price area's top, the volume area's bottom, and a heavy line
  // between price and volume.
  dc->SelectObject(&solid);
  if (m_data.bHasScale) {
    // This solid line is drawn over the dotted middle grid line at the close.
    const int closeY = TickPriceY(m_data.dLastClose, scale, price);
    dc->MoveTo(price.left, closeY);
    dc->LineTo(price.right, closeY);
  }
  dc->MoveTo(price.left, price.top);
  dc->LineTo(price.right, price.top);
  dc->MoveTo(volume.left, volume.bottom);
  dc->LineTo(volume.right, volume.bottom);
  dc->SelectObject(&thick);
  dc->MoveTo(price.left, price.bottom);
  dc->LineTo(price.right, price.bottom);
  dc->SelectObject(oldFont);
  // Restoring the old pen and font before the local CPens go out of scope keeps a destroyed pen
  // from staying selected in the DC.
  dc->SelectObject(oldPen);
}

void CTickLineDraw::DrawVolume(CDC* dc) {
  const RECT& area = m_layout.volume;
  const RECT& price = m_layout.price;
  CPen pen(PS_SOLID, 1, kVolumeColour);
  CPen* oldPen = dc->SelectObject(&pen);
  const int points = static_cast<int>(m_data.points.size());
  for (int i = 0; i < points; ++i) {
    // The point index is the minute slot, so points are placed from the first slot of the axis in
    // reply order. The x range is the price area's, which shares left and right with the volume
    // area.
    const int x = TimeShareX(i, price.left, price.right, m_axis.nPoints);
    dc->MoveTo(x, area.bottom - 1);
    dc->LineTo(x, TickVolumeY(m_data.points[i].llVolume, m_data.scale, area));
  }
  dc->SelectObject(oldPen);
}

void CTickLineDraw::DrawPriceLine(CDC* dc) {
  const RECT& area = m_layout.price;
  // Resizing the member reuses its storage across paints, and the whole line goes to Polyline in a
  // single call.
  m_linePoints.resize(m_data.points.size());
  for (size_t i = 0; i < m_data.points.size(); ++i) {
    m_linePoints[i].x = TimeShareX(static_cast<int>(i), area.left, area.right, m_axis.nPoints);
    m_linePoints[i].y = TickPriceY(m_data.points[i].dPrice, m_data.scale, area);
  }
  CPen pen(PS_SOLID, 1, kPriceLineColour);
  CPen* oldPen = dc->SelectObject(&pen);
  dc->Polyline(m_linePoints.data(), static_cast<int>(m_linePoints.size()));
  dc->SelectObject(oldPen);
}
