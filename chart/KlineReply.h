#pragma once
// What the chart window's reply handler hands from the network thread to the UI thread: the parsed
// bars or ticks of one reply together with the request it answers (stock, period, adjustment as a
// generation number, and whether it refreshed the latest page). Parsing needs no window, so tests
// feed it real protobuf replies.
#include <cstdint>
#include <string>
#include <vector>

#include "common/StockCode.h"
#include "formula/KLineBar.h"
#include "net/NetMsgCallback.h"
#include "net/RequestRecords.h"

// The request a reply answers.
struct ChartRequest {
  uint64_t generation = 0;  // the window's generation when it asked
  int period = 0;           // KlinePeriod 1..11
  StockCode code;
  bool refresh = false;     // the latest page asked again after the chart was hidden
};

struct ChartReply {
  ChartRequest request;
  int64_t askType = 0;
  bool ok = false;             // parsed and successful; otherwise nothing may change
  std::vector<KLineBar> bars;  // 30006 / 30007, reply order
  bool noMoreHistory = false;  // a page of other than 250 bars
  std::vector<TickPoint> ticks;  // 30008
  double previousClose = 0;
};

// Bars per K-line page.
constexpr int kChartPageSize = 250;

// Parses one reply on the network thread. A failed envelope, an error code or a payload that does
// not parse gives ok = false (logged with the class name "CKlineDlg"); so does an ask type the chart
// does not ask.
ChartReply ParseChartReply(const ChartRequest& request, const Min_Net_MsgBody& head, const std::string& payload,
                           int64_t askType);

// The page number of the next K-line request: -1 - the pages received (the next older page). Pages,
// not bars held, are counted: bars of one time are merged into one, so the bars held can be fewer.
int NextChartPage(int pagesReceived);
