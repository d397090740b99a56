/*
 * The settings window looks up its controls in the skin when it starts and shows the stored
 * settings without writing them back. After that, each control change is written through
 * g_AppSettings. Hot-key capture keeps a state per edit in m_hotKeyStates: a clickex on an edit
 * marks it waiting, MessageHandler routes other key-downs to OnHotKey, and a finished key, a page
 * switch or another click resets every edit to idle. The password reply runs on the network
 * thread, and its outcome reaches the UI thread through m_reply and a posted WM_ACCOUNT_REPLY.
 */
#include "app/SettingDlg.h"

#include <cstdio>
#include <strings.h>

#include "app/AccountInput.h"
#include "app/HotKeyEdits.h"
#include "common/AppDirectory.h"
#include "common/AppSettings.h"
#include "common/Log.h"
#include "net/ClientAsk.h"
#include "net/LoginSession.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIEdit.h"
#include "platform/dui/UILabel.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/Browser.h"
#include "platform/sys/FileVersion.h"

namespace {

constexpr const char* kSettingDlgName = "CSettingDlg";
constexpr const char* kIdleState = "0";
constexpr const char* kWaitingState = "1";
constexpr const char* kIdleLabel = "正常";
constexpr const char* kWaitingLabel = "直接按键进行设置";

// The page options, in the order of the pages of "setting_tab_switch".
constexpr const char* kPageOptions[] = {"basicset", "hotkey", "modifypwd", "about"};

HWND MainWindow() {
  CWnd* main = AfxGetMainWnd();
  return main ? main->GetSafeHwnd() : nullptr;
}

}  // namespace

// --- start ----------------------------------------------------------------------------------------

void CSettingDlg::InitWindow() {
  // Order matters: ShowSettings reads the controls FindControls stores, and a clickex can only
  // match edits that CollectHotKeyControls has already gathered.
  FindControls();
  ShowVersion();
  CollectHotKeyControls();
  ShowSettings();
}

void CSettingDlg::FindControls() {
  m_pOldPassword = EditNamed("oldpasswordedit");
  m_pNewPassword = EditNamed("newpasswordedit");
  m_pConfirmPassword = EditNamed("surepaswordedit");
  m_pRedRise = dynamic_cast<COptionUI*>(m_PaintManager.FindControl("RedRise"));
  m_pQuit = dynamic_cast<COptionUI*>(m_PaintManager.FindControl("quit"));
  m_pNoQuit = dynamic_cast<COptionUI*>(m_PaintManager.FindControl("noquit"));
  m_pAutoLogin = dynamic_cast<CCheckBoxUI*>(m_PaintManager.FindControl("autologin"));
  m_pAutoShowJpjl = dynamic_cast<CCheckBoxUI*>(m_PaintManager.FindControl("autoshowjpjl"));
  m_pPages = dynamic_cast<CTabLayoutUI*>(m_PaintManager.FindControl("setting_tab_switch"));
}

CEditUI* CSettingDlg::EditNamed(const char* name) { return dynamic_cast<CEditUI*>(m_PaintManager.FindControl(name)); }

void CSettingDlg::ShowVersion() {
  CControlUI* label = m_PaintManager.FindControl("versionlabel");
  if (!label) return;
  const CString version = GetFileVersionString(GetModulePath());
  char text[128];
  // snprintf cuts a long version string at 127 characters instead of running past the buffer.
  std::snprintf(text, sizeof(text), "%s(%s)", "Korvane", version.GetString());
  label->SetText(text);
}

void CSettingDlg::CollectHotKeyControls() {
  if (auto* edits = dynamic_cast<CContainerUI*>(m_PaintManager.FindControl("edit_set"))) {
    for (int i = 0; i < edits->GetCount(); ++i) {
      auto* edit = dynamic_cast<CEditUI*>(edits->GetItemAt(i));
      // Besides the cast, the class name must be exactly "EditUI", so a control whose GetClass
      // reports another name is skipped.
      if (!edit || std::string(edit->GetClass()) != "EditUI") continue;
      m_hotKeyStates.emplace_back(edit, kIdleState);
      edit->SetText(GetHotKeyTextByEdit(edit).c_str());
      edit->SetAttribute("textcolor", "#ffffffff");
      // It cannot be typed into; it still reports clicks.
      edit->SetEnabled(false);
    }
  }
  if (auto* labels = dynamic_cast<CContainerUI*>(m_PaintManager.FindControl("lable_set"))) {
    for (int i = 0; i < labels->GetCount(); ++i) {
      auto* label = dynamic_cast<CLabelUI*>(labels->GetItemAt(i));
      // Labels are keyed by control name, and SetHotKeyLabel looks one up by an edit's user data,
      // so each edit's user data must equal its label's name.
      if (label && std::string(label->GetClass()) == "LabelUI") m_hotKeyLabels[label->GetName().GetString()] = label;
    }
  }
}

