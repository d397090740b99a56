/*
 * Turns the server's replies to the registration and change-of-password requests into an outcome
 * for the window. Refusal logs each failure and returns Refused with its text. Each reply is
 * checked in this order: the envelope's result, the ask type, the payload's parse, and the reply's
 * error code. After an accepted change of password, RememberChangedPassword updates the kept
 * sign-in and user.dat.
 */
#include "app/AccountReply.h"

#include <cstring>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_MODIFY_PASSWORD.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_REGISTER.pb.h"
#include "app/UserFile.h"
#include "common/Log.h"
#include "net/AskTypes.h"
#include "net/KeptLogin.h"
#include "net/LoginSession.h"
#include "net/NetPack.h"
#include "net/ReplyBounds.h"
#include "net/ReplyRecords.h"
#include "platform/win/Encoding.h"

namespace {

// Shown for a reply that cannot be read as the reply it should be.
constexpr const char* kBadReply = "服务器应答有误！";

AccountReplyOutcome Refusal(std::string text, int64_t askType, const char* className, int line) {
  LogReplyFailure(text, askType, className, line);
  return AccountReplyOutcome{AccountReplyOutcome::Refused, std::move(text)};
}

template <class Reply>
AccountReplyOutcome ReadAccountReply(const Min_Net_MsgBody& head, const std::string& payload, int64_t askType,
                                     int64_t expected, const char* className, int line) {
  // The envelope's failure is checked before the ask type, so it refuses a reply of any ask type.
  // The payload is then the server's UTF-8 text, shown as GBK.
  if (head.m_lresult() != 0) return Refusal(Utf8ToGbk(payload), askType, className, line);
  // A default outcome is Ignored with no text.
  if (askType != expected) return AccountReplyOutcome();
  Reply reply;
  // An unreadable payload gets the fixed kBadReply text rather than anything from the server.
  if (!ParseBoundedReply(payload, reply)) return Refusal(kBadReply, askType, className, line);
  if (reply.m_errcode() != 0) return Refusal(Utf8ToGbk(reply.m_info()), askType, className, line);
  return AccountReplyOutcome{AccountReplyOutcome::Succeeded, std::string()};
}

}  // namespace

AccountReplyOutcome ReadRegisterReply(const Min_Net_MsgBody& head, const std::string& payload, int64_t askType,
                                      const char* className, int line) {
  return ReadAccountReply<QZ::QZ_VXN_ASK_ACCMNG_REGISTER_RES>(head, payload, askType, ASK_ACCMNG_REGISTER, className,
                                                               line);
}

AccountReplyOutcome ReadModifyPasswordReply(const Min_Net_MsgBody& head, const std::string& payload,
                                            int64_t askType, const char* className, int line) {
  return ReadAccountReply<QZ::QZ_VXN_ASK_ACCMNG_MODIFY_PASSWORD_RES>(head, payload, askType,
                                                                      ASK_ACCMNG_MODIFY_PASSWORD, className, line);
}

void RememberChangedPassword(const std::string& newPassword) {
  // strnlen stops at the end of the buffer, so a name filling it without a terminator is still
  // read within bounds.
  const std::string user(g_LoginSession.m_szUserName,
                         strnlen(g_LoginSession.m_szUserName, sizeof(g_LoginSession.m_szUserName)));
  // Without this the next reconnect would sign in with the old password, be refused and, after a
  // few tries, end the program.
  UpdateKeptLoginPassword(user, newPassword);

  UserRecord record;
  if (!ReadUserFile(GetUserFilePath(), record)) return;
  // user.dat changes only when it saves the password (flag 1) and names the signed-in user.
  if (record.nSavePassword != 1 || user != record.szUser) return;
  std::memset(record.szPassword, 0, sizeof(record.szPassword));
  // Zeroing first and copying at most size-1 bytes keeps a terminator; a longer password is cut
  // short.
  std::strncpy(record.szPassword, newPassword.c_str(), sizeof(record.szPassword) - 1);
  // Only a warning: the kept sign-in already carries the new password.
  if (!WriteUserFile(GetUserFilePath(), record)) {
    WriteLog(LOG_WARN, "user.dat not written completely--%s--%d!\n", "RememberChangedPassword", __LINE__);
  }
}
