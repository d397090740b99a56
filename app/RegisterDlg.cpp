/*
 * Reads the four edits, checks the input and sends the registration. The reply arrives on the
 * network thread and is put into m_reply. A posted WM_ACCOUNT_REPLY then lets ShowReply show it on
 * the UI thread. The callback is bound to m_token, which OnFinalMessage revokes.
 */
#include "app/RegisterDlg.h"

#include "app/AccountInput.h"
#include "common/Log.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIEdit.h"
#include "ui/MsgWnd.h"

namespace {
constexpr const char* kRegisterDlgName = "CRegisterDlg";
}  // namespace

void CRegisterDlg::InitWindow() {
  // dynamic_cast leaves null for a missing control or one of another type.
  m_pUser = dynamic_cast<CEditUI*>(m_PaintManager.FindControl("registuseredit"));
  m_pPassword = dynamic_cast<CEditUI*>(m_PaintManager.FindControl("registpaswordedit"));
  m_pConfirm = dynamic_cast<CEditUI*>(m_PaintManager.FindControl("surepaswordedit"));
  m_pReferral = dynamic_cast<CEditUI*>(m_PaintManager.FindControl("codeedit"));
}

void CRegisterDlg::Notify(TNotifyUI& msg) {
  const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
  if (msg.sType == "click" && name == "closebtn") {
    Close(0);
  } else if (msg.sType == "click" && name == "completeregistbtn") {
    OnCompleteRegist();
  }
  // Every notification, the close click included, still goes on to the base.
  WindowImplBase::Notify(msg);
}

void CRegisterDlg::OnWindowKeyDown(WPARAM virtualKey) {
  if (virtualKey == VK_RETURN) OnCompleteRegist();
}

bool CRegisterDlg::OnCompleteRegist() {
  // Without the user, password or confirm edit, nothing is checked or shown.
  if (!m_pUser || !m_pPassword || !m_pConfirm) return false;
  m_strReferral = m_pReferral ? m_pReferral->GetText().GetString() : "";
  // Only the referral is trimmed, and only of spaces; the user name and password are taken as
  // typed.
  m_strReferral.Trim(' ');
  m_strUser = m_pUser->GetText().GetString();
  m_strPassword = m_pPassword->GetText().GetString();
  const CString confirm = m_pConfirm->GetText().GetString();
  int64_t referralNumber = 0;
  // A non-null result is the first problem's text; otherwise referralNumber holds the number that
  // is sent.
  if (const char* problem = CheckRegisterInput(m_strUser, m_strPassword, confirm, m_strReferral, &referralNumber)) {
    Tell(problem);
    return false;
  }
  WriteLog(LOG_INFO, "用户\"%s\"正在注册--%s--%d!\n", m_strUser.GetString(), kRegisterDlgName, __LINE__);
  // Only the referral number travels; the request layer sends the password's digest.
  theClientAsk.AskRegister(NetMsgCallback::Member(&CRegisterDlg::OnRegisterResponse, this, &m_token),
                           m_strUser.GetString(), m_strPassword.GetString(), referralNumber);
  return true;
}

bool CRegisterDlg::OnRegisterResponse(const Min_Net_MsgBody& head, const std::string& payload,
                                      const int64_t& askType, const int64_t&) {
  AccountReplyOutcome outcome = ReadRegisterReply(head, payload, askType, kRegisterDlgName, __LINE__);
  // An ignored outcome is neither stored nor posted.
  if (outcome.kind == AccountReplyOutcome::Ignored) return true;
  m_reply.Put(std::move(outcome));
  // The post happens only while a window handle exists; the outcome then waits in m_reply.
  if (m_hWnd) ::PostMessageA(m_hWnd, WM_ACCOUNT_REPLY, 0, 0);
  return true;
}

LRESULT CRegisterDlg::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  if (uMsg != WM_ACCOUNT_REPLY) return COwnPopup::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
  bHandled = TRUE;
  ShowReply();
  return 0;
}

void CRegisterDlg::ShowReply() {
  const AccountReplyOutcome outcome = m_reply.Take();
  // Any kind other than Refused or Succeeded shows nothing.
  if (outcome.kind == AccountReplyOutcome::Refused) {
    Tell(outcome.text.c_str());
  } else if (outcome.kind == AccountReplyOutcome::Succeeded) {
    WriteLog(LOG_INFO, "用户\"%s\"注册成功--%s--%d!\n", m_strUser.GetString(), kRegisterDlgName, __LINE__);
    ShowMessageBox(m_hWnd, "注册成功！", 0, "确认", "取消");
    // ShowModal returns 1, through OpenOwnPopup, after a successful registration; the close button
    // gives 0.
    Close(1);
  }
}
