/*
 * Checks each request builder against a table of rows. Each row holds a built AskRequest, the ask
 * type and discardable flag it should carry, and a protobuf message holding only the fields the
 * payload must set. The table test parses each payload into a fresh message of the expected type
 * and compares it field by field, so a missing field or an unexpected one fails the row. Two
 * further tests pin the password digest to the GBK bytes of the password, and check that the most
 * negative rank arguments come out as INT32_MAX.
 */
#include <gtest/gtest.h>
#include <google/protobuf/util/message_differencer.h>

#include <functional>
#include <memory>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_MODIFY_PASSWORD.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_REGISTER.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_SELF_STOCKID.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_CAL_SELECTSTOCK.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_KLINE_DAYLINE.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_KLINE_MIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_SHORT_STATISTICAL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_STOCKNAME.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_USCQ.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_CJMX.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_CJMXTJ_QJ.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_INDUSTRYRANK.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_RANK.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_USINDUSTRYBASEINFO.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_SUBSCRIBENEW_STOCK.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_TICK.pb.h"
#include "net/RequestBuilders.h"
#include "tests/request/RequestTestUtil.h"

namespace {

using google::protobuf::Message;

// The code "SH600519" as the 32-byte field: 8 characters, 24 NULs.
const std::string kMoutai32 = std::string("SH600519") + std::string(24, '\0');
// Same 32-byte layout as kMoutai32: the 6 characters of "USAAPL" plus 26 NULs.
const std::string kAapl32 = std::string("USAAPL") + std::string(26, '\0');
// MD5 of the bytes "abc" and of the GBK bytes of "密码".
const std::string kMd5Abc = "900150983cd24fb0d6963f7d28e17f72";

// One builder call with what it must produce; name labels each failure through SCOPED_TRACE.
struct BuilderRow {
  const char* name;
  AskRequest request;
  int askType;
  bool discardable;
  std::shared_ptr<Message> expected;  // every field the request must carry; the rest at defaults
};

// Wraps a filled message of type M behind the Message base, so that rows of different request
// types fit one vector. M must be given explicitly because the fill lambdas take auto&.
template <typename M>
std::shared_ptr<Message> Expect(std::function<void(M&)> fill) {
  auto message = std::make_shared<M>();
  fill(*message);
  return message;
}

const StockCode kMoutai("SH600519");
const StockCode kAapl("USAAPL");

// The vector is rebuilt on each call, and every builder runs while it is constructed, so any
// builder that throws ends the test before a single row is checked.
std::vector<BuilderRow> Rows() {
  KLineAsk ask;
  ask.klineType = 4;
  ask.singleSize = 250;
  // A negative page goes through unchanged: both kline rows expect m_page -2.
  ask.page = -2;
  ask.exType = 1;
  ask.startDate = 20200101;
  ask.endDate = 20240315;
  // Day lines and minute lines ask with the same fields.
  const auto klineFields = [](auto& m) {
    m.set_m_stockid(kMoutai32);
    m.set_m_klinetype(4);
    m.set_m_singlesize(250);
    m.set_m_page(-2);
    m.set_m_extype(1);
    m.set_m_startdate(20200101);
    m.set_m_enddate(20240315);
  };
  // Arguments at their default are left unset in the expected message, such as Subscribe's flag 0
  // or the empty UsIndustryBaseInfo market type.
  return {
      {"StockName", BuildStockNameRequest({"CNS"}, true), 30001, true,
       Expect<QZ::QZ_VXN_ASK_STOCKEX_STOCKNAME_REQ>([](auto& m) { m.add_m_marktypeary("CNS"); })},
      {"StockUscq", BuildStockUscqRequest(3, 4, "CNS"), 1020003, false,
       Expect<QZ::QZ_VXN_ASK_STOCKEX_USCQ_REQ>([](auto& m) {
         m.set_m_lbegintime(3);
         m.set_m_lendtime(4);
         m.set_m_strmarkettype("CNS");
       })},
      {"Login", BuildLoginRequest("张三", "abc", "00:11:22:33:44:55", "10.0.0.2", 5), 1050001, false,
       Expect<QZ::QZ_VXN_ASK_ACCMNG_LOGIN_REQ>([](auto& m) {
         // The username literal is GBK in the program, yet the expected field holds UTF-8 bytes,
         // so the builder must convert it. The password instead becomes a 32-character MD5 hex
         // digest.
         m.set_m_username(Utf8(u8"张三"));
         m.set_m_password(kMd5Abc);
         m.set_m_mac("00:11:22:33:44:55");
         m.set_m_ip("10.0.0.2");
         m.set_m_clienttype(5);
       })},
      {"Register", BuildRegisterRequest("user", "abc", 77), 1050002, false,
       Expect<QZ::QZ_VXN_ASK_ACCMNG_REGISTER_REQ>([](auto& m) {
         m.set_m_username("user");
         m.set_m_password(kMd5Abc);
         m.set_m_ctrlid(77);
         // Register takes no argument for this, yet the row expects user attribute 1.
         m.set_m_userattribute(1);
       })},
      {"ModifyPassword", BuildModifyPasswordRequest(-5, "abc", ""), 1050005, false,
       Expect<QZ::QZ_VXN_ASK_ACCMNG_MODIFY_PASSWORD_REQ>([](auto& m) {
         // ModifyPassword keeps user id -5 as a signed value. SelfStockId below expects the same
         // -5 as an unsigned 64-bit id: 2^64 - 5, which is UINT64_MAX - 4.
         m.set_m_userid(-5);
         m.set_m_oldpassword(kMd5Abc);
         m.set_m_newpassword("d47674ac2c7e54972b55dccb0338e717");
       })},
      {"SelfStockId", BuildSelfStockIdRequest(-5), 1050006, true,
       Expect<QZ::QZ_VXN_ASK_ACCMNG_SELF_STOCKID_REQ>([](auto& m) { m.set_m_userid(UINT64_MAX - 4); })},
      {"UpdateSelfStockId", BuildUpdateSelfStockIdRequest(42, 2, {kMoutai, kAapl}), 1050007, true,
       Expect<QZ::QZ_VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID_REQ>([](auto& m) {
         m.set_m_userid(42);
         // Pack entries carry the bare code, without the 32-byte NUL padding used by the other
         // stock-id fields.
         m.add_m_pack()->set_m_stockid("SH600519");
         m.add_m_pack()->set_m_stockid("USAAPL");
         m.set_m_operattype(2);
       })},
      {"UsIndustryBaseInfo empty", BuildUsIndustryBaseInfoRequest("", false), 1020011, false,
       Expect<QZ::QZ_VXN_ASK_STOCK_USINDUSTRYBASEINFO_REQ>([](auto&) {})},
      {"UsIndustryBaseInfo", BuildUsIndustryBaseInfoRequest("USS", true), 1020011, true,
       Expect<QZ::QZ_VXN_ASK_STOCK_USINDUSTRYBASEINFO_REQ>([](auto& m) { m.set_m_strmarkettype("USS"); })},
      {"StockDetail", BuildStockDetailRequest({kMoutai, kAapl}, true), 30002, true,
       Expect<QZ::QZ_VXN_ASK_STOCK_DETAIL_REQ>([](auto& m) {
         // Stock-id lists are padded to 32 bytes. This row also expects market type CNS, though no
         // market argument is passed.
         m.add_m_stockiday(kMoutai32);
         m.add_m_stockiday(kAapl32);
         m.set_m_markettype("CNS");
       })},
      {"StockDetailEx", BuildStockDetailExRequest("HKS", "HKC_X", false), 30002, false,
       Expect<QZ::QZ_VXN_ASK_STOCK_DETAIL_REQ>([](auto& m) {
         // The Ex variant passes its id through as given, with no padding.
         m.add_m_stockiday("HKC_X");
         m.set_m_markettype("HKS");
       })},
      {"KlineDayline", BuildKlineDaylineRequest(ask, false, kMoutai), 30006, false,
       Expect<QZ::QZ_VXN_ASK_KLINE_DAYLINE_REQ>(klineFields)},
      {"KlineMin", BuildKlineMinRequest(ask, true, kMoutai), 30007, true,
       Expect<QZ::QZ_VXN_ASK_KLINE_MIN_REQ>(klineFields)},
      {"Tick", BuildTickRequest(1, 0, false, kMoutai), 30008, false,
       Expect<QZ::QZ_VXN_ASK_TICK_REQ>([](auto& m) {
         m.set_m_stockid(kMoutai32);
         // The second argument, 0, leaves nothing else set.
         m.set_m_iflag(1);
       })},
      {"StockCjmx", BuildStockCjmxRequest(kMoutai, 200, -2, false), 30009, false,
       Expect<QZ::QZ_VXN_ASK_STOCK_CJMX_REQ>([](auto& m) {
         m.set_m_stockid(kMoutai32);
         m.set_m_singlesize(200);
         m.set_m_page(-2);
       })},
      {"StockCjmxtjQj", BuildStockCjmxtjQjRequest(200, -1, 1, false, kMoutai), 30011, false,
       Expect<QZ::QZ_VXN_ASK_STOCK_CJMXTJ_QJ_REQ>([](auto& m) {
         m.set_m_stockid(kMoutai32);
         m.set_m_singlesize(200);
         m.set_m_page(-1);
         m.set_m_sort(1);
       })},
      {"StockRank falling", BuildStockRankRequest(-3, 1, 10, true, "USS", "USC_STAR_STOCK", ""), 30018, true,
       Expect<QZ::QZ_VXN_ASK_STOCK_RANK_REQ>([](auto& m) {
         // The falling and rising rows share sort type 3. A negative sort type is sent as its
         // magnitude, and with it page 1 is sent as -1, while the rising row's page 1 leaves
         // m_page at 0.
         m.set_m_sorttype(3);
         m.set_m_page(-1);
         m.set_m_singlesize(10);
         m.set_m_strmarkettype("USS");
         m.set_m_strmarketid("USC_STAR_STOCK");
       })},
      {"StockRank rising", BuildStockRankRequest(3, 1, 10000, false, "HKS", "HKC_HSIndustry", "X"), 30018, false,
       Expect<QZ::QZ_VXN_ASK_STOCK_RANK_REQ>([](auto& m) {
         m.set_m_sorttype(3);
         m.set_m_singlesize(10000);
         m.set_m_strmarkettype("HKS");
         m.set_m_strmarketid("HKC_HSIndustry");
         // The falling row passes an empty son-market id and expects the field unset; here "X" is
         // sent.
         m.set_m_strsonmarketid("X");
       })},
      {"IndustryRank", BuildIndustryRankRequest(-2, 1, 1, 8, false, "USS", "USC_ALL_INDUSTRY"), 30019, false,
       Expect<QZ::QZ_VXN_ASK_STOCK_INDUSTRYRANK_REQ>([](auto& m) {
         // Same sign handling as StockRank: sort type -2 becomes 2, and page 1 becomes -1.
         m.set_m_sorttype(2);
         m.set_m_page(-1);
         m.set_m_iclassmode(1);
         m.set_m_singlesize(8);
         m.set_m_strmarkettype("USS");
         m.set_m_strmarketid("USC_ALL_INDUSTRY");
       })},
      {"CalSelectStock", BuildCalSelectStockRequest({kMoutai}, 64, 2, "CNS", 3, true), 30023, true,
       Expect<QZ::QZ_VXN_ASK_CAL_SELECTSTOCK_REQ>([](auto& m) {
         m.add_m_stockids(kMoutai32);
         m.set_m_klinetype(64);
         m.set_m_indextype(2);
         m.set_m_strmarkettype("CNS");
         m.set_m_linenums(3);
       })},
      {"ShortStatisticalDetail", BuildShortStatisticalDetailRequest(20230316, 20240315, false, kAapl), 1020028,
       false, Expect<QZ::QZ_VXN_ASK_STOCKEX_SHORT_STATISTICAL_DETAIL_REQ>([](auto& m) {
         // This message names its id field m_strstockid, but it still holds the 32-byte padded
         // form.
         m.set_m_strstockid(kAapl32);
         m.set_m_ibegintime(20230316);
         m.set_m_iendtime(20240315);
       })},
      {"Subscribe", BuildSubscribeRequest({kMoutai, kAapl}, 0), 20003, true,
       Expect<QZ::QZ_VXN_ASK_SUBSCRIBENEW_STOCK_REQ>([](auto& m) {
         m.add_m_stockid(kMoutai32);
         m.add_m_stockid(kAapl32);
       })},
      {"Unsubscribe", BuildSubscribeRequest({kAapl}, 1), 20003, true,
       Expect<QZ::QZ_VXN_ASK_SUBSCRIBENEW_STOCK_REQ>([](auto& m) {
         m.add_m_stockid(kAapl32);
         // Flag 1 marks an unsubscribe.
         m.set_m_isubcribeflag(1);
       })},
  };
}

}  // namespace

