// The panes' lists, layout, strips, value texts and the series cache. Painting is in
// IndexDrawPaint.cpp.
#include "chart/IndexDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart/ChartHost.h"
#include "chart/ChartPaint.h"
#include "chart/ChartRules.h"
#include "formula/FormularCompute.h"
#include "formula/FormularContent.h"
#include "formula/FormularLibrary.h"

namespace {

// The position of a name in this array is its IndexType value, which ProprietaryType returns.
const char* const kProprietaryNames[INDEX_TYPE_COUNT] = {"Tamsel", "Vorrick", "Dravelle", "Silvane",
                                                          "Pellaro", "Quenmar", "Norwick"};

const char* const kMainList[] = {"Tamsel", "Norwick", "MA", "BBI", "CDP", "BBIBOLL", "MIKE"};
const char* const kPane1List[] = {"Tamsel", "Vorrick", "Pellaro", "Quenmar", "Dravelle", "Silvane", "VOL",
                                  "AMOUNT", "VSTD",   "VOSC",    "PVT",     "ASI",      "WVAD",    "MACD",
                                  "DMI",    "W&R",    "BOLL",    "KDJ",     "OBV",      "RSI",     "PSY"};
const char* const kPane2List[] = {"Tamsel", "Vorrick", "Pellaro", "Quenmar", "Dravelle", "Silvane", "MACD",
                                  "DMI",    "W&R",    "BOLL",    "KDJ",     "OBV",      "RSI",     "PSY",
                                  "VOL",    "AMOUNT", "VSTD",    "VOSC",    "PVT",      "ASI",     "WVAD"};

// Keys are array positions, so strip cell i always maps to key i and names are shown in array
// order.
template <size_t N>
void FillList(std::map<int, CString>& list, const char* const (&names)[N]) {
  for (size_t i = 0; i < N; ++i) list[static_cast<int>(i)] = names[i];
}

// The buffer is zero-filled and at most 19 characters are copied, so the name is always
// terminated; a null source leaves it empty.
void CopyName(char (&dst)[20], const char* src) {
  std::memset(dst, 0, sizeof dst);
  if (src) std::strncpy(dst, src, sizeof dst - 1);
}


}  // namespace

// With m_current starting at {0, 1, 2}, the main chart shows key 0 of its list, the first sub-pane
// key 1 and the second sub-pane key 2.
CIndexDraw::CIndexDraw(IChartHost* host) : m_host(host) {
  FillList(m_lists[0], kMainList);
  FillList(m_lists[1], kPane1List);
  FillList(m_lists[2], kPane2List);
  // This must follow the FillList calls because each entry's name is looked up in the lists.
  BuildPaneEntries();
}

CIndexDraw::~CIndexDraw() = default;

int CIndexDraw::ProprietaryType(const char* name) {
  if (!name) return -1;
  for (int t = 0; t < INDEX_TYPE_COUNT; ++t) {
    if (std::strcmp(name, kProprietaryNames[t]) == 0) return t;
  }
  return -1;
}

// Each list adds one entry only when its current key exists, so a list whose current key is absent
// contributes no pane.
void CIndexDraw::BuildPaneEntries() {
  m_entries.clear();
  for (int l = 0; l < 3; ++l) {
    auto it = m_lists[l].find(m_current[l]);
    if (it == m_lists[l].end()) continue;
    PaneEntry e;
    // Zeroing clears hidden, the rectangles and displayText before the name is copied.
    std::memset(&e, 0, sizeof e);
    CopyName(e.name, it->second);
    m_entries.push_back(e);
  }
}

// Entry 0 takes the main chart and its strip. The other entries split the height from the main
// strip's bottom to the plot's bottom into equal bands, and the last kStripHeight pixels of each
// band form its strip. Example: strip bottom 300, plot bottom 500 and three entries give h = 100,
// so entry 1 has pane 300..375 and strip 375..400, and entry 2 has pane 400..475 and strip
// 475..500.
void CIndexDraw::SetLayout(const ChartLayout& layout) {
  m_layout = layout;
  const int n = static_cast<int>(m_entries.size());
  // With no entries the layout is stored but nothing is placed.
  if (n == 0) return;
  const int t = layout.strip.bottom;
  const int h = n > 1 ? (layout.plot.bottom - t) / (n - 1) : 0;
  for (int i = 0; i < n; ++i) {
    PaneEntry& e = m_entries[i];
    if (i == 0) {
      e.pane = layout.main;
      e.strip = layout.strip;
      e.hidden = 0;
    } else if (h <= 0) {
      // No room below the main chart (it takes the whole height): the pane is neither drawn nor hit.
      e.hidden = 1;
      continue;
    } else {
      e.pane = {layout.main.left, t + h * (i - 1), layout.main.right, t + h * i - kStripHeight};
      e.strip = {e.pane.left, e.pane.bottom, e.pane.right, e.pane.bottom + kStripHeight};
      e.hidden = 0;
    }
    // The title row runs along the top of the pane, inset 5 px from its left edge.
    e.title = {e.pane.left + 5, e.pane.top, e.pane.right, e.pane.top + kTitleHeight};
  }
}