// The skin's own selection stands where a value does not change it; nothing is written back.
void CSettingDlg::ShowSettings() {
  if (m_pAutoLogin) m_pAutoLogin->SetCheck(g_AppSettings.Auto.load() != 0, false);
  if (m_pAutoShowJpjl) m_pAutoShowJpjl->SetCheck(g_AppSettings.AutoShow.load() != 0, false);
  // A nonzero Exit selects the quit option and zero the no-quit option; only the chosen one is
  // touched.
  COptionUI* exitOption = g_AppSettings.Exit.load() != 0 ? m_pQuit : m_pNoQuit;
  if (exitOption) exitOption->Selected(true, false);
  if (m_pRedRise && g_AppSettings.Color.load() != 0) m_pRedRise->Selected(true, false);
}

// --- notifications ----------------------------------------------------------------------------------

void CSettingDlg::Notify(TNotifyUI& msg) {
  const CDuiString& type = msg.sType;
  // A message without a sender gets an empty name, so none of the named branches below match it.
  const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
  if (type == "click") {
    if (name == "closebtn") {
      Close(0);
    } else if (name == "change_user") {
      OnChangeUser();
    } else if (name == "modifypwdok") {
      OnModifyPassword();
    }
  } else if (type == "selectchanged") {
    OnSelectChanged(name);
  } else if (type == "clickex") {
    auto* edit = dynamic_cast<CEditUI*>(msg.pSender);
    // Only a clickex from a collected hot-key edit starts a capture; the reset first returns every
    // edit and label to idle, so at most one edit waits.
    for (auto& [hotKeyEdit, state] : m_hotKeyStates) {
      if (hotKeyEdit != edit) continue;
      ResetHotKeyCapture();
      SetHotKeyLabel(edit, kWaitingLabel);
      StartHotKeyCapture(edit);
      break;
    }
  } else if (type == "audioselectchanged") {
    if (name == "quit" || name == "noquit") {
      // The mode is read back from m_pQuit after the change, so a notification from either option
      // stores the current choice: 1 for quit, 0 otherwise.
      g_AppSettings.SetExitMode(m_pQuit && m_pQuit->IsSelected() ? 1 : 0);
    } else if (name == "GreenRise" || name == "RedRise") {
      g_AppSettings.SetColorScheme(m_pRedRise && m_pRedRise->IsSelected() ? 1 : 0);
      // Posted rather than sent, so the main window repaints in the new colours after this handler
      // returns.
      if (HWND main = MainWindow()) ::PostMessageA(main, WM_REDRAW_ALL, 0, 0);
    }
  } else if (type == "checkclick") {
    auto* box = dynamic_cast<CCheckBoxUI*>(msg.pSender);
    if (box && name.CompareNoCase("autologin") == 0) {
      g_AppSettings.SetAutoStart(box->GetCheck() ? 1 : 0);
    } else if (box && name.CompareNoCase("autoshowjpjl") == 0) {
      g_AppSettings.SetJpjlAutoShow(box->GetCheck() ? 1 : 0);
    }
  } else if (type == "windowinit") {
    ::SetCapture(m_hWnd);
  }
  // Every notification, handled above or not, still goes to the base class.
  WindowImplBase::Notify(msg);
}

void CSettingDlg::OnSelectChanged(const CDuiString& name) {
  for (int page = 0; page < static_cast<int>(std::size(kPageOptions)); ++page) {
    if (name.CompareNoCase(kPageOptions[page]) != 0) continue;
    auto* option = dynamic_cast<COptionUI*>(m_PaintManager.FindControl(kPageOptions[page]));
    // The option that lost the selection reports as well; only the one now selected switches.
    if (m_pPages && option && option->IsSelected()) m_pPages->SelectItem(page);
    break;
  }
  // Any page option's notification also cancels a pending hot-key capture.
  ResetHotKeyCapture();
}

void CSettingDlg::OnChangeUser() {
  Close(0);
  // The post is asynchronous, so StartProgram runs before the main window handles its SC_CLOSE.
  if (HWND main = MainWindow()) ::PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
  // The new process opens its login window while this one ends.
  StartProgram(GetModulePath());
}

// --- hot keys ---------------------------------------------------------------------------------------

void CSettingDlg::StartHotKeyCapture(CEditUI* edit) {
  for (auto& [hotKeyEdit, state] : m_hotKeyStates) {
    // Every entry holding this edit is marked; callers reset the others first.
    if (hotKeyEdit == edit) state = kWaitingState;
  }
}

