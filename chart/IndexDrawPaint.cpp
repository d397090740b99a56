// Painting of the indicator panes: the seven proprietary painters, formula panes with their value
// axes and titles, and the selector strips. Every loop runs over the visible bars only.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "chart/ChartPaint.h"
#include "chart/ChartRules.h"
#include "chart/IndexDraw.h"
#include "common/Format.h"
#include "formula/FormularContent.h"
#include "platform/gdi/AfxDC.h"
#include "platform/gdi/AfxGdi.h"
#include "platform/gdi/GdiPlus.h"
#include "ui/Theme.h"

namespace {

constexpr COLORREF kRed = RGB(0xFF, 0x32, 0x32);
constexpr COLORREF kGreen = RGB(0x3F, 0xC1, 0x55);
constexpr COLORREF kYellow = RGB(0xE8, 0xE8, 0x00);
constexpr COLORREF kOther = RGB(0xEB, 0xEB, 0xEB);
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);

// States 0, 1 and 2 map to red, green and yellow; any other state uses kOther.
COLORREF StateColour(int state) {
  switch (state) {
    case 0: return kRed;
    case 1: return kGreen;
    case 2: return kYellow;
    default: return kOther;
  }
}

// Unlike StateColour, any state other than 0 or 1 gives yellow.
COLORREF LineStateColour(int state) { return state == 0 ? kRed : (state == 1 ? kGreen : kYellow); }

// The current position is left at the end point; DrawSelectorStrips continues from it with LineTo.
void Line(CDC* dc, int x1, int y1, int x2, int y2) {
  dc->MoveTo(x1, y1);
  dc->LineTo(x2, y2);
}

