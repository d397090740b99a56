/*
 * Supplies the status bar's index labels and clock text. It covers the fixed code list, which
 * codes each request asks for, and how a stock detail reply becomes label texts and a rise/fall
 * colour. CIndexRotation keeps a call counter, so successive NextRequest calls on the same object
 * walk through the rotating codes. BuildIndexQuoteLabels fills its output only after both the
 * parse check and the error-code check pass.
 */
#include "app/IndexQuotes.h"

#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "common/Format.h"
#include "net/ReplyBounds.h"
#include "platform/win/Encoding.h"

namespace {

// The first kFixedCodes entries are asked for on every request; the rest take turns in the third
// slot.
constexpr const char* kIndexCodes[] = {"SH000001", "SZ399001", "SZ399006", "SH000016", "SH000300", "SH000688"};
constexpr size_t kLabelCount = 3;
constexpr size_t kFixedCodes = 2;

}  // namespace

std::vector<StockCode> MakeIndexCodeList() {
  std::vector<StockCode> codes;
  for (const char* text : kIndexCodes) codes.emplace_back(text);
  return codes;
}

std::vector<StockCode> CIndexRotation::NextRequest(const std::vector<StockCode>& codes) {
  // The reset happens before use, so the modulo below never sees a counter past the limit.
  if (m_nCounter > kCounterLimit) m_nCounter = 0;
  std::vector<StockCode> request;
  // With fewer than three codes the request stays empty, but the counter still advances.
  if (codes.size() >= kLabelCount) {
    const uint64_t rotating = codes.size() - kFixedCodes;
    request.assign(codes.begin(), codes.begin() + kFixedCodes);
    // With six codes, rotating is 4. Counter 0 picks codes[2] (SZ399006), counter 1 picks
    // codes[3], and counter 4 comes back to codes[2].
    request.push_back(codes[kFixedCodes + m_nCounter % rotating]);
  }
  ++m_nCounter;
  return request;
}

bool BuildIndexQuoteLabels(const std::string& payload, const std::function<CString(const StockCode&)>& nameOf,
                           std::vector<IndexQuoteLabel>* out, std::string* errorText) {
  // The output is cleared first, so a failed reply leaves no stale labels behind.
  out->clear();
  QZ::QZ_VXN_ASK_STOCK_DETAIL_RES reply;
  std::string why;
  if (!ParseBoundedReply(payload, reply, &why)) {
    if (errorText) *errorText = "index quote reply does not parse: " + why;
    return false;
  }
  if (reply.m_errcode() != 0) {
    // The log line is all there is to go on every 5 s: a silent server still gets its code in it.
    if (errorText) {
      *errorText = Utf8ToGbk(reply.m_info());
      if (errorText->empty()) *errorText = "index quote reply: error code " + std::to_string(reply.m_errcode());
    }
    return false;
  }
  for (const auto& detail : reply.m_stockdetailay()) {
    // Details beyond the third are dropped; labels keep the reply's order, not the code list's.
    if (out->size() == kLabelCount) break;
    IndexQuoteLabel label;
    label.code = StockCode(Utf8ToGbk(detail.m_stockid()));
    label.name = nameOf ? nameOf(label.code) : CString();
    const double close = detail.m_close();
    const double lastClose = detail.m_lastclose();
    // A zero previous close yields change and percent 0 instead of a division by zero. Close 3050
    // with last close 3000 gives change 50 and percent 1.666…, shown as "1.67%".
    const double change = lastClose != 0 ? close - lastClose : 0;
    const double percent = lastClose != 0 ? change / lastClose * 100 : 0;
    // The unchanged colour is the starting value handed to GetRiseFallColor, which compares the
    // change with 0.
    label.colour = kIndexUnchangedColour;
    GetRiseFallColor(label.colour, change, 0);
    label.quote = FormatShownNumber("%.2f  ", close) + FormatShownNumber("%.2f  ", change) +
                  FormatShownNumber("%.2f%%  ", percent);
    label.amount = FormatAmountText(detail.m_dalltrade());
    out->push_back(label);
  }
  return true;
}

CString FormatClockText(time_t now) {
  struct tm local {};
  // If localtime_r fails, these initial values are what gets printed: month and day 0, time fields
  // -1.
  int month = 0, day = 0, hour = -1, minute = -1, second = -1;
  if (localtime_r(&now, &local)) {
    month = local.tm_mon + 1;
    day = local.tm_mday;
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
  }
  CString text;
  text.Format("%02d/%02d %02d:%02d:%02d", month, day, hour, minute, second);
  return text;
}
