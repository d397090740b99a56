#pragma once
// CRegisterDlg: the registration window of the login window's "免费注册" (and "重置密码" where the
// skin shows it): a mobile number as user name, the password twice and a referral code. The input is
// checked in a fixed order and the first problem shown; valid input is sent as a registration, whose
// answer is shown, and a successful registration closes the window. The login window's fields stay
// as they are: the user signs in there with the new account.
//
// The answer arrives on the network thread, which hands it to the window's UI thread; the callback
// carries the window's lifetime token, so the window may close while the request is out.
#include <memory>
#include <string>

#include "app/AccountReply.h"
#include "app/OwnPopup.h"

class CEditUI;

class CRegisterDlg : public COwnPopup {
 public:
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;

  // Checks the input and sends the registration; true when it was sent.
  bool OnCompleteRegist();
  // The registration's reply callback; network thread; always true.
  bool OnRegisterResponse(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                          const int64_t& reserved);

 protected:
  CDuiString GetSkinFile() override { return "register.xml"; }
  LPCTSTR GetWindowClassName() const override { return "RegisterDlg"; }
  void OnWindowKeyDown(WPARAM virtualKey) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

 private:
  void ShowReply();

  // The last attempt.
  CString m_strUser;
  CString m_strPassword;
  CString m_strReferral;
  CEditUI* m_pUser = nullptr;
  CEditUI* m_pPassword = nullptr;
  CEditUI* m_pConfirm = nullptr;
  CEditUI* m_pReferral = nullptr;

  CAccountReplyBox m_reply;
};
