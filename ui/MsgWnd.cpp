/*
 * Runs the program's modal message box. ShowMessageBox moves the call to the UI thread when
 * needed. ShowOnUiThread creates a heap CMsgWnd, fills in its texts and waits in ShowModal. The
 * window's click and key handlers close it with one of the three results, which is passed back to
 * the caller. The box picks its skin page from its type in InitWindow and deletes itself in
 * OnFinalMessage, so nothing may touch it after ShowModal returns.
 */
#include "ui/MsgWnd.h"

#include <strings.h>

#include "common/Log.h"
#include "platform/dui/UIContainer.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"

void CMsgWnd::InitWindow() {
  auto* layout = static_cast<CTabLayoutUI*>(m_PaintManager.FindControl("select_layout"));
  // Type 0 selects page 0 and any other type selects page 1; each page has its own buttons, which
  // is why texts go through FindShown.
  if (layout && layout->GetInterface("TabLayout")) layout->SelectItem(m_nBoxType != 0 ? 1 : 0);
  m_pCloseBtn = m_PaintManager.FindControl("closebtn");
}

CControlUI* CMsgWnd::FindShown(LPCTSTR pstrName) {
  auto* layout = static_cast<CTabLayoutUI*>(m_PaintManager.FindControl("select_layout"));
  if (layout && layout->GetInterface("TabLayout")) {
    CControlUI* page = layout->GetItemAt(layout->GetCurSel());
    CControlUI* found = nullptr;
    if (page) {
      page->ForEach([&](CControlUI* control) {
        if (control->GetName() == pstrName) found = control;
        // Once a control has matched, the callback answers false, so the first match on the shown
        // page is the one kept.
        return found == nullptr;
      });
    }
    if (found) return found;
  }
  // Without the tab layout, or with no match on the shown page, the whole box is searched.
  return m_PaintManager.FindControl(pstrName);
}

void CMsgWnd::SetTexts(LPCTSTR pszTitle, LPCTSTR pszText, LPCTSTR pszConfirm, LPCTSTR pszCancel) {
  struct Item {
    const char* name;
    LPCTSTR text;
  };
  const Item items[] = {{"MessageTitle", pszTitle}, {"MessageText", pszText}, {"confirm_btn", pszConfirm}, {"cancel_btn", pszCancel}};
  for (const Item& item : items) {
    if (!item.text || !*item.text) continue;
    if (CControlUI* control = FindShown(item.name)) control->SetText(item.text);
  }
}

void CMsgWnd::OnClick(TNotifyUI& msg) {
  if (!msg.pSender) return;
  if (msg.pSender == m_pCloseBtn) {
    Close(MSGBOX_CLOSE);
  } else if (strcasecmp(msg.pSender->GetName().GetString(), "confirm_btn") == 0) {
    Close(MSGBOX_CONFIRM);
  } else if (strcasecmp(msg.pSender->GetName().GetString(), "cancel_btn") == 0) {
    Close(MSGBOX_CANCEL);
  }
}

LRESULT CMsgWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // Enter sent to the box confirms it before the base class sees the key.
  if (uMsg == WM_KEYDOWN && wParam == VK_RETURN) {
    Close(MSGBOX_CONFIRM);
    return 0;
  }
  return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

LRESULT CMsgWnd::OnSysCommand(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT CMsgWnd::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

void CMsgWnd::OnFinalMessage(HWND hWnd) {
  WindowImplBase::OnFinalMessage(hWnd);
  // This is the last use of the object, so the box must have been made with new, as ShowOnUiThread
  // does.
  delete this;
}

namespace {

int ShowOnUiThread(HWND hParent, const char* pszText, int nType, const char* pszConfirm, const char* pszCancel) {
  auto* box = new CMsgWnd(nType);
  if (!box->Create(hParent, "msgwnd", WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW)) {
    // The box has deleted itself with its refused window.
    WriteLog(LOG_ERROR, "message box cannot be shown: %s\n", pszText ? pszText : "");
    return MSGBOX_CLOSE;
  }
  box->CenterWindow();
  box->SetTexts("提示", pszText, pszConfirm, pszCancel);
  // Anything but the three answers (a box destroyed with its owner) counts as closed.
  int result = static_cast<int>(box->ShowModal());
  return result == MSGBOX_CONFIRM || result == MSGBOX_CANCEL ? result : MSGBOX_CLOSE;
}

}  // namespace

int ShowMessageBox(HWND hParent, const char* pszText, int nType, const char* pszConfirm, const char* pszCancel) {
  if (IsUiThread()) return ShowOnUiThread(hParent, pszText, nType, pszConfirm, pszCancel);
  // The result stays MSGBOX_CLOSE when the UI thread could not run the box.
  int result = MSGBOX_CLOSE;
  if (!RunOnUiThread([&] { result = ShowOnUiThread(hParent, pszText, nType, pszConfirm, pszCancel); })) {
    WriteLog(LOG_ERROR, "message box cannot be shown without the UI thread: %s\n", pszText ? pszText : "");
  }
  return result;
}
