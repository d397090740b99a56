/*
 * Checks how both sign-in replies are stored in g_LoginSession. The 64-bit user id keeps only its
 * low 32 bits, and the name is copied cut to its field, or left empty for null.
 */
#include "net/LoginSession.h"

#include <gtest/gtest.h>

#include <string>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USATRA_LOGIN.pb.h"

namespace {

TEST(LoginSessionTest, UserIdKeepsItsLow32Bits) {
  struct Case {
    int64_t replyId;
    int32_t stored;
  };
  const Case cases[] = {
      {42, 42}, {0x10000002ALL, 42}, {0xFFFFFFFFLL, -1}, {-1, -1}, {0x7FFFFFFFLL, 0x7FFFFFFF}, {0, 0},
  };
  for (const Case& c : cases) {
    QZ::QZ_VXN_ASK_ACCMNG_LOGIN_RES reply;
    reply.set_m_userid(c.replyId);
    StoreLoginSession(reply, "13800001111");
    EXPECT_EQ(g_LoginSession.m_nUserID, c.stored) << c.replyId;
    EXPECT_STREQ(g_LoginSession.m_szUserName, "13800001111");
  }
}

TEST(LoginSessionTest, TradeSignInStoresTheSameWay) {
  QZ::QZ_VXN_ASK_USATRA_LOGIN_RES reply;
  reply.set_m_userid(0x50000007LL);
  StoreTradeLoginSession(reply, "trader");
  EXPECT_EQ(g_LoginSession.m_nUserID, 0x50000007);
  EXPECT_STREQ(g_LoginSession.m_szUserName, "trader");
}

TEST(LoginSessionTest, LongNameIsCutToTheField) {
  QZ::QZ_VXN_ASK_ACCMNG_LOGIN_RES reply;
  const std::string name(100, 'n');
  StoreLoginSession(reply, name.c_str());
  // 100 characters are cut to 63, leaving room for the terminator.
  EXPECT_EQ(std::string(g_LoginSession.m_szUserName), name.substr(0, 63));
  // A null name stores an empty string.
  StoreLoginSession(reply, nullptr);
  EXPECT_STREQ(g_LoginSession.m_szUserName, "");
}

}  // namespace