TEST(RequestBuildersTest, EveryBuilderFillsItsRow) {
  for (const BuilderRow& row : Rows()) {
    // Tags every failure below with the row name, since all rows run inside one test.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.askType, row.request.askType);
    EXPECT_EQ(row.discardable, row.request.discardable);
    // New() gives an empty message of the expected row's concrete type, so the payload parses
    // against the right schema.
    std::unique_ptr<Message> got(row.expected->New());
    // ASSERT ends the whole test, not just this row, when a payload is not valid for that type.
    ASSERT_TRUE(got->ParseFromString(row.request.payload));
    std::string diff;
    google::protobuf::util::MessageDifferencer differencer;
    differencer.ReportDifferencesToString(&diff);
    // diff lists each field that differs, for example a missing m_ctrlid or an extra m_page.
    EXPECT_TRUE(differencer.Compare(*row.expected, *got)) << diff;
  }
}

TEST(RequestBuildersTest, PasswordDigestIsOverTheGbkBytes) {
  // "密码" is GBK in the program: C3 DC C2 EB.
  ASSERT_EQ(std::string("\xC3\xDC\xC2\xEB"), std::string("密码"));
  QZ::QZ_VXN_ASK_ACCMNG_LOGIN_REQ login;
  ASSERT_TRUE(login.ParseFromString(BuildLoginRequest("u", "密码", "", "", 5).payload));
  EXPECT_EQ(PasswordDigest(std::string("\xC3\xDC\xC2\xEB")), login.m_password());
  EXPECT_EQ(32u, login.m_password().size());
  // The digest of the UTF-8 spelling must differ, showing that the password is hashed as given
  // rather than converted like the username.
  EXPECT_NE(PasswordDigest(Utf8(u8"密码")), login.m_password());
}

TEST(RequestBuildersTest, ExtremeRankArgumentsStayDefined) {
  QZ::QZ_VXN_ASK_STOCK_RANK_REQ rank;
  // Taking the magnitude of INT32_MIN and negating a page of INT32_MIN would overflow int32; both
  // results are expected to saturate at INT32_MAX.
  ASSERT_TRUE(rank.ParseFromString(BuildStockRankRequest(INT32_MIN, INT32_MIN, 1, false, "", "", "").payload));
  EXPECT_EQ(INT32_MAX, rank.m_sorttype());
  EXPECT_EQ(INT32_MAX, rank.m_page());
}
