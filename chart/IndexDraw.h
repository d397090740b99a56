#pragma once
// CIndexDraw: the indicator panes of the K-line chart: an overlay on the main chart and two
// sub-panes, each with a selector strip under it. An indicator is one of the seven proprietary
// ones (own painters) or a formula of the library (compiled and drawn line by line).
//
// Series are computed when the bars or a pane's indicator change (the engine bumps its data
// version), never during a cursor move: a paint walks only the visible bars of the cached series.
#include <map>
#include <memory>
#include <vector>

#include "chart/ChartLayout.h"
#include "formula/ArrayBE.h"
#include "formula/IndexBase.h"
#include "formula/KLineBar.h"
#include "platform/mfc/AfxString.h"

class CDC;
class IChartHost;
class CFormularContent;

class CIndexDraw {
 public:
  static constexpr int kTitleHeight = 18;
  static constexpr int kStripHeight = 25;
  static constexpr int kCellWidth = 80;
  static constexpr int kMaxLines = 64;

  explicit CIndexDraw(IChartHost* host);
  ~CIndexDraw();
  CIndexDraw(const CIndexDraw&) = delete;
  CIndexDraw& operator=(const CIndexDraw&) = delete;

  void SetLayout(const ChartLayout& layout);
  // Paints every shown entry and the strips over the bars. dataVersion changes whenever the bars
  // do; the series are computed again only then or when a pane's indicator changed.
  void Draw(CDC* dc, const KLineBar* bars, int count, uint64_t dataVersion);
  // The value at a point of a pane; empty when there is none.
  CString GetValueText(int x, int y) const;
  bool HitStrip(int x, int y) const;
  // The top of the lowest selector strip shown (the main chart's strip when the sub-panes are hidden).
  int LowestStripTop() const;
  // A click on a selector strip picks that cell's indicator. True when it changed something.
  bool OnLButtonDown(int x, int y);
  // The proprietary indicator over the bars of the last paint; null for an unknown type. The caller
  // deletes it.
  CIndexBase* CreateIndexForPane(IndexType type) const;

  const std::vector<PaneEntry>& Entries() const { return m_entries; }
  const ChartLayout& Layout() const { return m_layout; }
  int CurrentKey(int list) const { return m_current[list]; }
  const std::map<int, CString>& List(int list) const { return m_lists[list]; }
  // How many times a pane's series were computed (tests and benchmarks check that a cursor move
  // computes nothing).
  int ComputeCount() const { return m_computeCount; }
  // Proprietary display name -> IndexType, -1 for any other name.
  static int ProprietaryType(const char* name);

 private:
  // What a pane computed for its indicator over the current bars.
  struct PaneSeries {
    CString name;
    uint64_t version = 0;
    bool valid = false;
    std::unique_ptr<CIndexBase> index;      // a proprietary indicator
    const CFormularContent* formula = nullptr;
    int placement = 0;
    int outCount = 0;
    std::vector<ARRAY_BE> lines;            // the formula's output lines over every bar
    std::vector<CString> lineNames;
    // Per paint: the drawn range of each line and the pane's value range.
    std::vector<int> drawFirst, drawEnd;
    float min = 0, max = 0;
  };

  void BuildPaneEntries();
  void EnsureSeries(int k);
  bool RunFormula(int k);
  void ComputeRange(int k);
  void ClampLines(int k);

  // Proprietary painters.
  void DrawProprietary(CDC* dc, int k, int type);
  void DrawPriceGrid(CDC* dc, const RECT& pane);
  void DrawLevelLine(CDC* dc, const RECT& pane, double level, const char* label);
  void DrawProprietaryTitle(CDC* dc, int k, int type);
  // Formula panes.
  void DrawValueAxis(CDC* dc, int k);
  void DrawFormulaTitle(CDC* dc, int k);
  void DrawFormulaLines(CDC* dc, int k);
  void DrawSelectorStrips(CDC* dc);

  int BarX(int i, const RECT& pane) const;
  int LevelY(const RECT& pane, double level) const;
  int PriceY(const RECT& pane, double price) const;
  bool LinePoint(int k, const RECT& pane, double v, POINT& pt) const;
  bool ClampedPoint(int k, const RECT& pane, double v, POINT& pt) const;

  IChartHost* m_host;
  ChartLayout m_layout{};
  std::vector<PaneEntry> m_entries;
  const KLineBar* m_bars = nullptr;
  int m_barCount = 0;
  uint64_t m_dataVersion = 0;
  PaneSeries m_series[7];
  std::map<int, CString> m_lists[3];
  int m_current[3] = {0, 1, 2};
  int m_computeCount = 0;
};
