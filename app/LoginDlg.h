#pragma once
// CLoginDlg: the first window. It fills in the last user from user.dat, hands the servers of
// Halvex.XML to the request layer and signs in with a chain of three requests, each sent from the
// reply of the one before: the code table (30001), the ex-rights table (1020003) and the login
// (1050001). A successful login stores the session, writes user.dat and ends the dialog with IDOK.
//
// Threads: the replies arrive on the network thread (OnLoginResponse), which builds the tables,
// hands them to the request layer and shows the failure boxes there; every control change goes to
// the UI thread as a posted message. One chain runs at a time, and once the window has ended no
// reply reaches it any more.
#include <atomic>
#include <string>

#include "app/UserFile.h"
#include "net/LifetimeToken.h"
#include "net/NetMsgCallback.h"
#include "ui/UIDialog.h"

class CCheckBoxUI;
class CControlUI;
class CEditUI;
class CLabelUI;
class CProgressUI;

class CLoginDlg : public CUIDialog {
 public:
  explicit CLoginDlg(CWnd* pParent = nullptr);
  ~CLoginDlg() override;

  INT_PTR DoModal() override;
  void Notify(TNotifyUI& msg) override;
  // The sign-in button and the Enter key.
  void OnLogin();
  // "login_progress" = nPercent; "logintips" = "请登录" at 0 or less, else the progress text. UI thread.
  void SetProgress(int nPercent);
  // The reply callback of the three requests; network thread; always true.
  bool OnLoginResponse(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                       const int64_t& reserved);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  bool IsSigningIn() const { return m_bSigningIn.load(); }

 protected:
  CDuiString GetSkinFile() override { return "XML_LOGIN"; }
  void InitWindow() override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  void FindControls();
  void OnWindowInit();
  void FillFromUserFile();
  void ConnectToServers();

  void OnCodeTableReply(const std::string& payload, int64_t askType);
  void OnCorpActionReply(const std::string& payload, int64_t askType);
  void OnAccountLoginReply(const std::string& payload, int64_t askType, bool bTradeLogin);
  // The failure steps of the chain: log, bar to 0, the server's text in a box, focus back.
  void FailChain(const std::string& gbkText, int64_t askType, int line, bool bResetProgress);
  void SaveUserFile();

  // Network thread: hands a control change to the UI thread.
  void PostProgress(int nPercent);
  void PostFocusBack();
  // The callback of one chain's requests: replies of a chain that was given up are dropped.
  NetMsgCallback ReplyCallback();
  void OnConnectState(int nState);
  void EndChain() { m_bSigningIn.store(false); }
  // Stops the replies and the status callback; waits, pumping messages, for either still running.
  void DetachFromNetwork();

  UserRecord m_user = {};
  CCheckBoxUI* m_pSavePass = nullptr;
  CEditUI* m_pUserEdit = nullptr;
  CEditUI* m_pPasswordEdit = nullptr;
  CProgressUI* m_pProgress = nullptr;
  CLabelUI* m_pTips = nullptr;
  std::atomic<bool> m_bSigningIn{false};
  std::atomic<int> m_nChain{0};           // the chain the outstanding request belongs to
  std::atomic<bool> m_bEnded{false};      // the dialog has ended: replies change nothing
  std::atomic<int> m_nRunningReplies{0};  // reply handlers and status callbacks inside the dialog now
  bool m_bWatchingConnection = false;     // this window gave the request layer its status callback
  // Revoked when the dialog ends: a late reply then finds nobody to call.
  CLifetimeToken m_replyToken;
};
