/*
 * Keeps ChartDlg and CKlineDlg behind plain CWnd calls for creating the chart, setting its stock
 * and passing it keys.
 */
#include "stockpage/ChartSlot.h"

#include <memory>

#include "chart/ChartDlg.h"
#include "chart/KlineDlg.h"

CWnd* CreateChartPage(CWnd* parent) {
  auto chart = std::make_unique<ChartDlg>();
  if (!chart->Create(ChartDlg::kTemplateId, parent)) return nullptr;
  return chart.release();
}

void SetChartStockCode(CWnd* chart, const StockCode& code) {
  if (auto* page = dynamic_cast<ChartDlg*>(chart)) page->SetStockCode(code);
}

bool ForwardNeighbourKeyToChart(CWnd* chart, const MSG& msg) {
  auto* page = dynamic_cast<ChartDlg*>(chart);
  CKlineDlg* kline = page ? page->GetChart() : nullptr;
  // False when chart is not a ChartDlg, or when its chart window is missing or gone.
  if (!kline || !::IsWindow(kline->GetSafeHwnd())) return false;
  MSG forwarded = msg;
  // The copy is retargeted so the chart handles the key as if it had come to it.
  forwarded.hwnd = kline->GetSafeHwnd();
  kline->PreTranslateMessage(&forwarded);
  return true;
}
