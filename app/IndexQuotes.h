#pragma once
// The three index quotes of the main window's status bar: which indices each 5-second request asks
// for, and the label texts and colours made from the reply.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "common/StockCode.h"
#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"

// The indices of the status bar, in the order they are shown and rotated.
std::vector<StockCode> MakeIndexCodeList();

// The first two indices always, the third rotating through the rest of the list: each call picks the
// next one. Fewer than three codes ask for nothing.
class CIndexRotation {
 public:
  std::vector<StockCode> NextRequest(const std::vector<StockCode>& codes);
  uint64_t GetCounter() const { return m_nCounter; }

  // The counter starts over once it passes this value.
  static constexpr uint64_t kCounterLimit = 899999999999ULL;

 private:
  uint64_t m_nCounter = 0;
};

// What one index puts into its three labels. Colours are ARGB, as the quote pages give them.
struct IndexQuoteLabel {
  StockCode code;
  CString name;    // empty for a code not in the code table
  CString quote;   // "close  change  percent%  "
  DWORD colour;    // rise, fall or 0xFFEBEBEB when unchanged
  CString amount;  // FormatAmountText of the day's amount
};

constexpr DWORD kIndexUnchangedColour = 0xFFEBEBEB;

// Reads a stock detail reply (30002) into at most three labels, in reply order. nameOf gives the
// code-table name of a code. False for a reply that cannot be read or reports an error; errorText
// then says why for the log: where the bytes break, or the server's message (GBK; its error code when
// it sends none).
bool BuildIndexQuoteLabels(const std::string& payload, const std::function<CString(const StockCode&)>& nameOf,
                           std::vector<IndexQuoteLabel>* out, std::string* errorText);

// The status bar clock: "MM/DD hh:mm:ss" of the local time; a time that cannot be converted shows
// month and day 0 and the time fields -1.
CString FormatClockText(time_t now);