// The result starts at the main strip's top and takes the greatest top among the shown strips.
int CIndexDraw::LowestStripTop() const {
  int top = m_layout.strip.top;
  for (const PaneEntry& e : m_entries) {
    if (!e.hidden) top = std::max(top, static_cast<int>(e.strip.top));
  }
  return top;
}

bool CIndexDraw::HitStrip(int x, int y) const {
  for (const PaneEntry& e : m_entries) {
    if (!e.hidden && InRect(e.strip, x, y)) return true;
  }
  return false;
}

// Only the first three entries have selector strips. The cell index is the offset from the strip's
// left edge divided by 80; for example, an offset of 170 gives cell 2.
bool CIndexDraw::OnLButtonDown(int x, int y) {
  for (size_t i = 0; i < m_entries.size() && i < 3; ++i) {
    PaneEntry& e = m_entries[i];
    if (e.hidden || !InRect(e.strip, x, y)) continue;
    const int cell = (x - e.strip.left) / kCellWidth;
    auto& list = m_lists[i];
    // In a sub-pane strip, a cell past the strip's whole cells, or one with no list key, changes
    // nothing and triggers no repaint.
    if (i > 0) {
      const int cells = (e.strip.right - e.strip.left) / kCellWidth;
      if (cell >= cells) return false;
      auto it = list.find(cell);
      if (it == list.end()) return false;
      m_current[i] = cell;
      CopyName(e.name, it->second);
    } else {
      auto it = list.find(cell);
      if (it != list.end()) {
        m_current[0] = cell;
        CopyName(e.name, it->second);
      } else {
        m_current[0] = -1;
        CopyName(e.name, "");
      }
    }
    // No series is recomputed here: EnsureSeries sees the new name at the next Draw.
    if (m_host) m_host->RepaintWanted();
    return true;
  }
  return false;
}

// The bars come from the last Draw, and Calculate runs even when there are none.
CIndexBase* CIndexDraw::CreateIndexForPane(IndexType type) const {
  CIndexBase* index = CreateIndex(type);
  if (!index) return nullptr;
  if (m_bars && m_barCount > 0) {
    index->m_pBars->assign(m_bars, m_bars + m_barCount);
    index->m_nBarCount = m_barCount;
  }
  index->Calculate();
  return index;
}

// The pane's series for its current indicator and the bars of this paint: kept while neither
// changes, so that cursor moves and scrolling only draw.
void CIndexDraw::EnsureSeries(int k) {
  PaneSeries& s = m_series[k];
  const char* name = m_entries[k].name;
  // A cached series is reused only when both the data version and the pane's name match.
  if (s.valid && s.version == m_dataVersion && s.name == name) return;
  s.valid = true;
  s.version = m_dataVersion;
  s.name = name;
  s.index.reset();
  s.formula = nullptr;
  s.outCount = 0;
  // Each recomputation is counted, and this count is what ComputeCount reports.
  ++m_computeCount;
  const int type = ProprietaryType(name);
  // A proprietary pane keeps only its index; formula, lines and outCount stay cleared.
  if (type >= 0) {
    s.index.reset(CreateIndexForPane(type));
    return;
  }
  RunFormula(k);
}

