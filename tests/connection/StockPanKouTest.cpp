// The order-book push into the quote snapshot, the subscription request and the forced-logout text.
#include <gtest/gtest.h>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_SUBSCRIBENEW_STOCK.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_BROADCAST_USERLOGIN_STATES.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_STOCK_PANKOUNEW.pb.h"
#include "net/StockPanKou.h"
#include "net/RequestBuilders.h"
#include "net/StockSubscription.h"
#include "platform/win/Encoding.h"

namespace {

// A copy of a packed field: gtest binds references, which a packed member cannot take.
#define V(x) (static_cast<std::decay_t<decltype(x)>>(x))

// Builds a serialized order-book push for the given code with the given number of bid and ask
// levels. Level i bids at 10.4 - i*0.01 for volume 100+i and asks at 10.5 + i*0.01 for 200+i, so
// with twelve levels the tenth bid (i = 9) is 10.31 and the tenth ask volume is 209. The default
// volume 1234.9 has a fraction, which lets a test see how the snapshot stores it.
std::string Push(const std::string& code, int levels, double volume = 1234.9) {
  QZ::QZ_VXN_STOCK_PANKOUNEW push;
  push.set_m_stockid(code);
  push.set_m_newprice(10.5);
  push.set_m_lastclose(10.0);
  push.set_m_open(10.1);
  push.set_m_high(10.8);
  push.set_m_low(9.9);
  push.set_m_close(10.4);
  push.set_m_volume(volume);
  push.set_m_time(1700000000);
  push.set_m_dbeforeprice(10.2);
  push.set_m_damount(987654.5);
  push.set_m_isystemstockstate(3);
  push.set_m_dbeforevolumn(55);  // not read
  for (int i = 0; i < levels; ++i) {
    auto* bid = push.add_m_buyary();
    bid->set_m_price(10.4 - i * 0.01);
    bid->set_m_volume(100 + i);
    auto* ask = push.add_m_sellary();
    ask->set_m_price(10.5 + i * 0.01);
    ask->set_m_volume(200 + i);
  }
  return push.SerializeAsString();
}

// True when each of the n bytes at p is zero; an n of 0 also gives true.
bool AllZero(const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) {
    if (b[i]) return false;
  }
  return true;
}

}  // namespace

// The whole record is checked byte by byte, reserved fields and padding included, so any byte a
// conversion does not write is known to start at zero.
TEST(StockPanKou, ANewRecordIs627ZeroBytes) {
  CStockPanKou quote;
  EXPECT_TRUE(AllZero(&quote, sizeof quote));
  EXPECT_TRUE(quote.m_Code.IsEmpty());
}

TEST(StockPanKou, APushForThePanelsStockFillsEveryReadField) {
  CStockPanKou quote;
  // The wanted code is given in lower case while the push carries upper case, and the conversion
  // still succeeds; the stored code reads in upper case.
  ASSERT_TRUE(StockPanKouFromPush(Push("SH600519", 12), StockCode("sh600519"), &quote));
  EXPECT_STREQ(quote.m_Code.c_str(), "SH600519");
  EXPECT_EQ(V(quote.m_Time), 1700000000);
  // Volume 1234.9 arrives as 1234: the fraction is dropped, not rounded.
  EXPECT_EQ(V(quote.m_Volume), 1234);
  EXPECT_DOUBLE_EQ(V(quote.m_NewPrice), 10.5);
  EXPECT_DOUBLE_EQ(V(quote.m_LastClose), 10.0);
  EXPECT_DOUBLE_EQ(V(quote.m_Open), 10.1);
  EXPECT_DOUBLE_EQ(V(quote.m_High), 10.8);
  EXPECT_DOUBLE_EQ(V(quote.m_Low), 9.9);
  EXPECT_DOUBLE_EQ(V(quote.m_Close), 10.4);
  EXPECT_DOUBLE_EQ(V(quote.m_BeforePrice), 10.2);
  EXPECT_DOUBLE_EQ(V(quote.m_Amount), 987654.5);
  EXPECT_EQ(V(quote.m_StockState), 3);
  // Twelve levels pushed: ten kept, best first.
  EXPECT_EQ(V(quote.m_Buy[0].m_Volume), 100);
  EXPECT_DOUBLE_EQ(V(quote.m_Buy[9].m_Price), 10.4 - 9 * 0.01);
  EXPECT_EQ(V(quote.m_Sell[9].m_Volume), 209);
  EXPECT_EQ(V(quote.m_Buy[0].m_Flag), 0);
  // Reserved bytes stay zero.
  EXPECT_EQ(V(quote.m_Reserved0), 0);
  EXPECT_TRUE(AllZero(quote.m_Reserved53, sizeof quote.m_Reserved53));
  EXPECT_TRUE(AllZero(quote.m_Reserved181, sizeof quote.m_Reserved181));
  EXPECT_TRUE(AllZero(quote.m_Reserved339, sizeof quote.m_Reserved339));
}

