#pragma once
// The replies of the account requests that the registration and settings windows send (registration,
// change of password), read on the network thread, and what a changed password must update.
//
// The windows show the outcome on the UI thread: the reply handler reads it here, leaves it in the
// window's CAccountReplyBox and posts the window a message. The handler never waits for the UI
// thread, so a window can close at any time while its request is out.
#include <cstdint>
#include <mutex>
#include <string>

#include "net/NetMsgCallback.h"
#include "platform/win/WinMessages.h"

// Posted by an account reply handler to its window: the outcome waits in the window's box.
constexpr UINT WM_ACCOUNT_REPLY = WM_APP + 0x130;

struct AccountReplyOutcome {
  enum Kind { Ignored, Succeeded, Refused };
  Kind kind = Ignored;
  std::string text;  // GBK: why the server refused
};

// A registration reply (1050002): Refused with the server's text when the envelope or m_ErrCode
// reports a failure, or with a fixed text when the payload cannot be read; every refusal is logged
// with the class name and line. Ignored for any other ask type.
AccountReplyOutcome ReadRegisterReply(const Min_Net_MsgBody& head, const std::string& payload, int64_t askType,
                                      const char* className, int line);
// The same for a change-of-password reply (1050005).
AccountReplyOutcome ReadModifyPasswordReply(const Min_Net_MsgBody& head, const std::string& payload,
                                            int64_t askType, const char* className, int line);

// The server took a new password for the signed-in user: the sign-in that the request layer replays
// after every reconnect carries it from now on, and user.dat, when it remembers this user's password,
// remembers the new one. Any thread.
void RememberChangedPassword(const std::string& newPassword);

// One outcome handed from the network thread to the window's UI thread.
class CAccountReplyBox {
 public:
  void Put(AccountReplyOutcome outcome) {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_outcome = std::move(outcome);
  }
  AccountReplyOutcome Take() {
    std::lock_guard<std::mutex> hold(m_mutex);
    AccountReplyOutcome out = std::move(m_outcome);
    m_outcome = AccountReplyOutcome();
    return out;
  }

 private:
  std::mutex m_mutex;
  AccountReplyOutcome m_outcome;
};
