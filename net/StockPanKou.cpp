/*
 * Reads the two pushes the quote panel handles. StockPanKouFromPush copies an order-book push into
 * the fixed snapshot, but only for the panel's own stock. ForcedLogoutText extracts the message of
 * the forced-logout broadcast. Both return false on a payload that does not parse.
 */
#include "net/StockPanKou.h"

#include "MidWare/ProtoBuf/Proto/VXN_BROADCAST_USERLOGIN_STATES.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_STOCK_PANKOUNEW.pb.h"
#include "net/ReplyBounds.h"
#include "platform/win/Encoding.h"

namespace {

template <class Levels>
void FillLevels(const Levels& from, PanKouLevel* to) {
  // At most 10 levels are copied. Because the snapshot was cleared just before, levels missing
  // from a shorter list stay zero.
  for (int i = 0; i < 10 && i < from.size(); ++i) {
    to[i].m_Volume = from[i].m_volume();
    to[i].m_Price = from[i].m_price();
  }
}

}  // namespace

bool StockPanKouFromPush(const std::string& payload, const StockCode& panelCode, CStockPanKou* quote) {
  QZ::QZ_VXN_STOCK_PANKOUNEW push;
  if (!ParseBoundedReply(payload, push)) return false;
  const StockCode code(push.m_stockid());
  // The code is checked before Clear, so a push for another stock leaves the previous quote on
  // show.
  if (code.CompareNoCase(panelCode) != 0) return false;
  quote->Clear();
  quote->m_Code = code;
  quote->m_Time = push.m_time();
  // A double beyond the int64 range cannot come from a real quote; it would be undefined to cast.
  const double volume = push.m_volume();
  // NaN fails both comparisons and becomes 0, like an out-of-range value.
  quote->m_Volume = (volume > -9.2e18 && volume < 9.2e18) ? static_cast<int64_t>(volume) : 0;
  quote->m_NewPrice = push.m_newprice();
  quote->m_LastClose = push.m_lastclose();
  quote->m_Open = push.m_open();
  quote->m_High = push.m_high();
  quote->m_Low = push.m_low();
  quote->m_Close = push.m_close();
  quote->m_BeforePrice = push.m_dbeforeprice();
  quote->m_Amount = push.m_damount();
  FillLevels(push.m_buyary(), quote->m_Buy);
  FillLevels(push.m_sellary(), quote->m_Sell);
  quote->m_StockState = push.m_isystemstockstate();
  return true;
}

bool ForcedLogoutText(const std::string& payload, std::string* gbkText) {
  QZ::QZ_VXN_BROADCAST_USERLOGIN_STATES message;
  if (!ParseBoundedReply(payload, message)) return false;
  *gbkText = Utf8ToGbk(message.m_info());
  return true;
}
