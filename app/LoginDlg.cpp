#include "app/LoginDlg.h"

#include <cstdio>
#include <cstring>
#include <list>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USATRA_LOGIN.pb.h"
#include "net/LoginSession.h"
#include "app/RegisterDlg.h"
#include "app/TopLevelWindow.h"
#include "common/ConfigFile.h"
#include "common/Log.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/ClientNClass.h"
#include "net/NetPack.h"
#include "net/ReplyBounds.h"
#include "net/ReplyRecords.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIEdit.h"
#include "platform/dui/UILabel.h"
#include "platform/dui/UIProgress.h"
#include "platform/win/AppPath.h"
#include "platform/win/Encoding.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "ui/MsgWnd.h"

namespace {

// The login window's own messages: the network thread hands control changes to the UI thread.
constexpr UINT WM_LOGIN_PROGRESS = WM_APP + 0x120;  // wParam: the percentage
constexpr UINT WM_LOGIN_FOCUS = WM_APP + 0x121;     // give the keyboard focus back to the window

constexpr const char* kLoginDlgName = "CLoginDlg";
constexpr const char* kConfirm = "确认";
constexpr const char* kCancel = "取消";
// Shown when the server cannot be reached while a sign-in waits for it.
constexpr const char* kServerUnreachable = "连接服务器失败，请检查网络后重试！";
// Shown for a reply that cannot be read as the reply it should be.
constexpr const char* kBadReply = "登录失败，服务器应答有误！";
// How long the ending dialog waits for a reply handler that is still running.
constexpr int kDetachWaitMs = 10000;

// Counts a network-thread handler as running inside the dialog for as long as it lives.
class RunningHandler {
 public:
  explicit RunningHandler(std::atomic<int>& count) : m_count(count) { ++m_count; }
  ~RunningHandler() { --m_count; }
  RunningHandler(const RunningHandler&) = delete;
  RunningHandler& operator=(const RunningHandler&) = delete;

 private:
  std::atomic<int>& m_count;
};

// Copies an edit's text into a fixed field: at most size - 1 bytes, the rest zero.
void CopyField(char* field, size_t size, const CDuiString& text) {
  std::memset(field, 0, size);
  std::strncpy(field, text.GetString(), size - 1);
}

// The progress after entry i (0-based) of n, from `from` over `span` percent.
int StepProgress(size_t i, size_t n, int from, int span) {
  return static_cast<int>(span * (i + 1) / n) + from;
}

}  // namespace

CLoginDlg::CLoginDlg(CWnd* pParent) : CUIDialog(103, pParent) {}

CLoginDlg::~CLoginDlg() { DetachFromNetwork(); }

INT_PTR CLoginDlg::DoModal() {
  INT_PTR result = CUIDialog::DoModal();
  DetachFromNetwork();
  return result;
}

void CLoginDlg::DetachFromNetwork() {
  if (m_bEnded.exchange(true)) return;
  // Only the callback this window gave: once it has ended the main window may have its own.
  if (m_bWatchingConnection) theClientAsk.SetConnectStatusCallback(nullptr);
  // A handler may be waiting for a message box that only this thread can show: keep the messages
  // flowing until it has left, then make sure no other one can come in.
  PumpMessagesUntil([this] { return m_nRunningReplies.load() == 0; }, kDetachWaitMs);
  m_replyToken.Revoke();
}

void CLoginDlg::InitWindow() {
  PrepareTopLevelWindow(*this);
  // The skin draws its own caption; the desktop's task bar and window list show the program's name.
  SetWindowText("Korvane");
  FindControls();
}

// The first layout ("windowinit") may come while the window is still being made, before InitWindow.
void CLoginDlg::FindControls() {
  CPaintManagerUI& pm = GetPaintManager();
  m_pSavePass = static_cast<CCheckBoxUI*>(pm.FindControl("save_pass"));
  m_pUserEdit = static_cast<CEditUI*>(pm.FindControl("useredit"));
  m_pPasswordEdit = static_cast<CEditUI*>(pm.FindControl("paswordedit"));
  m_pProgress = static_cast<CProgressUI*>(pm.FindControl("login_progress"));
  m_pTips = static_cast<CLabelUI*>(pm.FindControl("logintips"));
}

