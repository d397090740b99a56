#pragma once
// Which stocks of a server screening reply (ask type 30023) a screening run accepts.
//
// A stock without any period entry is accepted. Otherwise every period entry must pass: ordering each
// indicator series by bar time (of two bars with one time the later item counts), the entry passes
// when every series that has bars ends with colour 0 and at least one of them begins with a colour
// other than 0; an entry in which no series has bars fails. In the first entry only, every indicator
// whose mode bit is set (indicator numbers 1 .. 5 are mode bits 0x02 .. 0x20, number 7 is 0x40) must
// also begin with colour 1.
#include <string>
#include <vector>

#include "common/StockCode.h"
#include "net/ReplyRecords.h"

namespace QZ {
class QZ_VXN_STOCKINFO;
class QZ_VXN_ASK_CAL_SELECTSTOCK_RES;
}  // namespace QZ

// The mode bit of an indicator number of the reply (1 .. 7), 0 for Quenmar (6) and unknown numbers.
int SelectStockModeBit(int replyIndexType);

// The rule above for one stock of the reply.
bool AcceptSelectStockInfo(const QZ::QZ_VXN_STOCKINFO& info, int modeMask);

// The stock's code from the reply: UTF-8 to GBK, copied bounded into a StockCode.
StockCode SelectStockInfoCode(const QZ::QZ_VXN_STOCKINFO& info);

// Parses a reply and appends the accepted codes, in reply order. Ok only for a reply of that type that
// parses and reports success; otherwise nothing is appended and errorText says why (GBK).
ReplyResult ParseSelectStockReply(const std::string& payload, int modeMask, std::vector<StockCode>* accepted,
                                  std::string* errorText);
