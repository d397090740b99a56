/*
 * Builds CDialog windows from templates and runs them modal or modeless. Create and DoModal both
 * end in CreateFromTemplate. It makes the window hidden, sends WM_INITDIALOG (OnWndMsg routes it
 * to OnInitDialog), then centres, shows and focuses the window as the template style asks.
 * EndDialog stores the result and, by m_bModal, either ends the loop DoModal runs or hides a
 * modeless dialog.
 */
#include "platform/mfc/Dialog.h"

#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/UiThread.h"

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() = default;

BOOL CDialog::CreateFromTemplate(HWND parent) {
  DialogTemplate dlg;
  if (!FindDialogTemplate(m_nIDTemplate, &dlg)) return FALSE;
  RECT r = DialogUnitsToPixels(dlg);
  DWORD style = dlg.style;
  // A child-style template cannot be created without a parent.
  if ((style & WS_CHILD) && !parent) return FALSE;
  // Created hidden whatever the template says, so OnInitDialog and centring happen before the
  // window appears.
  if (!CreateEx(dlg.exStyle, "#32770", dlg.caption, style & ~WS_VISIBLE, r.left, r.top, r.right - r.left,
                r.bottom - r.top, parent, nullptr))
    return FALSE;
  HWND hwnd = m_hWnd;
  BOOL focusDefault = static_cast<BOOL>(SendMessage(WM_INITDIALOG, 0, 0));
  // OnInitDialog may have destroyed the window, in which case creation counts as failed.
  if (!::IsWindow(hwnd)) return FALSE;
  if (style & DS_CENTER) CenterWindow();
  if (style & WS_VISIBLE) ShowWindow(SW_SHOWNORMAL);
  // Focus is set only when OnInitDialog returned TRUE and the template asks for a visible window.
  if (focusDefault && (style & WS_VISIBLE)) ::SetFocus(hwnd);
  return TRUE;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_nIDTemplate = templateId;
  m_pParentWnd = parent;
  m_bModal = false;
  HWND owner = HwndOf(parent);
  if (!owner) owner = HwndOf(AfxGetMainWnd());
  return CreateFromTemplate(owner);
}

INT_PTR CDialog::DoModal() {
  InitUi();
  HWND owner = HwndOf(m_pParentWnd);
  if (!owner) owner = HwndOf(AfxGetMainWnd());
  // The owner that gets disabled is the top-level window, not a child passed as parent.
  if (owner) owner = ::GetAncestor(owner, GA_ROOT);
  // The owner stays disabled while the dialog runs, so input goes only to the dialog; it is given
  // back as the dialog leaves the screen, however it leaves.
  bool disabled = owner && ::IsWindowEnabled(owner);
  if (disabled) ::EnableWindow(owner, FALSE);
  m_bModal = true;
  m_nModalResult = -1;
  if (CreateFromTemplate(owner)) {
    if (disabled) ::SetModalOwner(m_hWnd, owner);
    // EndDialog called during OnInitDialog has already set the result, and the loop is skipped.
    if (m_nModalResult == -1) {
      if (!IsWindowVisible()) ShowWindow(SW_SHOWNORMAL);
      int result = RunModalLoop(m_hWnd);
      // A result set through EndDialog wins over the value the loop returns.
      if (m_nModalResult == -1) m_nModalResult = result;
    }
  } else if (disabled) {
    ::EnableWindow(owner, TRUE);  // no dialog came up: nothing is over the owner
  }
  // Also runs when creation failed after the window was made, so no half-built window is left.
  if (m_hWnd) {
    ::GiveBackModalOwner(m_hWnd);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    DestroyWindow();
  }
  m_bModal = false;
  return m_nModalResult;
}

void CDialog::EndDialog(int result) {
  // Stored before the window check, so DoModal still returns it when no window exists.
  m_nModalResult = result;
  if (!m_hWnd) return;
  if (m_bModal)
    ::EndModalLoop(m_hWnd, result);
  else
    ShowWindow(SW_HIDE);
}

BOOL CDialog::OnInitDialog() { return TRUE; }

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // lParam 0 comes from menus, accelerators and PreTranslateMessage. A control's command with
  // these ids falls through to CWnd.
  if (lParam == 0 || reinterpret_cast<HWND>(lParam) == m_hWnd) {
    if (LOWORD(wParam) == IDOK) {
      OnOK();
      return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
      OnCancel();
      return TRUE;
    }
  }
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_INITDIALOG) {
    // This value is what CreateFromTemplate reads as whether to focus the dialog.
    LRESULT r = OnInitDialog();
    if (result) *result = r;
    return TRUE;
  }
  return CWnd::OnWndMsg(message, wParam, lParam, result);
}

BOOL CDialog::PreTranslatePlainly(MSG* msg) {
  // The qualified call uses this class's key handling even when a subclass overrides
  // PreTranslateMessage.
  if (CDialog::PreTranslateMessage(msg)) return TRUE;
  if (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)) EndPreTranslateWalk();
  return FALSE;
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  // The dialog's keyboard: Esc cancels and Enter confirms, for keys typed anywhere inside it; Tab
  // moves along its stops where the dialog keeps them.
  if (msg->message != WM_KEYDOWN) return FALSE;
  if (msg->wParam == VK_TAB && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) return OnDialogTab(msg);
  if (msg->wParam != VK_ESCAPE && msg->wParam != VK_RETURN) return FALSE;
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
  SendMessage(WM_COMMAND, msg->wParam == VK_ESCAPE ? IDCANCEL : IDOK, 0);
  return TRUE;
}
