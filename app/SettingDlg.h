#pragma once
// CSettingDlg: the settings window of the main window's settings button. Four pages: basic settings
// (start with the desktop, close-button behaviour, colour convention, keyboard wizard), the K-line
// chart's hot keys, the change of password and the about page; "切换账户" restarts the program for
// another user. Every setting is written to GuideConfig.ini as soon as its control changes.
//
// Hot keys: clicking a hot-key edit makes it wait for a key (its state label asks for one); the next
// arrow or function key is written as its [Key] value and shown in the edit. Other keys leave it
// waiting; another edit, a page switch or the key itself ends the wait.
//
// The change of password is answered on the network thread: OnModifyPasswordResponse reads the
// reply, takes a new password into the kept sign-in and user.dat, and posts the outcome to the
// window, which shows it. Its callback carries the window's lifetime token, so the window may close
// while the request is out.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AccountReply.h"
#include "app/OwnPopup.h"

class CCheckBoxUI;
class CEditUI;
class CLabelUI;
class COptionUI;
class CTabLayoutUI;

class CSettingDlg : public COwnPopup {
 public:
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  // The key filter: the hot-key capture, and DuiLib's default keys (Esc closes).
  LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

  void StartHotKeyCapture(CEditUI* edit);
  void SetHotKeyLabel(CEditUI* edit, const char* text);
  void ResetHotKeyCapture();
  CEditUI* FindCapturingEdit();

  // Checks the password page and sends the change.
  void OnModifyPassword();

 protected:
  CDuiString GetSkinFile() override { return "setting.xml"; }
  LPCTSTR GetWindowClassName() const override { return "SettingDlg"; }
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

 private:
  void FindControls();
  void ShowVersion();
  void CollectHotKeyControls();
  void ShowSettings();
  void OnSelectChanged(const CDuiString& name);
  void OnChangeUser();
  void OnHotKey(UINT virtualKey);
  // Network thread, while the window lives: hands the outcome to the UI thread.
  void OnModifyPasswordResponse(AccountReplyOutcome outcome);
  void ShowReply();
  CEditUI* EditNamed(const char* name);

  // Hot-key edits in skin order with their state, "0" idle or "1" waiting for a key.
  std::vector<std::pair<CEditUI*, std::string>> m_hotKeyStates;
  std::map<std::string, CLabelUI*> m_hotKeyLabels;
  CEditUI* m_pOldPassword = nullptr;
  CEditUI* m_pNewPassword = nullptr;
  CEditUI* m_pConfirmPassword = nullptr;
  COptionUI* m_pRedRise = nullptr;
  COptionUI* m_pQuit = nullptr;
  COptionUI* m_pNoQuit = nullptr;
  CCheckBoxUI* m_pAutoLogin = nullptr;
  CCheckBoxUI* m_pAutoShowJpjl = nullptr;
  CTabLayoutUI* m_pPages = nullptr;

  CAccountReplyBox m_reply;
};
