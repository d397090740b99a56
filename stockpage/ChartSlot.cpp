#include "stockpage/ChartSlot.h"

#include <memory>

#include "stockpage/StockChildPages.h"

namespace {

// Stands for the chart tab until the chart pages exist.
class CChartSlotPage : public CStockEmptyPage {
 public:
  using CStockEmptyPage::CStockEmptyPage;
};

}  // namespace

CWnd* CreateChartPage(CWnd* parent) {
  auto page = std::make_unique<CChartSlotPage>(parent);
  if (!page->Create(CStockEmptyPage::kTemplateId, parent)) return nullptr;
  return page.release();
}

void SetChartStockCode(CWnd* chart, const StockCode& code) {
  if (auto* page = dynamic_cast<CStockEmptyPage*>(chart)) page->SetStockCode(code);
}
