#pragma once
// CMarketIndexDlg: the market-index panel, a painted grid of intraday mini charts (CTickLineDraw),
// three per row, one per index code. While the panel is visible a 5-second timer on the request
// layer's pool asks each chart whose market is in session for its ticks; WM_PAGE_REFRESH asks every
// chart at once. Typing over the panel opens the keyboard wizard as the skin pages do.
//
// Threads: the timer handler runs on a pool thread and only sends requests; the charts' replies are
// read on the network thread and posted here as WM_NET_RESPONSE, so drawing data change on the UI
// thread only. The timer and every chart callback carry the panel's lifetime token: after WM_DESTROY
// (or the destructor) no handler runs or re-arms, and a reply for a chart that is gone is dropped.
#include <boost/system/error_code.hpp>

#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "chart/ChartHost.h"
#include "chart/TickLineDraw.h"
#include "common/StockCode.h"
#include "net/LifetimeToken.h"
#include "ui/SkinDialog.h"

class CPoolTimer;

// One mini chart's cell, and where the grid draws its lines.
struct MiniChartGrid {
  std::vector<RECT> cells;      // in code order
  std::vector<int> rowLines;    // y of the horizontal line above each row but the first
};

// Three columns of width / 3; rows = ceil(count / 3) of height / rows. Zero charts lay out nothing.
MiniChartGrid LayoutMiniChartGrid(int count, int width, int height);

// Whether a timed refresh asks for a chart: always when forced, otherwise only while the chart's
// market is in session at utcClock (the UTC-clock frame of GetUtcClockTime).
bool ShouldRefreshMiniChart(bool force, const StockCode& code, __time64_t utcClock);

class CMarketIndexDlg : public CSkinDialog, public IChartHost {
 public:
  static constexpr UINT kTemplateId = 130;
  static constexpr int kRefreshPeriodMs = 5000;
  using Clock = std::function<__time64_t()>;

  // refreshMs and clock are the timer's period and its idea of now; tests pass their own.
  explicit CMarketIndexDlg(int refreshMs = kRefreshPeriodMs, Clock clock = Clock());
  ~CMarketIndexDlg() override;

  // Builds one chart per code, in order; neither asks nor repaints. Called before the window exists.
  void SetIndexCodes(const std::vector<StockCode>& codes);
  int GetChartCount() const;
  std::vector<std::shared_ptr<CTickLineDraw>> GetCharts() const;

  // Asks every chart (force) or the charts whose market is in session now.
  void RefreshCharts(bool force);

  // A chart's reply is ready to be taken in (network thread).
  void NotifyChartData();
  const CLifetimeToken& GetToken() const { return m_token; }
  // What the mini charts tell their host.
  void RepaintWanted() override { Invalidate(FALSE); }
  void DataArrived() override { NotifyChartData(); }
  const CLifetimeToken* LifetimeToken() const override { return &m_token; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void DrawClient(CDC* dc, int width, int height) override;

 protected:
  void OnDestroy() override;

 private:
  void OnRefreshTimer(const boost::system::error_code& error);
  void ApplyChartData();
  void StopRefreshing();

  int m_nRefreshMs;
  Clock m_clock;
  mutable std::mutex m_chartsLock;  // the list is read by the pool thread's refresh
  std::vector<std::shared_ptr<CTickLineDraw>> m_charts;
  int m_nChartCount = 0;
  std::unique_ptr<CPoolTimer> m_timer;
  CLifetimeToken m_token;
};
