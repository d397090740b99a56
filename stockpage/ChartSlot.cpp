#include "stockpage/ChartSlot.h"

#include <memory>

#include "chart/ChartDlg.h"

CWnd* CreateChartPage(CWnd* parent) {
  auto chart = std::make_unique<ChartDlg>();
  if (!chart->Create(ChartDlg::kTemplateId, parent)) return nullptr;
  return chart.release();
}

void SetChartStockCode(CWnd* chart, const StockCode& code) {
  if (auto* page = dynamic_cast<ChartDlg*>(chart)) page->SetStockCode(code);
}
