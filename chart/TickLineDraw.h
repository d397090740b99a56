#pragma once
// CTickLineDraw: one index's intraday chart drawn into a cell of the market-index panel: a header
// (name, price, change, rate), a price area with the day's price line on a scale around the last
// close, and a volume area with one stick per minute. It is not a window: the panel owns one per
// code, hands it its cell and paints it into the panel's memory bitmap.
//
// The scales, the time axis and the conversion of the reply's running totals are plain functions
// here, so that they are tested without a display.
//
// Threads: the tick reply is read on the network thread into a fresh TickLineData, which is handed
// over (under m_pendingLock) and announced to the panel by a posted WM_NET_RESPONSE; the UI thread
// takes it in (ApplyPending) and only ever paints what it owns, so painting never races a reply.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "chart/TimeShareAxis.h"
#include "common/StockCode.h"
#include "net/NetMsgCallback.h"
#include "net/RequestRecords.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/AfxString.h"

class CDC;
class IChartHost;

// --- the time axis of an intraday chart ---------------------------------------------------------

// The mini chart's axis by the code's first two characters, compared case-sensitively: "US" 391
// points, "HK" 332, anything else the A-share day of 242.
TimeShareAxis MakeMiniChartTimeAxis(const StockCode& code);

// --- the scales ---------------------------------------------------------------------------------

struct TickLineScale {
  int64_t llMaxVolume = 0;             // the largest per-minute volume, at least 100
  double dHigh = 0;                    // top of the price scale
  double dLow = 0;                     // bottom of the price scale
  std::map<double, double> priceGrid;  // grid price -> change from the last close, ascending
  std::vector<int64_t> volumeGrid;     // volumes of the volume grid lines, from 0 up
};

constexpr int kTickPriceGridLines = 7;
constexpr int kTickVolumeGridLines = 4;

// Fits the scales to per-minute points around the last close: the price range is symmetric about
// the close and at least 1% of it either side. False (and *out untouched) without points.
// A last close of 0 or below gives changes of 0 and a range of at least 1 either side of it, so no
// division by zero reaches a grid value or a coordinate.
bool ComputeTickLineScale(const std::vector<TickPoint>& points, double lastClose, TickLineScale* out);

// The cell's parts: the plot is the cell less the margins (left and right as TickLineMargins, top 30,
// bottom 15); the price area is the upper 60% of the plot, the volume area the rest.
struct TickLineLayout {
  RECT cell{};
  RECT plot{};
  RECT price{};
  RECT volume{};
};

// The room a scale label keeps from the edge of its cell. The cells stand side by side, so the change
// labels of one chart would otherwise run into the price labels of the next ("1.00%10275.85").
constexpr int kTickLabelClearance = 6;

// The side margins of a cell: at least 60 on the left and 50 on the right, wider where the scale
// labels of the font in use need it.
struct TickLineMargins {
  int left = 60;
  int right = 50;
};
TickLineLayout MakeTickLineLayout(int left, int top, int right, int bottom, const TickLineMargins& margins = {});

// The width of a text in the axis font (the chart measures with its DC, tests with their own).
using TickTextWidth = std::function<int(const CString&)>;

// The texts of the price grid: the price "%.2f" and the change " %.2f%%" (a blank before a change of
// 0 or more), ascending by price.
struct TickGridTexts {
  std::vector<double> prices;
  std::vector<CString> priceTexts;
  std::vector<CString> rateTexts;
};
TickGridTexts MakeTickGridTexts(const TickLineScale& scale);
// The volume grid's labels, from the second entry to the last but one (the first is 0 and unlabelled).
std::vector<CString> MakeTickVolumeTexts(const TickLineScale& scale);

// Margins that hold every scale label with kTickLabelClearance to spare: the widest price or volume
// label left of the plot (2 px from it), the widest change right of it (2 px from it).
TickLineMargins TickLineMarginsFor(const TickLineScale& scale, const TickTextWidth& width);

// The rectangles the price grid's texts cover as drawn in a laid-out cell: each price right-aligned
// 2 px left of the plot, each change left-aligned 2 px right of it, 20 px high about its grid line.
struct TickScaleLabel {
  CString text;
  RECT rc{};
};
void TickPriceScaleLabels(const TickLineLayout& layout, const TickLineScale& scale, const TickTextWidth& width,
                          std::vector<TickScaleLabel>* prices, std::vector<TickScaleLabel>* rates);

// y of a price in the price area and of a volume in the volume area (never below the area's bottom).
int TickPriceY(double price, const TickLineScale& scale, const RECT& area);
int TickVolumeY(int64_t volume, const TickLineScale& scale, const RECT& area);

// --- what one reply leaves to draw ----------------------------------------------------------------

struct TickLineData {
  // The quote header of the latest reply that had one.
  double dNewPrice = 0;
  double dLastClose = 0;
  double dHigh = 0;
  double dLow = 0;
  std::vector<TickPoint> points;  // per-minute values
  TickLineScale scale;
  bool bHasScale = false;
};

// Reads a tick reply (30008) into *data: the points (per minute) and scales replace the old ones,
// the quote only when the reply carries one. False when the payload does not parse or reports an
// error (errorText then holds the server's GBK text); *data is then left as it was.
bool ReadTickLineReply(const std::string& payload, TickLineData* data, std::string* errorText);

class CTickLineDraw : public std::enable_shared_from_this<CTickLineDraw> {
 public:
  // The panel whose window shows the chart; null for a chart drawn on its own (tests, benchmarks).
  explicit CTickLineDraw(IChartHost* host);

  // Stores the code and builds its time axis; the data are kept. Called before any request.
  void SetStockCode(const StockCode& code);
  const StockCode& GetStockCode() const { return m_code; }
  const TimeShareAxis& GetTimeAxis() const { return m_axis; }

  // Asks for the day's ticks of the code; the reply reaches OnTickReply while the chart and its
  // panel exist, and is dropped otherwise.
  void RequestTicks();
  // The reply handler (network thread).
  bool OnTickReply(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                   const int64_t& reserved);

  // UI thread: takes in the data of the latest reply; false when none arrived since the last call.
  bool ApplyPending();
  // UI thread: the data drawn.
  const TickLineData& GetData() const { return m_data; }
  // UI thread: the cell of the last Draw, empty before it.
  const RECT& GetCell() const { return m_layout.cell; }
  // UI thread: the cell's parts as the last Draw laid them out.
  const TickLineLayout& GetLayout() const { return m_layout; }

  // UI thread: draws the chart into (left, top, right, bottom).
  void Draw(CDC* dc, int left, int top, int right, int bottom);

 private:
  // The margins that hold the scale labels in the axis font.
  TickLineMargins MarginsFor(CDC* dc) const;
  void DrawHeader(CDC* dc);
  void DrawAxes(CDC* dc);
  void DrawVolume(CDC* dc);
  void DrawPriceLine(CDC* dc);

  IChartHost* m_host;
  StockCode m_code;
  TimeShareAxis m_axis;

  // The network thread's side: the quote of the last good reply, and the data not yet taken in.
  std::mutex m_pendingLock;
  TickLineData m_replyData;
  std::unique_ptr<TickLineData> m_pending;

  // The UI thread's side.
  TickLineData m_data;
  TickLineLayout m_layout;
  std::vector<POINT> m_linePoints;  // reused by every paint
};
