#pragma once
// The quote snapshot of one stock as the order-book push fills it and the quote windows read it:
// a packed 627-byte record (little-endian, unaligned). Copies of it travel to the windows in
// WM_QUOTE_PUSH, so its layout is fixed byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/StockCode.h"

#pragma pack(push, 1)
struct PanKouLevel {
  int32_t m_Volume;  // quantity at the price
  double m_Price;
  uint8_t m_Flag;    // always 0
};

struct CStockPanKou {
  uint8_t m_Reserved0;
  StockCode m_Code;             // the pushed code, at most 31 characters
  int64_t m_Time;               // time of the quote as the server sent it
  uint8_t m_Reserved41[4];
  int64_t m_Volume;             // lots of 100 shares, fraction cut off
  uint8_t m_Reserved53[24];
  double m_NewPrice;
  double m_LastClose;
  double m_Open;
  double m_High;
  double m_Low;
  double m_Close;
  uint8_t m_Reserved125[32];
  uint8_t m_Reserved157[16];
  double m_BeforePrice;         // pre-market price
  PanKouLevel m_Reserved181[5];
  PanKouLevel m_Reserved246[5];
  double m_Amount;
  uint8_t m_Reserved319[8];
  uint8_t m_Reserved327[12];
  uint8_t m_Reserved339[24];
  PanKouLevel m_Buy[10];        // bid levels, best first
  PanKouLevel m_Sell[10];       // ask levels, best first
  int32_t m_StockState;         // the server's state of the stock

  // 627 zero bytes; the code is empty (not the "US" of a fresh StockCode).
  CStockPanKou() { Clear(); }
  CStockPanKou(const CStockPanKou& other) { std::memcpy(static_cast<void*>(this), &other, sizeof(*this)); }
  CStockPanKou& operator=(const CStockPanKou& other) {
    std::memmove(static_cast<void*>(this), &other, sizeof(*this));
    return *this;
  }
  void Clear() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
};
#pragma pack(pop)

static_assert(sizeof(PanKouLevel) == 13);
static_assert(sizeof(StockCode) == 32);
static_assert(sizeof(CStockPanKou) == 627, "the quote snapshot is 627 bytes");
static_assert(offsetof(CStockPanKou, m_Code) == 1);
static_assert(offsetof(CStockPanKou, m_Time) == 33);
static_assert(offsetof(CStockPanKou, m_Volume) == 45);
static_assert(offsetof(CStockPanKou, m_NewPrice) == 77);
static_assert(offsetof(CStockPanKou, m_LastClose) == 85);
static_assert(offsetof(CStockPanKou, m_Open) == 93);
static_assert(offsetof(CStockPanKou, m_High) == 101);
static_assert(offsetof(CStockPanKou, m_Low) == 109);
static_assert(offsetof(CStockPanKou, m_Close) == 117);
static_assert(offsetof(CStockPanKou, m_BeforePrice) == 173);
static_assert(offsetof(CStockPanKou, m_Reserved181) == 181);
static_assert(offsetof(CStockPanKou, m_Reserved246) == 246);
static_assert(offsetof(CStockPanKou, m_Amount) == 311);
static_assert(offsetof(CStockPanKou, m_Buy) == 363);
static_assert(offsetof(CStockPanKou, m_Sell) == 493);
static_assert(offsetof(CStockPanKou, m_StockState) == 623);

// The order-book push QZ_VXN_STOCK_PANKOUNEW for the panel's stock into quote. The pushed code is
// compared with panelCode (case-blind) before anything is touched: a push for another stock, or one
// that does not parse, returns false and leaves quote as it was.
bool StockPanKouFromPush(const std::string& payload, const StockCode& panelCode, CStockPanKou* quote);

// The text of the forced-logout broadcast QZ_VXN_BROADCAST_USERLOGIN_STATES in GBK, for the message
// box; an empty text is a valid message. false when the payload does not parse.
bool ForcedLogoutText(const std::string& payload, std::string* gbkText);