void CSettingDlg::SetHotKeyLabel(CEditUI* edit, const char* text) {
  if (!edit) return;
  // The label is found through the edit's user data; an edit without a matching label changes
  // nothing.
  auto it = m_hotKeyLabels.find(edit->GetUserData().GetString());
  if (it != m_hotKeyLabels.end()) it->second->SetText(text);
}

void CSettingDlg::ResetHotKeyCapture() {
  for (auto& [name, label] : m_hotKeyLabels) label->SetText(kIdleLabel);
  for (auto& [edit, state] : m_hotKeyStates) state = kIdleState;
}

CEditUI* CSettingDlg::FindCapturingEdit() {
  for (auto& [edit, state] : m_hotKeyStates) {
    if (state == kWaitingState) return edit;
  }
  return nullptr;
}

LRESULT CSettingDlg::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
  // Only key-downs are examined; everything else returns 0 without touching bHandled.
  if (uMsg != WM_KEYDOWN && uMsg != WM_SYSKEYDOWN) return 0;
  // Return, Escape and Space keep their base-class meanings and can never be captured as hot keys.
  if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_SPACE) {
    return WindowImplBase::MessageHandler(uMsg, wParam, lParam, bHandled);
  }
  OnHotKey(static_cast<UINT>(wParam));
  return 0;
}

void CSettingDlg::OnHotKey(UINT virtualKey) {
  std::string keyName;
  if (!GetHotKeyName(virtualKey, keyName)) return;  // not a hot key: the capture keeps waiting
  CEditUI* edit = FindCapturingEdit();
  // A recognised hot key with no edit waiting is dropped.
  if (!edit) return;
  edit->SetText(keyName.c_str());
  // The key is shown, stored for the edit, and then every edit goes back to idle, which ends this
  // capture.
  SetHotKeyByEdit(edit, virtualKey);
  ResetHotKeyCapture();
}

// --- change of password -----------------------------------------------------------------------------

void CSettingDlg::OnModifyPassword() {
  // Nothing is sent when any of the three password edits is missing from the skin.
  if (!m_pOldPassword || !m_pNewPassword || !m_pConfirmPassword) return;
  const CString oldPassword = m_pOldPassword->GetText().GetString();
  const CString newPassword = m_pNewPassword->GetText().GetString();
  const CString confirm = m_pConfirmPassword->GetText().GetString();
  // CheckNewPasswordInput returns a message for unusable input and null when the request may go
  // out.
  if (const char* problem = CheckNewPasswordInput(oldPassword, newPassword, confirm)) {
    Tell(problem);
    return;
  }
  // The kept sign-in takes the new password even when the window has closed before the answer.
  const std::string typed = newPassword.GetString();
  // The callback holds the lifetime state, and the window is touched only between a successful
  // Enter and Leave, so a closed window is never reached.
  std::shared_ptr<CLifetimeState> life = m_token.State();
  NetMsgCallback cb([this, life, typed](const Min_Net_MsgBody& head, const std::string& payload,
                                        const int64_t& askType, const int64_t&) {
    AccountReplyOutcome outcome = ReadModifyPasswordReply(head, payload, askType, kSettingDlgName, __LINE__);
    if (outcome.kind == AccountReplyOutcome::Succeeded) RememberChangedPassword(typed);
    if (outcome.kind == AccountReplyOutcome::Ignored || !life->Enter()) return true;
    OnModifyPasswordResponse(std::move(outcome));
    life->Leave();
    return true;
  });
  theClientAsk.AskModifyPassword(cb, g_LoginSession.m_nUserID, oldPassword.GetString(), typed);
}

void CSettingDlg::OnModifyPasswordResponse(AccountReplyOutcome outcome) {
  // The outcome is stored before the post, so Take in ShowReply finds it; when there is no window
  // handle, nothing is posted and it is never shown.
  m_reply.Put(std::move(outcome));
  if (m_hWnd) ::PostMessageA(m_hWnd, WM_ACCOUNT_REPLY, 0, 0);
}

LRESULT CSettingDlg::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  if (uMsg != WM_ACCOUNT_REPLY) return WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
  bHandled = TRUE;
  ShowReply();
  return 0;
}

void CSettingDlg::ShowReply() {
  const AccountReplyOutcome outcome = m_reply.Take();
  if (outcome.kind == AccountReplyOutcome::Succeeded) {
    Tell("修改成功！");
  } else if (outcome.kind == AccountReplyOutcome::Refused) {
    Tell(outcome.text.c_str());
  }
}
