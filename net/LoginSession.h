#pragma once
// The signed-in user, as later requests need it. Written only by the login chain, on the network
// thread, before the login window is told to end; read afterwards on the UI thread and by requests.
#include <cstdint>

namespace QZ {
class QZ_VXN_ASK_ACCMNG_LOGIN_RES;
class QZ_VXN_ASK_USATRA_LOGIN_RES;
}  // namespace QZ

struct LoginSession {
  int32_t m_nUserID;         // the low 32 bits of the reply's m_UserID; requests send it as the user id
  char m_szUserName[64];     // the user name as typed (GBK)
};

extern LoginSession g_LoginSession;

// Take the user id from a successful sign-in reply and the name the user typed (cut to 63 bytes).
void StoreLoginSession(const QZ::QZ_VXN_ASK_ACCMNG_LOGIN_RES& reply, const char* userName);
void StoreTradeLoginSession(const QZ::QZ_VXN_ASK_USATRA_LOGIN_RES& reply, const char* userName);