void CLoginDlg::Notify(TNotifyUI& msg) {
  if (msg.sType == "windowinit") {
    OnWindowInit();
  } else if (msg.sType == "click" && msg.pSender) {
    const CDuiString& name = msg.pSender->GetName();
    if (name == "closebtn") {
      ::PostQuitMessage(0);
    } else if (name == "Loginbtn") {
      OnLogin();
    } else if (name == "registbtn" || name == "forgetpass") {
      OpenOwnPopup<CRegisterDlg>(GetSafeHwnd());
    }
  }
}

void CLoginDlg::OnWindowInit() {
  FindControls();
  FillFromUserFile();
  ConnectToServers();
}

void CLoginDlg::FillFromUserFile() {
  if (!ReadUserFile(GetUserFilePath(), m_user)) return;
  if (m_pUserEdit) m_pUserEdit->SetText(m_user.szUser);
  if (m_pPasswordEdit) m_pPasswordEdit->SetText(m_user.szPassword);
  if (m_pSavePass) m_pSavePass->Selected(m_user.nSavePassword != 0, false);
}

void CLoginDlg::ConnectToServers() {
  theClientAsk.SetConnectStatusCallback(
      NetStatusCallback::Member(&CLoginDlg::OnConnectState, this, &m_replyToken));
  m_bWatchingConnection = true;
  ConfigFile config(GetAppFolder() + "Halvex.XML");
  for (const std::string& server : config.GetTradeIpList()) theClientAsk.ConnectServer(server);
}

void CLoginDlg::OnLogin() {
  CopyField(m_user.szUser, sizeof(m_user.szUser), m_pUserEdit ? m_pUserEdit->GetText() : CDuiString());
  CopyField(m_user.szPassword, sizeof(m_user.szPassword),
            m_pPasswordEdit ? m_pPasswordEdit->GetText() : CDuiString());
  m_user.nSavePassword = m_pSavePass && m_pSavePass->IsSelected() ? 1 : 0;
  if (!m_user.szUser[0] || !m_user.szPassword[0]) {
    ShowMessageBox(GetSafeHwnd(), "请输入用户名或者密码！", 0, kConfirm, kCancel);
    ::SetFocus(GetSafeHwnd());
    return;
  }
  // One chain at a time: its replies would otherwise overtake each other's tables and boxes.
  if (m_bSigningIn.exchange(true)) return;
  ++m_nChain;
  SetProgress(10);
  WriteLog(LOG_INFO, "正在请求码表--%d--%s--%d!\n", ASK_STOCKEX_STOCKNAME, kLoginDlgName, __LINE__);
  theClientAsk.AskStockName(ReplyCallback(), false);
}

void CLoginDlg::SetProgress(int nPercent) {
  if (m_pProgress) m_pProgress->SetValue(nPercent);
  if (!m_pTips) return;
  if (nPercent <= 0) {
    m_pTips->SetText("请登录");
    return;
  }
  char text[64];
  std::snprintf(text, sizeof(text), "登录中，请稍等(%d%%)", nPercent);
  m_pTips->SetText(text);
}

NetMsgCallback CLoginDlg::ReplyCallback() {
  const int chain = m_nChain.load();
  NetMsgCallback cb([this, chain](const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                                  const int64_t& reserved) {
    RunningHandler running(m_nRunningReplies);
    if (!m_bEnded.load() && m_bSigningIn.load() && chain == m_nChain.load()) {
      OnLoginResponse(head, payload, askType, reserved);
    }
    return true;
  });
  return cb.WithToken(m_replyToken);
}