TEST(StockPanKou, MissingLevelsStayZero) {
  CStockPanKou quote;
  // With three levels pushed, indexes 0 to 2 are filled (Buy[2] holds 100 + 2 = 102) and the seven
  // slots from index 3 on, out of ten per side, stay zero.
  ASSERT_TRUE(StockPanKouFromPush(Push("SH600519", 3), StockCode("SH600519"), &quote));
  EXPECT_EQ(V(quote.m_Buy[2].m_Volume), 102);
  EXPECT_TRUE(AllZero(&quote.m_Buy[3], 7 * sizeof(PanKouLevel)));
  EXPECT_TRUE(AllZero(&quote.m_Sell[3], 7 * sizeof(PanKouLevel)));
}

// The code is compared before anything is cleared, so the panel keeps its own quote.
TEST(StockPanKou, APushForAnotherStockOrOneThatDoesNotParseLeavesTheRecordAlone) {
  CStockPanKou quote;
  ASSERT_TRUE(StockPanKouFromPush(Push("SH600519", 5), StockCode("SH600519"), &quote));
  // A full copy taken after a good conversion: the memcmp below then shows that neither a push for
  // another code nor bytes that fail to parse change a single byte.
  const CStockPanKou before = quote;
  EXPECT_FALSE(StockPanKouFromPush(Push("SZ000001", 5), StockCode("SH600519"), &quote));
  EXPECT_FALSE(StockPanKouFromPush(std::string("\xff\xff\xff", 3), StockCode("SH600519"), &quote));
  EXPECT_EQ(std::memcmp(&before, &quote, sizeof quote), 0);
}

TEST(StockPanKou, AnOverlongPushedCodeIsCutToThirtyOneCharacters) {
  CStockPanKou quote;
  const std::string longCode(40, 'A');
  // The conversion still reports success for the long code; only the stored copy is shortened.
  ASSERT_TRUE(StockPanKouFromPush(Push(longCode, 1), StockCode(longCode), &quote));
  EXPECT_EQ(quote.m_Code.Length(), 31u);
}

TEST(StockSubscription, EachCodeTravelsAsAll32Bytes) {
  QZ::QZ_VXN_ASK_SUBSCRIBENEW_STOCK_REQ req;
  // Each code is padded with zero bytes to a fixed width; the third code is six characters long,
  // so its seventh byte must be zero. The second argument becomes the subscribe flag.
  ASSERT_TRUE(req.ParseFromString(
      BuildSubscribeRequest({StockCode("SH600519"), StockCode("SZ000001"), StockCode("USAAPL")}, 1).payload));
  ASSERT_EQ(req.m_stockid_size(), 3);
  for (const auto& item : req.m_stockid()) EXPECT_EQ(item.size(), 32u);
  EXPECT_EQ(req.m_stockid(2).substr(0, 7), std::string("USAAPL\0", 7));
  EXPECT_EQ(req.m_isubcribeflag(), 1);
}

TEST(ForcedLogout, TheTextComesInGbkAndAnEmptyTextIsStillAMessage) {
  QZ::QZ_VXN_BROADCAST_USERLOGIN_STATES message;
  message.set_m_info("您的账号已在其他地方登录");
  std::string text;
  ASSERT_TRUE(ForcedLogoutText(message.SerializeAsString(), &text));
  // The expected text is the UTF-8 literal converted to GBK, so the function hands back GBK bytes,
  // not UTF-8.
  EXPECT_EQ(text, Utf8ToGbk("您的账号已在其他地方登录"));
  // An empty payload parses as a message with no text, so it counts as success with an empty
  // result; the two-byte payload below fails to parse and gives false.
  ASSERT_TRUE(ForcedLogoutText(std::string(), &text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(ForcedLogoutText(std::string("\x0a\xff", 2), &text));
}
