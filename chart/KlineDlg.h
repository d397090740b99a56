#pragma once
// CKlineDlg: the chart window of the chart tab, a painted child dialog. It asks the request layer
// for bars (periods 1 to 9) or ticks (10 today, 11 five days) of its stock, keeps them in one of two
// engines, applies pushed quotes and passes the mouse and keys on to the engine in use.
//
// Threads: replies are parsed on the network thread and posted to this window (WM_CHART_REPLY);
// the UI thread drops a reply whose request generation is no longer current (another stock, period
// or adjustment was chosen since) and otherwise hands it to the engine. So bars, view and selection
// change only on the UI thread. Every callback carries this window's lifetime token.
#include <atomic>
#include <cstdint>
#include <memory>

#include "chart/ChartHost.h"
#include "chart/KlineReply.h"
#include "common/RWSpinLock.h"
#include "common/StockCode.h"
#include "net/LifetimeToken.h"
#include "net/NetMsgCallback.h"
#include "ui/SkinDialog.h"

class CDayLineDraw;
class CTickAndFiveTickDraw;
class CDialogInterval;
struct CStockPanKou;

// Menu resource and commands of the selection menu.
constexpr UINT kChartSelectionMenu = 160;
constexpr UINT kCmdIntervalStats = 32771;
constexpr UINT kCmdIntervalZoom = 32774;

class CKlineDlg : public CSkinDialog, public IChartHost {
 public:
  static constexpr UINT kTemplateId = 130;

  explicit CKlineDlg(CWnd* parent);
  ~CKlineDlg() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void DrawClient(CDC* dc, int width, int height) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  void SetStockCode(const StockCode& code);
  void SetPeriod(int period);
  void SetAdjustMode(int mode);
  // Asks for the current period: the next older page of bars, or the ticks.
  void RequestData();
  // The network thread's reply handler: parses and posts the result to this window.
  bool OnKlineReply(const ChartRequest& request, const Min_Net_MsgBody& head, const std::string& payload,
                    int64_t askType);
  // The UI thread's half: applies a parsed reply unless it answers an outdated request.
  void ApplyReply(const ChartReply& reply);

  // Repaints the chart (UI thread).
  void InvalidateChart();
  // Asks for a repaint of the price marker (any thread).
  void PostMarkerRepaint();
  // What the engines tell their host.
  void RepaintWanted() override { InvalidateChart(); }
  void MarkerMoved() override { PostMarkerRepaint(); }

  const StockCode& GetStockCode() const { return m_code; }
  int GetPeriod() const { return m_period; }
  int GetAdjustMode() const { return m_adjust; }
  uint64_t Generation() const { return m_generation.load(); }
  CDayLineDraw* KlineEngine() { return m_kline.get(); }
  CTickAndFiveTickDraw* TickEngine() { return m_tick.get(); }
  CDialogInterval* IntervalPopup() { return m_pInterval; }
  // The interval statistics and interval zoom commands, as the selection menu gives them.
  void OnIntervalStats();
  void OnIntervalZoom();

 protected:
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
  void OnMouseLeave() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnShowWindow(BOOL show, UINT status) override;
  void OnSetFocus(CWnd* oldWnd) override;
  void OnKillFocus(CWnd* newWnd) override;

 private:
  bool IsKlinePeriod() const { return m_period >= 1 && m_period <= 9; }
  void SendRequest(bool refresh);
  void ChangeView(int& field, int value, int CDayLineDraw::*engineField);
  void ClearSelection();
  void HideInterval();
  void OnQuotePush(CStockPanKou* quote);
  void OnPageRefresh();
  void OpenStock(const StockCode& code);
  bool OpenKeyboardWizard(UINT key, const CString* imeText);
  NetMsgCallback MakeCallback(const ChartRequest& request);

  CDialogInterval* m_pInterval = nullptr;
  StockCode m_code;
  int m_period = 10;
  CRWSpinLock m_lock;
  std::shared_ptr<CTickAndFiveTickDraw> m_tick;
  std::shared_ptr<CDayLineDraw> m_kline;
  int m_pageSize = kChartPageSize;
  int m_trackLeave = 1;
  int m_adjust = 1;
  std::atomic<uint64_t> m_generation{1};
  // A push arrived while hidden: the latest data is asked again when the chart shows.
  bool m_missedPush = false;
  POINT m_lastMouse{0, 0};
  CLifetimeToken m_token;
};
