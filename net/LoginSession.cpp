/*
 * Copies the user id and the typed name from either sign-in reply into the one global session
 * record.
 */
#include "net/LoginSession.h"

#include <cstdio>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USATRA_LOGIN.pb.h"

LoginSession g_LoginSession = {};

namespace {

void Store(int64_t userId, const char* userName) {
  // Keeps the low 32 bits through unsigned casts: an id of 0x100000005 stores 5.
  g_LoginSession.m_nUserID = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(userId)));
  // A null name stores an empty one.
  std::snprintf(g_LoginSession.m_szUserName, sizeof(g_LoginSession.m_szUserName), "%s", userName ? userName : "");
}

}  // namespace

void StoreLoginSession(const QZ::QZ_VXN_ASK_ACCMNG_LOGIN_RES& reply, const char* userName) {
  Store(reply.m_userid(), userName);
}

void StoreTradeLoginSession(const QZ::QZ_VXN_ASK_USATRA_LOGIN_RES& reply, const char* userName) {
  Store(reply.m_userid(), userName);
}