bool CLoginDlg::OnLoginResponse(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                                const int64_t& reserved) {
  if (head.m_lresult() != 0) {
    FailChain(Utf8ToGbk(payload), askType, __LINE__, false);
    return true;
  }
  switch (askType) {
    case ASK_STOCKEX_STOCKNAME: OnCodeTableReply(payload, askType); break;
    case ASK_STOCKEX_USCQ: OnCorpActionReply(payload, askType); break;
    case ASK_ACCMNG_LOGIN: OnAccountLoginReply(payload, askType, false); break;
    case ASK_ACCMNG_SELF_STOCKID: OnAccountLoginReply(payload, askType, true); break;
    default: break;
  }
  return true;
}

void CLoginDlg::OnCodeTableReply(const std::string& payload, int64_t askType) {
  CodeTableReply table;
  std::string error;
  ReplyResult result = ParseCodeTableReply(payload, &table, &error);
  if (result != ReplyResult::Ok) {
    FailChain(result == ReplyResult::Failed ? error : kBadReply, askType, __LINE__, true);
    return;
  }
  // The bar runs from 10 to 40 over the code table's entries.
  int shown = 10;
  const size_t n = table.stocks.size();
  for (size_t i = 0; i < n; ++i) {
    int percent = StepProgress(i, n, 10, 30);
    if (percent != shown) PostProgress(shown = percent);
  }
  theClientAsk.SetStockTable(table.stocks);
  theClientAsk.SetTradableStockTable(table.tradable);
  theClientAsk.SetStockIndustries(std::move(table.industries));
  // Boards the reply did not name keep their lists.
  for (const auto& [board, codes] : table.boards) theClientAsk.SetBoardList(board, codes);

  WriteLog(LOG_INFO, "正在请求除权数据--%d--%s--%d!\n", ASK_STOCKEX_USCQ, kLoginDlgName, __LINE__);
  theClientAsk.AskStockUscq(ReplyCallback(), 0, 0);
}

void CLoginDlg::OnCorpActionReply(const std::string& payload, int64_t askType) {
  CorpActionTable table;
  std::string error;
  ReplyResult result = ParseCorpActionReply(payload, &table, &error);
  if (result != ReplyResult::Ok) {
    FailChain(result == ReplyResult::Failed ? error : kBadReply, askType, __LINE__, true);
    return;
  }
  size_t n = 0;
  for (const auto& entry : table) n += entry.second.size();
  int shown = 40;
  for (size_t i = 0; i < n; ++i) {
    int percent = StepProgress(i, n, 40, 50);
    if (percent != shown) PostProgress(shown = percent);
  }
  theClientAsk.SetCorpActionTable(table);

  WriteLog(LOG_INFO, "用户\"%s\"正在登录--%s--%d!\n", m_user.szUser, kLoginDlgName, __LINE__);
  theClientAsk.AskLogin(ReplyCallback(), m_user.szUser, m_user.szPassword);
}

void CLoginDlg::OnAccountLoginReply(const std::string& payload, int64_t askType, bool bTradeLogin) {
  QZ::QZ_VXN_ASK_ACCMNG_LOGIN_RES login;
  QZ::QZ_VXN_ASK_USATRA_LOGIN_RES tradeLogin;
  bool parsed = bTradeLogin ? ParseBoundedReply(payload, tradeLogin) : ParseBoundedReply(payload, login);
  if (!parsed) {
    FailChain(kBadReply, askType, __LINE__, true);
    return;
  }
  int errCode = bTradeLogin ? tradeLogin.m_errcode() : login.m_errcode();
  if (errCode != 0) {
    FailChain(Utf8ToGbk(bTradeLogin ? tradeLogin.m_info() : login.m_info()), askType, __LINE__, true);
    return;
  }
  if (bTradeLogin) {
    StoreTradeLoginSession(tradeLogin, m_user.szUser);
  } else {
    StoreLoginSession(login, m_user.szUser);
  }
  SaveUserFile();
  WriteLog(LOG_INFO, "用户\"%s\"登录成功--%s--%d!\n", m_user.szUser, kLoginDlgName, __LINE__);
  PostProgress(100);
  if (!bTradeLogin && login.m_isshowwarn() && !login.m_warnmsg().empty()) {
    ShowMessageBox(GetSafeHwnd(), Utf8ToGbk(login.m_warnmsg()).c_str(), 0, kConfirm, kCancel);
  }
  EndChain();
  PostMessage(WM_COMMAND, IDOK, 0);
}