bool CIndexDraw::RunFormula(int k) {
  PaneSeries& s = m_series[k];
  // An empty name or a missing library gives no formula. The series is still marked valid, so Draw
  // skips the pane until its name or the data version changes.
  const CFormularContent* formula =
      g_pFormularLibrary && m_entries[k].name[0] ? g_pFormularLibrary->FindByName(m_entries[k].name) : nullptr;
  if (!formula) return false;
  s.formula = formula;
  s.placement = formula->GetPlacement();
  const CString title = formula->GetTitleText();
  // The title is set before the bar check, so a formula pane has its title even when there are no
  // bars.
  std::memset(m_entries[k].displayText, 0, sizeof m_entries[k].displayText);
  std::strncpy(m_entries[k].displayText, title, sizeof m_entries[k].displayText - 1);
  if (!m_bars || m_barCount <= 0) return true;
  CFormularCompute compute(m_barCount, m_bars, formula, nullptr, nullptr);
  compute.Evaluate();
  // At most kMaxLines output lines are kept, and they are moved out of the compute object.
  s.outCount = std::min(compute.m_nOutCount, kMaxLines);
  s.lines.resize(s.outCount);
  s.lineNames.resize(s.outCount);
  for (int i = 0; i < s.outCount; ++i) {
    s.lines[i] = std::move(compute.m_lineOut[i]);
    s.lineNames[i] = compute.m_strOutName[i];
  }
  return true;
}

// Each line's drawn range this paint: its valid range within the visible bars.
void CIndexDraw::ClampLines(int k) {
  PaneSeries& s = m_series[k];
  // The defaults of first 0 and end -1 make an empty range for any line.
  s.drawFirst.assign(s.outCount, 0);
  s.drawEnd.assign(s.outCount, -1);
  for (int i = 0; i < s.outCount; ++i) {
    const ARRAY_BE& line = s.lines[i];
    const int values = static_cast<int>(line.m_values.size());
    // Example: a line valid over 10..499 with 500 values, and visible bars 450..520, is drawn over
    // 450..499.
    s.drawFirst[i] = std::max({line.m_nFirst, m_layout.firstVisible, 0});
    s.drawEnd[i] = std::min({line.m_nEnd, m_layout.lastVisible, values - 1});
  }
}

void CIndexDraw::ComputeRange(int k) {
  PaneSeries& s = m_series[k];
  // Any placement other than 0 shares the main chart's price range instead of scaling to its own
  // lines.
  if (s.placement != 0) {
    s.min = m_layout.min;
    s.max = m_layout.max;
    return;
  }
  // When no finite value is found, min stays above max; GetValueText then returns empty because it
  // requires max > min.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < s.outCount; ++i) {
    const ARRAY_BE& line = s.lines[i];
    // Icon and text lines do not affect the range.
    if (line.m_nStyle == ARRAY_BE::kStyleIcon || line.m_nStyle == ARRAY_BE::kStyleText) continue;
    for (int j = s.drawFirst[i]; j <= s.drawEnd[i]; ++j) {
      const float v = line.m_values[j];
      if (!std::isfinite(v)) continue;
      hi = std::max(hi, v);
      // Volume sticks pin the lower bound to zero, so they rise from the pane's base.
      if (line.m_nStyle == ARRAY_BE::kStyleVolStick) {
        lo = 0;
      } else {
        lo = std::min(lo, v);
      }
    }
  }
  s.min = lo;
  s.max = hi;
}

CString CIndexDraw::GetValueText(int x, int y) const {
  for (size_t k = 0; k < m_entries.size(); ++k) {
    const PaneEntry& e = m_entries[k];
    if (e.hidden || !InRect(e.pane, x, y)) continue;
    const RECT& p = e.pane;
    const int type = ProprietaryType(e.name);
    const int inner = p.bottom - p.top - kTitleHeight;
    // This pane maps y linearly over the whole pane height onto the main chart's min..max.
    if (type == INDEX_TAMSEL) {
      const int h = p.bottom - p.top;
      const double v = h > 0 ? m_layout.min + static_cast<double>(p.bottom - y) / h * (m_layout.max - m_layout.min)
                             : m_layout.min;
      return FormatChartPrice(v);
    }
    if (type == INDEX_VORRICK || type == INDEX_QUENMAR || type == INDEX_SILVANE || type == INDEX_NORWICK) return "";
    // These panes use a 0..100 scale over the height below the title; for example, with inner 100,
    // a point 30 px above the bottom reads 30.
    if (type == INDEX_DRAVELLE || type == INDEX_PELLARO) {
      if (inner <= 0) return "";
      return FormatChartAmount(static_cast<double>(p.bottom - y) / inner * 100);
    }
    const PaneSeries& s = m_series[k];
    // The range used here is the one cached by the last Draw; the top of the plot area, below the
    // title, corresponds to max.
    if (!s.formula || inner <= 0 || !(s.max > s.min)) return "";
    const double v = s.max - static_cast<double>(s.max - s.min) / inner * (y - p.top - kTitleHeight);
    return FormatPaneValue(v);
  }
  return "";
}
