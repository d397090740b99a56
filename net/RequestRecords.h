#pragma once
// The fixed records the request layer keeps and hands to the windows. Their layouts are part of
// what the windows copy byte for byte, so each is packed and its size and offsets are checked here.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/StockCode.h"
#include "platform/mfc/AfxString.h"

// Copies text up to its first NUL into a fixed field of `size` bytes, cut to size - 1 bytes, the
// rest NUL. Every text from the server goes into a record this way.
inline void CopyBoundedText(char* field, size_t size, std::string_view text) {
  std::memset(field, 0, size);
  size_t n = 0;
  while (n < text.size() && n + 1 < size && text[n] != '\0') ++n;
  if (n > 0) std::memcpy(field, text.data(), n);
}

#pragma pack(push, 1)

// One stock of the code table.
struct CStockInfo {
  static constexpr size_t kFlagIndex = 28;  // character of the varieties text holding the stock flag

  char szCode[32];       // StockCode text, at most 31 characters
  char szName[64];       // GBK, at most 63 bytes
  char reserved[64];     // never filled
  char szVarieties[40];  // as received, at most 39 characters

  // "US" in the code and "0" in the varieties text: the server's defaults for an unset record.
  CStockInfo() {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    szCode[0] = 'U';
    szCode[1] = 'S';
    szVarieties[0] = '0';
  }
  CStockInfo(const CStockInfo& other) { std::memcpy(static_cast<void*>(this), &other, sizeof(*this)); }
  CStockInfo& operator=(const CStockInfo& other) {
    std::memmove(static_cast<void*>(this), &other, sizeof(*this));
    return *this;
  }

  void Zero() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
  StockCode Code() const { return StockCode(std::string_view(szCode, sizeof(szCode))); }
  // The flag the lists and the stock page test: an upper-case 'Y' at character 28.
  bool IsFlagY() const {
    size_t len = ::strnlen(szVarieties, sizeof(szVarieties));
    return len > kFlagIndex && szVarieties[kFlagIndex] == 'Y';
  }
};

// One corporate action (ex-rights or dividend) of a stock; all zero before it is filled.
struct CorpActionRecord {
  char szCode[32];
  int32_t nDividenDate;  // ex-date YYYYMMDD
  int32_t nPaymentDate;
  double dDividRatio;    // cash per 100 shares
  int32_t nRadioOld;
  int32_t nRadioNew;     // bonus or split shares per 100
  double dRightsIssue;   // rights shares per 100
  double dPeiPrice;      // price of the rights shares
  int64_t llID;
  char szMarket[4];      // at most 3 characters

  CorpActionRecord() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

// One intraday point of the time-share charts, oldest first in a series.
struct TickPoint {
  double dPrice;
  int64_t llTime;      // seconds since 1970 UTC
  int64_t llVolume;    // running total of the day in lots, as received
  double dAvgPrice;    // the day's average price up to the point
  double dAmount;      // running turnover, as received

  TickPoint() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};

#pragma pack(pop)

static_assert(sizeof(CStockInfo) == 200, "CStockInfo is the 200-byte code-table record");
static_assert(offsetof(CStockInfo, szName) == 32);
static_assert(offsetof(CStockInfo, reserved) == 96);
static_assert(offsetof(CStockInfo, szVarieties) == 160);

static_assert(sizeof(CorpActionRecord) == 84, "CorpActionRecord is 84 packed bytes");
static_assert(offsetof(CorpActionRecord, nDividenDate) == 32);
static_assert(offsetof(CorpActionRecord, nPaymentDate) == 36);
static_assert(offsetof(CorpActionRecord, dDividRatio) == 40);
static_assert(offsetof(CorpActionRecord, nRadioOld) == 48);
static_assert(offsetof(CorpActionRecord, nRadioNew) == 52);
static_assert(offsetof(CorpActionRecord, dRightsIssue) == 56);
static_assert(offsetof(CorpActionRecord, dPeiPrice) == 64);
static_assert(offsetof(CorpActionRecord, llID) == 72);
static_assert(offsetof(CorpActionRecord, szMarket) == 80);

static_assert(sizeof(TickPoint) == 40, "TickPoint is 40 bytes");
static_assert(offsetof(TickPoint, llTime) == 8);
static_assert(offsetof(TickPoint, llVolume) == 16);
static_assert(offsetof(TickPoint, dAvgPrice) == 24);
static_assert(offsetof(TickPoint, dAmount) == 32);

// One industry of a stock, in the order the code table names them. Texts in GBK.
struct IndustryEntry {
  CString strIndustry;  // industry code as received
  int nClassMode = 0;   // the lists show the names of class mode 2
  CString strEnName;
  CString strName;
};

// One trade of the trade list (30009), in reply order.
struct TradeDetailRow {
  int64_t llTime = 0;  // seconds since 1970 UTC
  double dBuyPrice1 = 0;
  double dSellPrice1 = 0;
  double dNewPrice = 0;
  double dVolume = 0;
};

// The volume traded at one price during the day (30011).
struct PriceVolumeRow {
  double dPrice = 0;
  double dVolume = 0;
};

// One ranked stock (30018); prices as received.
struct StockRankRow {
  StockCode code;
  double dNewPrice = 0;
  double dHigh = 0;
  double dLow = 0;
  double dOpen = 0;
  double dLastClose = 0;
  double dVolume = 0;
  double dYearHigh = 0;
  double dYearLow = 0;
  double dBuyPrice1 = 0;
  double dSellPrice1 = 0;
  double dRate = 0;  // percent, already times 100
  double dRise = 0;
};

// One ranked industry (30019).
struct IndustryRankRow {
  CString strIndustry;  // industry code in GBK, the key of the industry-name table
  double dValue = 0;    // change in percent
  StockCode leader;     // the industry's leading stock
};

// One settlement date of the short-selling statistics (1020028).
struct ShortStatRow {
  int32_t nDate = 0;  // YYYYMMDD
  int64_t llUncoverShort = 0;
  double dDaysToCover = 0;
  int64_t llVolume = 0;
  int64_t llFloat = 0;
};