void CLoginDlg::SaveUserFile() {
  // A file that cannot be written costs only the remembered name; the sign-in goes on.
  if (!WriteUserFile(GetUserFilePath(), m_user)) {
    WriteLog(LOG_WARN, "user.dat not written completely--%s--%d!\n", kLoginDlgName, __LINE__);
  }
}

void CLoginDlg::FailChain(const std::string& gbkText, int64_t askType, int line, bool bResetProgress) {
  LogReplyFailure(gbkText, askType, kLoginDlgName, line);
  if (bResetProgress) PostProgress(0);
  ShowMessageBox(GetSafeHwnd(), gbkText.c_str(), 0, kConfirm, kCancel);
  PostFocusBack();
  EndChain();
}

void CLoginDlg::OnConnectState(int nState) {
  // Counted like a reply: its box, too, needs the UI thread while the dialog ends.
  RunningHandler running(m_nRunningReplies);
  if (nState != NET_STATUS_LOST || !m_bSigningIn.load() || m_bEnded.load()) return;
  // The chain's requests stay queued for the next connection; their replies no longer count.
  ++m_nChain;
  WriteLog(LOG_ERROR, "%s--%d--%s--%d!\n", kServerUnreachable, 0, kLoginDlgName, __LINE__);
  PostProgress(0);
  ShowMessageBox(GetSafeHwnd(), kServerUnreachable, 0, kConfirm, kCancel);
  PostFocusBack();
  EndChain();
}

void CLoginDlg::PostProgress(int nPercent) { PostMessage(WM_LOGIN_PROGRESS, static_cast<WPARAM>(nPercent), 0); }

void CLoginDlg::PostFocusBack() { PostMessage(WM_LOGIN_FOCUS, 0, 0); }

bool CLoginDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (uMsg) {
    case WM_LOGIN_PROGRESS:
      SetProgress(static_cast<int>(wParam));
      return true;
    case WM_LOGIN_FOCUS:
      ::SetFocus(GetSafeHwnd());
      return true;
    default:
      return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
  }
}

BOOL CLoginDlg::PreTranslateMessage(MSG* pMsg) {
  // Messages of other windows (a message box owned by this one) pass through here on their way up
  // the owner chain; they are not the login window's keys.
  if (!pMsg->hwnd || ::GetAncestor(pMsg->hwnd, GA_ROOT) != GetSafeHwnd()) return FALSE;
  auto editHasFocus = [this](CEditUI* edit) {
    return edit && (GetPaintManager().GetFocus() == edit ||
                    (edit->GetNativeWindow() && ::GetFocus() == edit->GetNativeWindow()));
  };
  switch (pMsg->message) {
    case WM_KEYDOWN:
      if (pMsg->wParam == VK_RETURN) {
        OnLogin();
        return TRUE;
      }
      if (pMsg->wParam == VK_TAB) return CDialog::PreTranslateMessage(pMsg);
      // Keys reach only the two edits, so that no keyboard wizard opens over the login window.
      if (editHasFocus(m_pUserEdit) || editHasFocus(m_pPasswordEdit)) return CDialog::PreTranslateMessage(pMsg);
      return TRUE;
    case WM_IME_COMPOSITION:
      return editHasFocus(m_pUserEdit) ? CDialog::PreTranslateMessage(pMsg) : TRUE;
    case WM_NCLBUTTONDBLCLK:
      return TRUE;
    default:
      return CUIDialog::PreTranslateMessage(pMsg);
  }
}
