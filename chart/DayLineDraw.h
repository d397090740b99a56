#pragma once
// CDayLineDraw: the K-line engine of the chart window for the periods 1 to 9. It holds the bars of
// one stock, period and adjustment, merges older pages as they arrive, keeps the latest bar moving
// with pushed quotes, turns keys and the mouse into zoom, scroll, crosshair and selection, and paints
// candles, the price axis, the indicator panes, the crosshair with its data box and the selection.
//
// Threads: everything here runs on the UI thread. The chart window parses replies on the network
// thread and hands the bars over by message, so keys, mouse and paint never race a reply. The lock
// is kept for callers that read the bars from elsewhere.
#include <cstdint>
#include <memory>
#include <vector>

#include "chart/ChartLayout.h"
#include "chart/IndexDraw.h"
#include "common/RWSpinLock.h"
#include "common/StockCode.h"
#include "formula/KLineBar.h"
#include "net/StockPanKou.h"

class CDC;
class IChartHost;
struct tagMSG;

class CDayLineDraw {
 public:
  static constexpr int kMarginLeft = 60;
  static constexpr int kMarginRight = 60;
  static constexpr int kMarginTop = 10;
  static constexpr int kMarginBottom = 30;
  static constexpr int kStripHeight = 25;

  explicit CDayLineDraw(IChartHost* host = nullptr);

  // A new stock, period or adjustment: bars dropped, zoom and anchor back to their start.
  void Reset();
  // Merges a page of bars (see MergeBars) and places the view again. newerWins: the page refreshes
  // the latest bars (the chart was shown again) and its bars replace the held ones of equal time.
  void SetData(std::vector<KLineBar> bars, bool noMoreHistory, bool newerWins = false);
  void Paint(CDC* dc, int left, int top, int right, int bottom);
  void OnQuotePush(const CStockPanKou* quote);
  // A key; true when older bars must be requested.
  bool OnKeyDown(UINT key);
  void OnMouseMove(int x, int y);
  void OnLButtonDown(int x, int y);
  // Ends a drag; true when the selection covers two different bars (the caller shows the menu).
  bool OnLButtonUp(int x, int y);
  void OnLButtonDblClk(int x, int y);
  void OnMouseLeave();
  bool GetSelection(double* previousClose, std::vector<KLineBar>* bars) const;
  void ZoomToSelection();
  void ClearSelection();

  // Geometry, public for the panes and the tests.
  void SetClientRect(const RECT& rc);
  void Layout();
  void RecalcVisible();
  void CalcPriceRange();
  void Zoom(bool in);
  int BarIndexToX(int i) const;
  int XToBarIndex(int x) const;
  int FindBarByTime(int64_t time) const;
  int PriceToY(double v) const;
  // The crosshair's boxes for the bar centred at x. The data box (width, rows of 20 px) sits at the
  // top of the main chart under the overlay's title line, at the right edge while x is near the left
  // one. The time box (the text's width) sits on the lowest selector strip's top edge, above the
  // indicator names. Both read the panes as last laid out.
  RECT DataBoxRect(int x, int width, int rows) const;
  RECT TimeBoxRect(int x, int textWidth) const;

  // State the chart window sets directly.
  StockCode m_code;
  int m_period = 10;
  int m_adjust = 1;
  POINT m_selStart{0, 0};
  POINT m_selEnd{0, 0};

  // Read-only views for the window and tests.
  const std::vector<KLineBar>& Bars() const { return m_bars; }
  int FirstVisible() const { return m_firstVisible; }
  int VisibleCount() const { return m_visibleCount; }
  double BarWidth() const { return m_barWidth; }
  double Gap() const { return m_gap; }
  double Max() const { return m_max; }
  double Min() const { return m_min; }
  const std::vector<double>& GridValues() const { return m_grid; }
  bool NoMoreHistory() const { return m_noMoreHistory; }
  // Pages merged since the last Reset, refreshes of the latest page not counted.
  int PagesReceived() const { return m_pagesReceived; }
  int64_t AnchorTime() const { return m_anchorTime; }
  int AnchorOffset() const { return m_anchorOffset; }
  double MainFraction() const { return m_mainFraction; }
  bool Dragging() const { return m_dragging; }
  const RECT& PlotRect() const { return m_plot; }
  const RECT& MainRect() const { return m_main; }
  const RECT& PanesRect() const { return m_panes; }
  const RECT& StripRect() const { return m_strip; }
  CIndexDraw& Panes() { return *m_pIndex; }
  const CStockPanKou& LastQuote() const { return m_quote; }
  // Forgets the last pushed quote, so that the next push starts counting volume afresh.
  void ForgetQuote() { m_quote.Clear(); }
  uint64_t DataVersion() const { return m_dataVersion; }
  CRWSpinLock& Lock() { return m_lock; }
  // Test hooks: the view state the keys and zoom act on.
  void SetZoom(double width, double gap) { m_barWidth = width; m_gap = gap; }
  void SetFirstVisible(int first) { m_firstVisible = first; }
  void SetAnchor(int64_t time, int offset) { m_anchorTime = time; m_anchorOffset = offset; }

 private:
  void Invalidate();
  void DrawPriceAxis(CDC* dc);
  void DrawCandles(CDC* dc);
  void DrawPanes(CDC* dc);
  void DrawCrosshair(CDC* dc);
  void DrawDataBox(CDC* dc, int index, int x);
  void DrawSelectionBand(CDC* dc);
  bool ZoomOutKey();
  void ZoomInKey();
  bool LeftKey();
  void RightKey();

  CRWSpinLock m_lock;
  IChartHost* m_host;
  std::vector<KLineBar> m_bars;
  CStockPanKou m_quote;
  int m_firstVisible = 0;
  int m_visibleCount = 0;
  RECT m_client{0, 0, 0, 0};
  RECT m_plot{0, 0, 0, 0};
  RECT m_main{0, 0, 0, 0};
  RECT m_panes{0, 0, 0, 0};
  double m_barWidth = 7.0;
  double m_gap = 2.0;
  int64_t m_anchorTime = 0;
  int m_anchorOffset = 0;
  bool m_noMoreHistory = false;
  int m_pagesReceived = 0;
  std::shared_ptr<CIndexDraw> m_pIndex;
  double m_max = 0;
  double m_min = 0;
  int m_gridLines = 5;
  std::vector<double> m_grid;
  bool m_dragging = false;
  POINT m_cursor{0, 0};
  double m_mainFraction = 0.6;
  RECT m_strip{0, 0, 0, 0};
  uint64_t m_dataVersion = 1;
};
