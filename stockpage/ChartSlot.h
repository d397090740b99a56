#pragma once
// The chart tab's place in the stock page: the one spot that knows which window stands there, so
// that the page itself only creates it, hands it the stock and refreshes it.
#include "common/StockCode.h"
#include "platform/mfc/Wnd.h"

// Makes the chart page as a child of parent; null when its window could not be created. The stock
// page owns it (destroys its window and deletes it).
CWnd* CreateChartPage(CWnd* parent);
// Hands the chart the stock to show.
void SetChartStockCode(CWnd* chart, const StockCode& code);
// PgUp and PgDn step the chart to the neighbouring stock whichever window of the page has the keyboard:
// a key that came to another window is handed to the chart as if it had come there. true: handled.
bool ForwardNeighbourKeyToChart(CWnd* chart, const MSG& msg);
