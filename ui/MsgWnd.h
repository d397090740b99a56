#pragma once
// The program's message box: a skinned pop-up (skin "msgTip.xml") titled "提示" with a text and one
// or two buttons. ShowMessageBox runs it modally and answers how it was closed.
#include "platform/dui/WindowImplBase.h"

class CMsgWnd : public WindowImplBase {
 public:
  explicit CMsgWnd(int nBoxType) : m_nBoxType(nBoxType) {}

  void InitWindow() override;
  void OnClick(TNotifyUI& msg) override;
  // Sets the title, the text and the captions of the buttons on the page shown; an empty or null
  // text keeps the skin's.
  void SetTexts(LPCTSTR pszTitle, LPCTSTR pszText, LPCTSTR pszConfirm, LPCTSTR pszCancel);

 protected:
  LPCTSTR GetWindowClassName() const override { return "MsgWnd"; }
  CDuiString GetSkinFile() override { return "msgTip.xml"; }
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void OnFinalMessage(HWND hWnd) override;

 private:
  ~CMsgWnd() override = default;  // deletes itself when its window is gone
  // The control of that name on the page of "select_layout" that is shown (each page has its own
  // "confirm_btn"), or anywhere in the box for a name outside it.
  CControlUI* FindShown(LPCTSTR pstrName);

  CControlUI* m_pCloseBtn = nullptr;
  int m_nBoxType = 0;
};

// Results of ShowMessageBox.
enum { MSGBOX_CANCEL = 0, MSGBOX_CONFIRM = 1, MSGBOX_CLOSE = 2 };

// Shows the message box over hParent (may be NULL) and waits until it is closed: nType 0 shows one
// button, any other value two. Texts are GBK; an empty or null one keeps the skin's. Answers 1 for the
// confirm button or Enter, 0 for the cancel button, 2 for the close box, Esc, or a box closed any
// other way (also when it could not be shown). Any thread: from another thread the box is shown on
// the UI thread while the caller waits.
int ShowMessageBox(HWND hParent, const char* pszText, int nType, const char* pszConfirm, const char* pszCancel);