// Each label sits in a 58 px wide, 20 px tall box centred on y, right-aligned just left of the
// pane and left-aligned just right of it.
void DrawLabelsBothSides(CDC* dc, const RECT& pane, int y, const CString& text) {
  dc->SetTextColor(kChartLabelColour);
  RECT l{pane.left - 60, y - 10, pane.left - 2, y + 10};
  dc->DrawText(text, &l, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  RECT r{pane.right + 2, y - 10, pane.right + 60, y + 10};
  dc->DrawText(text, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

// Gives the centre x of bar i, counted from the first visible bar. Example: gap 2, barWidth 6,
// left 50 and i three bars after firstVisible give 8 * 3 + 3 + 50 = 77.
int CIndexDraw::BarX(int i, const RECT& pane) const {
  return static_cast<int>((m_layout.gap + m_layout.barWidth) * (i - m_layout.firstVisible) + m_layout.barWidth * 0.5 +
                          pane.left);
}

// Maps 0..100 onto the area below the title: 0 at the bottom and 100 at the title's lower edge.
// Example: pane 100..300 gives h = 182, so level 50 lands at 300 - 91 = 209.
int CIndexDraw::LevelY(const RECT& pane, double level) const {
  const int h = pane.bottom - pane.top - kTitleHeight;
  return static_cast<int>(pane.bottom - h * level / 100);
}

// Uses the main price range over the full pane height, with no title row. A zero span puts every
// price at the bottom.
int CIndexDraw::PriceY(const RECT& pane, double price) const {
  const double span = static_cast<double>(m_layout.max) - m_layout.min;
  if (!(span != 0)) return pane.bottom;
  return static_cast<int>(pane.bottom - (price - m_layout.min) / span * (pane.bottom - pane.top));
}

// Only y is set; the caller supplies x. It returns false for a flat range or a non-finite value.
bool CIndexDraw::LinePoint(int k, const RECT& pane, double v, POINT& pt) const {
  const PaneSeries& s = m_series[k];
  if (!(s.max != s.min) || !std::isfinite(v)) {
    pt = {0, 0};
    return false;
  }
  pt.y = static_cast<LONG>((s.max - v) * (pane.bottom - pane.top - kTitleHeight) / (s.max - s.min) + pane.top +
                           kTitleHeight);
  return true;
}

// Placement 1 scales over the full height, with no title row; the result is then clamped into the
// pane, so off-range prices sit on an edge.
bool CIndexDraw::ClampedPoint(int k, const RECT& pane, double v, POINT& pt) const {
  const PaneSeries& s = m_series[k];
  if (!(s.max != s.min) || !std::isfinite(v)) {
    pt = {0, 0};
    return false;
  }
  const int title = s.placement == 1 ? 0 : kTitleHeight;
  double y = (s.max - v) * (pane.bottom - pane.top - title) / (s.max - s.min) + pane.top + title;
  y = std::clamp(y, static_cast<double>(pane.top), static_cast<double>(pane.bottom));
  pt.y = static_cast<LONG>(y);
  return true;
}

// The bar pointer is kept after this call returns; EnsureSeries, the painters and
// CreateIndexForPane read through it.
void CIndexDraw::Draw(CDC* dc, const KLineBar* bars, int count, uint64_t dataVersion) {
  m_bars = bars;
  m_barCount = count;
  m_dataVersion = dataVersion;
  CFont* oldFont = dc->SelectObject(&theTheme.m_fonts[0]);
  dc->SetBkMode(TRANSPARENT);
  for (size_t k = 0; k < m_entries.size(); ++k) {
    // Hidden panes and panes with a cleared name are skipped entirely.
    if (m_entries[k].hidden || !m_entries[k].name[0]) continue;
    EnsureSeries(static_cast<int>(k));
    const int type = ProprietaryType(m_entries[k].name);
    if (type >= 0) {
      DrawProprietary(dc, static_cast<int>(k), type);
      continue;
    }
    PaneSeries& s = m_series[k];
    if (!s.formula) continue;
    // ClampLines must come before ComputeRange, which scans only each line's drawFirst..drawEnd.
    ClampLines(static_cast<int>(k));
    ComputeRange(static_cast<int>(k));
    // Only panes on their own scale (placement 0) get a value axis.
    if (s.placement == 0) DrawValueAxis(dc, static_cast<int>(k));
    DrawFormulaTitle(dc, static_cast<int>(k));
    DrawFormulaLines(dc, static_cast<int>(k));
  }
  // Strips are painted last, so they lie over the pane contents.
  DrawSelectorStrips(dc);
  dc->SelectObject(oldFont);
}

// --- proprietary painters --------------------------------------------------------------------------

void CIndexDraw::DrawPriceGrid(CDC* dc, const RECT& pane) {
  CPen dotted(PS_DOT, 1, kChartGridColour);
  CPen* old = dc->SelectObject(&dotted);
  const int h = pane.bottom - pane.top;
  const double span = static_cast<double>(m_layout.max) - m_layout.min;
  // The dotted lines are at 1/5 to 4/5 of the range, so the min and max edges get no line or
  // label.
  for (int k = 1; k < 5; ++k) {
    const double v = m_layout.min + span * k / 5;
    const int y = span != 0 ? static_cast<int>(pane.bottom - (v - m_layout.min) / span * h) : pane.bottom;
    Line(dc, pane.left, y, pane.right, y);
    DrawLabelsBothSides(dc, pane, y, FormatChartPrice(v));
  }
  dc->SelectObject(old);
}

void CIndexDraw::DrawLevelLine(CDC* dc, const RECT& pane, double level, const char* label) {
  CPen dotted(PS_DOT, 1, kYellow);
  CPen* old = dc->SelectObject(&dotted);
  const int y = LevelY(pane, level);
  Line(dc, pane.left, y, pane.right, y);
  if (label) DrawLabelsBothSides(dc, pane, y, label);
  dc->SelectObject(old);
}

void CIndexDraw::DrawProprietaryTitle(CDC* dc, int k, int type) {
  const PaneEntry& e = m_entries[k];
  RECT title = e.title;
  dc->SetTextColor(kWhite);
  dc->DrawText(e.name, -1, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (type != INDEX_DRAVELLE && type != INDEX_PELLARO) return;
  CIndexBase* index = m_series[k].index.get();
  // The value is read at the crosshair bar when there is one, otherwise at the last visible bar; a
  // crosshair outside the visible bars shows "--".
  const int at = m_layout.crossIndex >= 0 ? m_layout.crossIndex : m_layout.lastVisible;
  CString value = "--";
  COLORREF colour = kRed;
  if (index && !(m_layout.crossIndex > m_layout.lastVisible) && at >= m_layout.firstVisible && at >= 0 &&
      at < index->m_nBarCount) {
    const double v = index->GetValue(at);
    value = FormatShownNumber("%.2f", v);
    // Pellaro values above 50 are red and the rest green; Dravelle values stay red.
    if (type == INDEX_PELLARO) colour = v > 50 ? kRed : kGreen;
  }
  RECT after = title;
  // The value starts 10 px after the drawn width of the name.
  after.left += dc->GetTextExtent(e.name, static_cast<int>(std::strlen(e.name))).cx + 10;
  dc->SetTextColor(colour);
  dc->DrawText(value, &after, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void CIndexDraw::DrawProprietary(CDC* dc, int k, int type) {
  const RECT pane = m_entries[k].pane;
  CIndexBase* index = m_series[k].index.get();
  const int first = std::max(0, m_layout.firstVisible);
  // last is clamped to the index's bar count; without an index it is -1, so the drawing loops do
  // not run.
  const int last = std::min(m_layout.lastVisible, index ? index->m_nBarCount - 1 : -1);
  // H is the plot height below the title row.
  const int H = pane.bottom - pane.top - kTitleHeight;
  const int width = static_cast<int>(m_layout.barWidth);
  // First step: grid or scale.
  double largest = 0;
  switch (type) {
    case INDEX_TAMSEL:
    case INDEX_NORWICK:
      DrawPriceGrid(dc, pane);
      break;
    case INDEX_VORRICK:
      // The largest visible volume scales the Vorrick bars whose state is not 0, 1 or 2.
      for (int i = first; i <= last; ++i) largest = std::max(largest, static_cast<double>(m_bars[i].volume));
      break;
    case INDEX_DRAVELLE:
      DrawLevelLine(dc, pane, 20, "筑底线");
      DrawLevelLine(dc, pane, 50, "多空线");
      DrawLevelLine(dc, pane, 80, "逃顶线");
      break;
    case INDEX_SILVANE:
      DrawLevelLine(dc, pane, 30, nullptr);
      break;
    case INDEX_PELLARO:
      DrawLevelLine(dc, pane, 50, "中轴线");
      break;
    case INDEX_QUENMAR: {
      {
        // The inner scope ends the Graphics object before the level lines are drawn through the
        // DC.
        Gdiplus::Graphics g(dc->GetSafeHdc());
        Gdiplus::SolidBrush band(Gdiplus::Color(0x1EE8E800));
        const int top = LevelY(pane, 80), bottom = LevelY(pane, 20);
        g.FillRectangle(&band, static_cast<int>(pane.left), top, static_cast<int>(pane.right - pane.left), bottom - top);
      }
      DrawLevelLine(dc, pane, 20, nullptr);
      DrawLevelLine(dc, pane, 50, nullptr);
      DrawLevelLine(dc, pane, 80, nullptr);
      break;
    }
  }
  DrawProprietaryTitle(dc, k, type);
  // Without an index only the grid or levels and the title are drawn.
  if (!index) return;
  CPen pens[4] = {CPen(PS_SOLID, 1, kRed), CPen(PS_SOLID, 1, kGreen), CPen(PS_SOLID, 1, kYellow),
                  CPen(PS_SOLID, 1, kOther)};
  // The old pen is restored at the end, before the local pens are destroyed.
  CPen* oldPen = dc->SelectObject(&pens[3]);
  // States outside 0..2 use the fourth pen.
  auto penOf = [&](int state) { return &pens[state >= 0 && state <= 2 ? state : 3]; };
  switch (type) {
    case INDEX_TAMSEL: {
      for (int i = first; i <= last; ++i) {
        const KLineBar& b = m_bars[i];
        const int state = index->GetState(i);
        const COLORREF c = StateColour(state);
        const int x = BarX(i, pane);
        dc->SelectObject(penOf(state));
        // The high-low wick is drawn one pixel left of the bar centre.
        Line(dc, x - 1, PriceY(pane, b.high), x - 1, PriceY(pane, b.low));
        const int l = static_cast<int>(x - m_layout.barWidth * 0.5);
        const double move = b.close - b.open;
        // A body is filled only when open and close differ by more than 0.001, and it is at least
        // 1 px tall; otherwise a bar-wide horizontal line marks the open.
        if (move > 0.001 || move < -0.001) {
          int t = PriceY(pane, std::max(double(b.open), double(b.close))), btm = PriceY(pane, std::min(double(b.open), double(b.close)));
          if (btm - t < 1) btm = t + 1;
          dc->FillSolidRect(l, t, std::max(1, width), btm - t, c);
        } else {
          const int y = PriceY(pane, b.open);
          Line(dc, l, y, l + width, y);
        }
      }
      break;
    }
    case INDEX_VORRICK: {
      // K is the pane height less 28. States 0, 1 and 2 give fixed heights of K, K/2 and 3K/4
      // (with K = 172, state 2 gives 129); other states are scaled by volume against the largest
      // volume over H.
      const int K = pane.bottom - pane.top - 28;
      for (int i = first; i <= last; ++i) {
        const int state = index->GetState(i);
        int h = 0;
        if (state == 0) h = K;
        else if (state == 1) h = K / 2;
        else if (state == 2) h = K * 3 / 4;
        else if (largest > 0) h = static_cast<int>(m_bars[i].volume / largest * H);
        const int l = static_cast<int>(BarX(i, pane) - m_layout.barWidth * 0.5);
        dc->FillSolidRect(l, pane.bottom - h, std::max(1, width), h, StateColour(state));
      }
      break;
    }
    case INDEX_DRAVELLE: {
      CPen red(PS_SOLID, 2, kRed);
      dc->SelectObject(&red);
      std::vector<POINT> pts;
      pts.reserve(static_cast<size_t>(std::max(0, last - first + 1)) * 2);
      for (int i = first; i <= last; ++i) {
        const int x = BarX(i, pane);
        if (i > first) {
          const int a = index->GetState(i - 1), b = index->GetState(i);
          // When the state flips between 0 and 1, an extra point halfway from the previous point,
          // on the 50 line, makes the curve cross the middle between the two bars. pts is never
          // empty here because i > first.
          if ((a == 0 && b == 1) || (a == 1 && b == 0)) pts.push_back({(pts.back().x + x) / 2, LevelY(pane, 50)});
        }
        pts.push_back({x, LevelY(pane, index->GetValue(i))});
      }
      if (pts.size() > 1) dc->Polyline(pts.data(), static_cast<int>(pts.size()));
      break;
    }
    case INDEX_SILVANE: {
      CPen green(PS_SOLID, 3, kGreen);
      dc->SelectObject(&green);
      // Each bar gets a green line between 31% and 56% of H, and bars in state 0 also get a red
      // block from level 66 down to the 56% line.
      const int y31 = pane.bottom - static_cast<int>(H * 0.31), y56 = pane.bottom - static_cast<int>(H * 0.56);
      const int y66 = LevelY(pane, 66);
      for (int i = first; i <= last; ++i) {
        const int x = BarX(i, pane);
        Line(dc, x - 1, y31, x - 1, y56);
        if (index->GetState(i) == 0) {
          const int l = static_cast<int>(x - m_layout.barWidth * 0.5);
          dc->FillSolidRect(l, y66, std::max(1, width), y56 - y66, kRed);
        }
      }
      break;
    }
    case INDEX_PELLARO: {
      const int mid = LevelY(pane, 50);
      for (int i = first; i <= last; ++i) {
        const int state = index->GetState(i);
        int top = std::min(mid, LevelY(pane, index->GetValue(i)));
        int bottom = std::max(mid, LevelY(pane, index->GetValue(i)));
        // Each bar runs from the 50 line to its value. Bars shorter than 5 px are stretched to 5
        // px above the line for state 0 or below it for state 1; other states keep their short
        // height.
        if (bottom - top < 5) {
          if (state == 0) {
            top = mid - 5;
            bottom = mid;
          } else if (state == 1) {
            top = mid;
            bottom = mid + 5;
          }
        }
        const int l = static_cast<int>(BarX(i, pane) - m_layout.barWidth * 0.5);
        dc->FillSolidRect(l, top, std::max(1, width), bottom - top, LineStateColour(state));
      }
      break;
    }
    case INDEX_QUENMAR: {
      const int top = LevelY(pane, 80), bottom = LevelY(pane, 20);
      for (int i = first; i <= last; ++i) {
        const int state = index->GetState(i);
        // Only states 0 and 1 draw a full 20..80 column; other states leave the band empty.
        if (state != 0 && state != 1) continue;
        const int l = static_cast<int>(BarX(i, pane) - m_layout.barWidth * 0.5);
        dc->FillSolidRect(l, top, std::max(1, width), bottom - top, state == 0 ? kRed : kGreen);
      }
      break;
    }
    case INDEX_NORWICK: {
      CPen wide[3] = {CPen(PS_SOLID, 2, kRed), CPen(PS_SOLID, 2, kGreen), CPen(PS_SOLID, 2, kYellow)};
      // Each segment joins the previous bar to the current one and is coloured by the current
      // bar's state; values are placed on the main price scale.
      for (int i = first + 1; i <= last; ++i) {
        const int state = index->GetState(i);
        dc->SelectObject(&wide[state == 0 ? 0 : (state == 1 ? 1 : 2)]);
        Line(dc, BarX(i - 1, pane), PriceY(pane, index->GetLineValue(i - 1)), BarX(i, pane),
             PriceY(pane, index->GetLineValue(i)));
      }
      break;
    }
  }
  dc->SelectObject(oldPen);
}

// --- formula panes ----------------------------------------------------------------------------------

void CIndexDraw::DrawValueAxis(CDC* dc, int k) {
  const PaneSeries& s = m_series[k];
  const RECT pane = m_entries[k].pane;
  const double max = s.max, min = s.min;
  // Only a positive step is used.
  const double step = ValueAxisStep(max - min);
  if (!(step > 0)) return;  // flat or empty range: nothing to label
  // first is the first multiple of step above min and last the last one at or below max. Example:
  // min 3, max 47 and step 10 give multiples 1..4, that is 10, 20, 30 and 40; with count 4, every
  // other one is drawn, so 10 and 30.
  const double first = std::floor(min / step) + 1;
  const double last = std::trunc(max / step);
  const double countD = last - first + 1;
  // More than 1000 grid lines are not drawn.
  if (!(countD > 0) || countD > 1000) return;
  const int count = static_cast<int>(countD);
  CPen dotted(PS_DOT, 1, kChartGridColour);
  CPen* old = dc->SelectObject(&dotted);
  const int inner = pane.bottom - pane.top - kTitleHeight;
  for (int j = 0; j < count; ++j) {
    if (count >= 3 && j % 2 != 0) continue;
    const double v = (j + first) * step;
    const int y = static_cast<int>((max - v) * inner / (max - min) + pane.top + kTitleHeight);
    Line(dc, pane.left, y, pane.right, y);
    CString label;
    // The label format is chosen by the size of max, not of v, so all labels on one axis share a
    // format.
    if (max < 100) {
      label.Format("%.*f", 2, v);
    } else if (max < 10000) {
      label.Format("%.0f", v);
    } else if (max > 1e8) {
      label.Format("%.2f亿", v / 1e8);
    } else if (max > 10000) {
      label.Format("%.0f万", v / 10000);
    }
    DrawLabelsBothSides(dc, pane, y, label);
  }
  dc->SelectObject(old);
}

void CIndexDraw::DrawFormulaTitle(CDC* dc, int k) {
  const PaneSeries& s = m_series[k];
  const PaneEntry& e = m_entries[k];
  RECT rc = e.title;
  dc->SetTextColor(kWhite);
  dc->DrawText(e.displayText, -1, &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  rc.left += dc->GetTextExtent(e.displayText, static_cast<int>(std::strlen(e.displayText))).cx + 10;
  for (int i = 0; i < s.outCount; ++i) {
    const ARRAY_BE& line = s.lines[i];
    const int style = line.m_nStyle;
    // Only line styles 0, 1, 6 and 9 get a value in the title.
    if (style != 0 && style != 1 && style != 6 && style != 9) continue;
    // Each line uses the crosshair bar when there is one, otherwise the end of its own drawn
    // range; outside that range the line shows "--".
    const int at = m_layout.crossIndex >= 0 ? m_layout.crossIndex : s.drawEnd[i];
    CString text;
    if (m_layout.crossIndex > s.drawEnd[i] || at < s.drawFirst[i] || at < 0 ||
        at >= static_cast<int>(line.m_values.size())) {
      text.Format("%s : --", static_cast<const char*>(s.lineNames[i]));
    } else {
      text.Format("%s : %.2f", static_cast<const char*>(s.lineNames[i]), line.m_values[at]);
    }
    text.MakeUpper();
    dc->SetTextColor(line.m_color);
    dc->DrawText(text, &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    rc.left += dc->GetTextExtent(text).cx + 10;
    // Values stop once the title row is full.
    if (rc.left >= rc.right) break;
  }
}

void CIndexDraw::DrawFormulaLines(CDC* dc, int k) {
  const PaneSeries& s = m_series[k];
  const RECT pane = m_entries[k].pane;
  // The visible bars are clamped to the bars of this paint.
  const int first = std::max(0, m_layout.firstVisible);
  const int last = std::min(m_layout.lastVisible, m_barCount - 1);
  const int width = static_cast<int>(m_layout.barWidth);
  const int half = static_cast<int>(m_layout.barWidth / 2);
  CPen redPen(PS_SOLID, 1, RGB(0xFF, 0, 0)), greenPen(PS_SOLID, 1, RGB(0, 0xFF, 0));
  CPen* oldPen = dc->SelectObject(&redPen);
  // Placements 2 and 3 draw the bars on the pane's scale. Placement 3 draws high-low lines with
  // left ticks at open and close, red when rising and green otherwise; placement 2 draws rising
  // bars as filled bodies and falling ones as framed bodies.
  if (s.placement == 2 || s.placement == 3) {
    CBrush frame(RGB(0x98, 0x24, 0x24));
    for (int i = first; i <= last; ++i) {
      const KLineBar& b = m_bars[i];
      const int x = BarX(i, pane);
      POINT hi{}, lo{}, op{}, cl{};
      ClampedPoint(k, pane, b.high, hi);
      ClampedPoint(k, pane, b.low, lo);
      ClampedPoint(k, pane, b.open, op);
      ClampedPoint(k, pane, b.close, cl);
      if (s.placement == 3) {
        dc->SelectObject(b.close > b.open ? &redPen : &greenPen);
        Line(dc, x, lo.y, x, hi.y);
        Line(dc, x - half, op.y, x, op.y);
        Line(dc, x - half, cl.y, x, cl.y);
      } else if (b.close > b.open) {
        dc->SelectObject(&greenPen);
        // The rising body runs from the close down to the open and is at least 1 px tall.
        dc->FillSolidRect(x - half, cl.y, std::max(1, width), std::max(1, static_cast<int>(op.y - cl.y)),
                          RGB(0x29, 0x75, 0xAD));
        Line(dc, x, lo.y, x, hi.y);
      } else {
        dc->SelectObject(&redPen);
        // The falling body is at least 1 px tall, and the wicks are drawn only outside it.
        RECT body{x - half, op.y, x + half, std::max(op.y + 1, cl.y)};
        dc->FrameRect(&body, &frame);
        Line(dc, x, lo.y, x, cl.y);
        Line(dc, x, hi.y, x, op.y);
      }
    }
  }
  const COLORREF rise = ArgbToColorRef(ChartRiseColor()), fall = ArgbToColorRef(ChartFallColor());
  std::vector<POINT> pts;
  for (int i = 0; i < s.outCount; ++i) {
    const ARRAY_BE& line = s.lines[i];
    const int from = s.drawFirst[i], to = s.drawEnd[i];
    switch (line.m_nStyle) {
      // Sticks run from the value down to the pane bottom and are coloured by the bar's rise or
      // fall, or white when open equals close.
      case ARRAY_BE::kStyleVolStick:
        for (int j = from; j <= to; ++j) {
          POINT pt{};
          if (!LinePoint(k, pane, line.m_values[j], pt)) continue;
          const KLineBar& b = m_bars[j];
          const COLORREF c = b.close > b.open ? rise : (b.close < b.open ? fall : kWhite);
          const int l = static_cast<int>(BarX(j, pane) - m_layout.barWidth * 0.5);
          if (pane.bottom > pt.y) dc->FillSolidRect(l, pt.y, std::max(1, width), pane.bottom - pt.y, c);
        }
        break;
      case ARRAY_BE::kStyleColorStick: {
        POINT zero{};
        // The sticks grow from the zero level; a flat range draws none.
        if (!LinePoint(k, pane, 0, zero)) break;
        CPen up(PS_SOLID, 3, rise), down(PS_SOLID, 3, fall), flat(PS_SOLID, 3, kWhite);
        for (int j = from; j <= to; ++j) {
          POINT pt{};
          const float v = line.m_values[j];
          if (!LinePoint(k, pane, v, pt)) continue;
          // Positive values use the rise colour, negative ones the fall colour and zero white.
          dc->SelectObject(v > 0 ? &up : (v < 0 ? &down : &flat));
          const int x = BarX(j, pane);
          Line(dc, x, zero.y, x, pt.y);
        }
        // redPen is reselected before the local pens go out of scope, so a destroyed pen is never
        // left selected.
        dc->SelectObject(&redPen);
        break;
      }
      case ARRAY_BE::kStyleLine: {
        CPen pen(PS_SOLID, std::max<int>(1, line.m_nThick), line.m_color);
        dc->SelectObject(&pen);
        pts.clear();
        for (int j = from; j <= to; ++j) {
          POINT pt{};
          if (!LinePoint(k, pane, line.m_values[j], pt)) continue;
          // Points outside the pane are dropped rather than clamped, and the polyline joins the
          // remaining points.
          if (pt.y < pane.top || pt.y > pane.bottom) continue;
          pt.x = BarX(j, pane);
          pts.push_back(pt);
        }
        if (pts.size() > 1) dc->Polyline(pts.data(), static_cast<int>(pts.size()));
        dc->SelectObject(&redPen);
        break;
      }
      case ARRAY_BE::kStyleText:
        dc->SetTextColor(line.m_color);
        for (const LooseValue& lv : line.m_loose) {
          // Text is placed at each loose entry inside the visible bars, clamped into the pane.
          if (lv.nIndex < first || lv.nIndex > last) continue;
          POINT pt{};
          if (!ClampedPoint(k, pane, lv.fValue, pt)) continue;
          dc->TextOut(BarX(lv.nIndex, pane), pt.y, line.m_strText);
        }
        break;
      default:
        break;
    }
  }
  dc->SelectObject(oldPen);
}

void CIndexDraw::DrawSelectorStrips(CDC* dc) {
  CFont* oldFont = dc->SelectObject(&theTheme.m_fonts[2]);
  dc->SetBkMode(TRANSPARENT);
  CPen pen(PS_SOLID, 1, kChartGridColour);
  CPen* oldPen = dc->SelectObject(&pen);
  for (size_t k = 0; k < m_entries.size() && k < 3; ++k) {
    const PaneEntry& e = m_entries[k];
    if (e.hidden) continue;
    const RECT& st = e.strip;
    dc->FillSolidRect(&st, RGB(0x0C, 0x0C, 0x16));
    // Sub-pane strips show only whole cells; the main strip draws every name in its list.
    const int cells = (st.right - st.left) / kCellWidth;
    int cell = 0;
    for (const auto& [key, name] : m_lists[k]) {
      if (k > 0 && cell >= cells) break;
      RECT rc{st.left + cell * kCellWidth, st.top, st.left + (cell + 1) * kCellWidth, st.bottom};
      // The current indicator's cell is drawn in a highlight colour.
      dc->SetTextColor(key == m_current[k] ? RGB(0x18, 0x90, 0xFF) : kOther);
      dc->DrawText(name, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      Line(dc, rc.right, st.top, rc.right, st.bottom);
      ++cell;
    }
    // The outline runs up the left edge, across the top and down the right edge, and the bottom
    // line sits one pixel inside the strip.
    Line(dc, st.left, st.bottom, st.left, st.top);
    dc->LineTo(st.right - 1, st.top);
    dc->LineTo(st.right - 1, st.bottom);
    Line(dc, st.left, st.bottom - 1, st.right, st.bottom - 1);
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldFont);
}
