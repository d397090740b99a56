#pragma once
// CTickAndFiveTickDraw: the time-share engine of the chart window for today (period 10) and the last
// five trading days (11). It groups the reply's points by trading day, turns the running volume and
// amount totals into per-point values, fits a price scale symmetric around the previous close and a
// volume scale, applies pushed quotes to the current minute and lights a marker at the latest point
// for a second after each price change.
//
// Threads: everything runs on the UI thread (replies come over by message). The marker timer runs on
// the request layer's pool; its handler carries this engine's lifetime token and only clears the
// flag before asking the host to repaint.
#include <boost/asio/deadline_timer.hpp>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/StockCode.h"
#include "net/LifetimeToken.h"
#include "net/RequestRecords.h"
#include "net/StockPanKou.h"
#include "platform/win/WinTypes.h"

class CDC;
class IChartHost;
class CPngImage;

class CTickAndFiveTickDraw {
 public:
  // io may be null (tests): the marker then stays lit until the next change.
  CTickAndFiveTickDraw(IChartHost* host, boost::asio::io_context* io, int markerMs = 1000);
  ~CTickAndFiveTickDraw();
  CTickAndFiveTickDraw(const CTickAndFiveTickDraw&) = delete;
  CTickAndFiveTickDraw& operator=(const CTickAndFiveTickDraw&) = delete;

  void SetData(const StockCode& code, const std::vector<TickPoint>& points, double previousClose);
  void OnQuotePush(const CStockPanKou* quote);
  void Paint(CDC* dc, int left, int top, int right, int bottom);
  void ComputeScale(bool full);
  // Layout of the areas for a client rectangle (Paint does it first).
  void LayoutFor(const RECT& client);

  POINT m_cursor{0, 0};

  // Read-only views for the window and the tests.
  const std::map<int, std::vector<TickPoint>>& Days() const { return m_days; }
  double Top() const { return m_top; }
  double Bottom() const { return m_bottom; }
  double PreviousClose() const { return m_previousClose; }
  int64_t LargestVolume() const { return m_largestVolume; }
  int PointsPerDay() const { return m_pointsPerDay; }
  int TotalPoints() const { return m_totalPoints; }
  const std::vector<std::string>& TimeLabels() const { return m_timeLabels; }
  const std::vector<int>& LabelPositions() const { return m_labelPositions; }
  const std::map<double, double>& PriceGrid() const { return m_priceGrid; }
  const std::vector<int64_t>& VolumeGrid() const { return m_volumeGrid; }
  bool MarkerLit() const { return m_markerLit.load(); }
  bool AverageLine() const { return m_averageLine; }
  const RECT& PriceRect() const { return m_price; }
  const RECT& VolumeRect() const { return m_volume; }
  // Position of the point with running number n (over all days).
  int PointX(int n) const;
  int PriceY(double p) const;
  int VolumeY(double v) const;
  // The running number of the point nearest to x, -1 when x lies outside the price area.
  int PointAtX(int x) const;

 private:
  void BuildTimeAxis();
  void DrawAxes(CDC* dc);
  void DrawVolumes(CDC* dc);
  void DrawCurves(CDC* dc);
  void DrawCrosshair(CDC* dc);
  const TickPoint* PointAt(int n) const;
  void LightMarker();

  bool m_averageDot = false;
  IChartHost* m_host;
  StockCode m_code;
  double m_previousClose = 0;
  std::map<int, std::vector<TickPoint>> m_days;
  int64_t m_largestVolume = 0;
  double m_top = 0, m_bottom = 0;
  double m_scanMax = 0, m_scanMin = 0;
  int m_priceLines = 7;
  int m_volumeLines = 4;
  int m_pointsPerDay = 0;
  int m_totalPoints = 0;
  std::vector<std::string> m_timeLabels;
  std::vector<int> m_labelPositions;
  std::map<double, double> m_priceGrid;
  std::vector<int64_t> m_volumeGrid;
  RECT m_client{0, 0, 0, 0}, m_plot{0, 0, 0, 0}, m_price{0, 0, 0, 0}, m_volume{0, 0, 0, 0};
  std::atomic<bool> m_markerLit{false};
  RECT m_markerRect{0, 0, 0, 0};
  std::unique_ptr<boost::asio::deadline_timer> m_markerTimer;
  int m_markerMs;
  CPngImage* m_markerImage = nullptr;
  bool m_averageLine = false;
  CLifetimeToken m_token;  // last member: revoked first, before the timer goes
};
