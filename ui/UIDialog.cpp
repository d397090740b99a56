/*
 * Hosts a skin-library page inside an MFC dialog. OnCreate builds the control tree from the
 * subclass's skin file into m_PaintManager. From then on, WindowProc and PreTranslateMessage give
 * each message to the paint manager before MFC sees it. OnNcHitTest turns the skin's caption and
 * size-box margins into frame hit codes, and OnSize keeps the rounded window region. A
 * process-wide hook, set through SetJpjlWizardHook, may take keystrokes and IME results when the
 * AutoShow setting is on.
 */
#include "ui/UIDialog.h"

#include <strings.h>

#include <cstdlib>
#include <vector>

#include "common/AppSettings.h"
#include "common/Log.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIDlgBuilder.h"
#include "platform/dui/UIMenu.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WinMessages.h"

namespace {

JpjlWizardHook g_jpjlWizardHook = nullptr;

}  // namespace

// Returns the hook being replaced so that a caller can restore it; passing null removes the hook.
JpjlWizardHook SetJpjlWizardHook(JpjlWizardHook hook) {
  JpjlWizardHook old = g_jpjlWizardHook;
  g_jpjlWizardHook = hook;
  return old;
}

JpjlWizardHook GetJpjlWizardHook() { return g_jpjlWizardHook; }

CUIDialog::CUIDialog(UINT nIDTemplate, CWnd* pParent) : CDialogEx(nIDTemplate, pParent) {}

// The paint manager and its tree go first; a window still alive then is detached and destroyed by
// CWnd without calling back into this object.
CUIDialog::~CUIDialog() = default;

CDuiString CUIDialog::GetSkinFile() { return CDuiString(); }

CDuiString CUIDialog::GetSkinType() { return CDuiString(); }

void CUIDialog::InitWindow() {}

void CUIDialog::OnWindowStateChanged(UINT) {}

void CUIDialog::Notify(TNotifyUI&) {}

CControlUI* CUIDialog::CreateControl(LPCTSTR) { return nullptr; }

LPCTSTR CUIDialog::QueryControlText(LPCTSTR, LPCTSTR) { return nullptr; }

LRESULT CUIDialog::OnMenuClick(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

bool CUIDialog::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT result = 0;
  if (uMsg == WM_MENU_CLICK) {
    BOOL handled = TRUE;
    result = OnMenuClick(uMsg, wParam, lParam, handled);
    if (pResult) *pResult = result;
    // When the override claims the click, a zero result still lets WindowProc go on to the MFC
    // handlers. By default OnMenuClick declines, and the paint manager gets the message.
    if (handled) return result != 0;
  }
  bool handled = m_PaintManager.MessageHandler(uMsg, wParam, lParam, result);
  if (pResult) *pResult = result;
  return handled;
}

LRESULT CUIDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Every message but the very first passes the hook before the dialog's own handlers, as if the
  // hook were the window procedure put in place at WM_NCCREATE.
  if (message != WM_NCCREATE) {
    LRESULT result = 0;
    if (HandleMessage(message, wParam, lParam, &result)) return result;
  }
  if (message == WM_NCACTIVATE) return wParam ? FALSE : TRUE;  // no system frame to draw
  return CDialogEx::WindowProc(message, wParam, lParam);
}

int CUIDialog::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CDialogEx::OnCreate(lpCreateStruct) == -1) return -1;
  ModifyStyle(0, WS_CLIPCHILDREN);
  m_PaintManager.Init(m_hWnd);

  CDuiString skin = GetSkinFile();
  CDuiString type = GetSkinType();
  CDialogBuilder builder;
  // With a type, the skin file is the decimal id of a resource of that type.
  CControlUI* root = builder.Create(skin, type.IsEmpty() ? nullptr : type.GetString(), this, &m_PaintManager);
  if (!root) {
    CString text = "加载资源文件失败：";
    text += skin;
    WriteLog(LOG_ERROR, "%s\n", text.GetString());
    ::MessageBoxA(nullptr, text, "Duilib", MB_ICONERROR);
    // The page cannot exist without its skin; the program ends here, in the middle of a window
    // message, so without running the destructors of objects that may be half-used.
    std::_Exit(1);
  }
  m_PaintManager.AttachDialog(root);
  // Notifications reach Notify only from here on. InitWindow runs last, with the tree attached and
  // the window sized.
  m_PaintManager.AddNotifier(this);
  // The skin's <Window size> sizes the window, as the skin library does when it reads it.
  SIZE size = m_PaintManager.GetInitSize();
  if (size.cx > 0 && size.cy > 0)
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InitWindow();
  return 0;
}

void CUIDialog::OnSize(UINT nType, int cx, int cy) {
  // A restore counts only when it follows a maximize: maximizing and then restoring calls
  // OnWindowStateChanged twice, while resizing a normal window never calls it.
  if (nType == SIZE_MAXIMIZED || nType == SIZE_MINIMIZED || (nType == SIZE_RESTORED && m_nLastSizeType == SIZE_MAXIMIZED))
    OnWindowStateChanged(nType);
  m_nLastSizeType = static_cast<int>(nType);
  SIZE corner = m_PaintManager.GetRoundCorner();
  // A minimized window gets no region, and a zero round corner clears any region set earlier.
  if ((corner.cx != 0 || corner.cy != 0) && !IsIconic()) {
    RECT rc{};
    GetWindowRect(&rc);
    HRGN region = ::CreateRoundRectRgn(0, 0, rc.right - rc.left + 1, rc.bottom - rc.top + 1, corner.cx, corner.cy);
    SetWindowRgn(region, TRUE);
    ::DeleteObject(region);
  } else {
    SetWindowRgn(nullptr, TRUE);
  }
  CDialogEx::OnSize(nType, cx, cy);
}

BOOL CUIDialog::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CUIDialog::IsInStaticControl(CControlUI* pControl) {
  if (!pControl) return FALSE;
  // Clicks on these classes, compared ignoring case, stay with the control instead of dragging the
  // window.
  static const char* const kClasses[] = {"ButtonUI", "ProgressUI", "TextUI", "EditUI", "ComboUI"};
  for (const char* name : kClasses)
    if (strcasecmp(pControl->GetClass(), name) == 0) return TRUE;
  return FALSE;
}

LRESULT CUIDialog::HitTestBorder(HWND hWnd, int x, int y) {
  RECT rc{};
  ::GetWindowRect(hWnd, &rc);
  const RECT& box = m_PaintManager.GetSizeBox();
  const RECT& caption = m_PaintManager.GetCaptionRect();

  bool inCaption = false;
  // The caption's left and right margins are measured from the window's sides, and its top and
  // bottom from the window's top edge.
  if (x >= rc.left + caption.left && x < rc.right - caption.right && y >= rc.top + caption.top && y < rc.top + caption.bottom) {
    POINT pt{x, y};
    ::ScreenToClient(hWnd, &pt);
    inCaption = !IsInStaticControl(m_PaintManager.FindControl(pt));
  }
  // A maximized window can only be dragged by its caption, never resized.
  if (::IsZoomed(hWnd)) return inCaption ? HTCAPTION : 0;

  enum { kLow, kMiddle, kHigh };
  // Each edge band reaches 4 pixels outside the window and the size-box margin inside it.
  int row = (y >= rc.top - 4 && y < rc.top + box.top) ? kLow : (y >= rc.bottom - box.bottom && y < rc.bottom + 4) ? kHigh : kMiddle;
  int col = (x >= rc.left - 4 && x < rc.left + box.left) ? kLow : (x >= rc.right - box.right && x < rc.right + 4) ? kHigh : kMiddle;
  if (row != kMiddle || col != kMiddle) inCaption = false;
  // Example: with a window of 100,100,500,400, a size box of 4 and a caption bottom of 30, point
  // 300,110 over a label lies in the middle row and column and gives HTCAPTION. Point 102,102 lies
  // in the top and left bands and gives HTTOPLEFT.
  if (col == kMiddle && inCaption) row = kLow;

  static const LRESULT kCodes[3][3] = {
      {HTTOPLEFT, HTTOP, HTTOPRIGHT},
      {HTLEFT, 0, HTRIGHT},
      {HTBOTTOMLEFT, HTBOTTOM, HTBOTTOMRIGHT},
  };
  if (row == kLow && col == kMiddle) return inCaption ? HTCAPTION : HTTOP;
  // The centre cell is 0, which OnNcHitTest hands on to the default hit test.
  return kCodes[row][col];
}

LRESULT CUIDialog::OnNcHitTest(CPoint point) {
  LRESULT hit = HitTestBorder(m_hWnd, point.x, point.y);
  return hit != 0 ? hit : CDialogEx::OnNcHitTest(point);
}

bool CUIDialog::OpenWizard(UINT nVirtKey, const CString* pImeText) {
  // All three must hold: a hook is set, AutoShow is on, and the hook takes the input.
  return g_jpjlWizardHook && g_AppSettings.AutoShow != 0 && g_jpjlWizardHook(this, nVirtKey, pImeText);
}

BOOL CUIDialog::PreTranslateMessage(MSG* pMsg) {
  // Enter never reaches the dialog, and Esc is never offered to the wizard.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) return TRUE;
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam != VK_ESCAPE && OpenWizard(static_cast<UINT>(pMsg->wParam), nullptr))
    return TRUE;
  if (pMsg->message == WM_IME_COMPOSITION && (pMsg->lParam & GCS_RESULTSTR) && g_AppSettings.AutoShow != 0) {
    HIMC context = ::ImmGetContext(pMsg->hwnd);
    LONG length = ::ImmGetCompositionStringA(context, GCS_RESULTSTR, nullptr, 0);
    // The IME returns a byte count without a terminator, so the zeroed buffer gets one spare byte:
    // two double-byte characters give 4 bytes and a 5-byte buffer.
    std::vector<char> text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    if (length > 0) ::ImmGetCompositionStringA(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(length));
    ::ImmReleaseContext(pMsg->hwnd, context);
    CString result(text.data());
    if (OpenWizard(0, &result)) return TRUE;
  }
  LRESULT result = 0;
  // The paint manager may take the message before MFC's dialog handling runs.
  if (m_PaintManager.PreMessageHandler(pMsg->message, pMsg->wParam, pMsg->lParam, result)) return TRUE;
  return CDialogEx::PreTranslateMessage(pMsg);
}

BOOL CUIDialog::OnDialogTab(MSG* msg) {
  // Tab is handled here only when it comes from a window the paint manager hosts; otherwise the
  // answer is FALSE.
  return CPaintManagerUI::IsTabKey(msg->message, msg->wParam) && m_PaintManager.TabFromHostedWindow(msg->hwnd);
}

void CUIDialog::OnDestroy() {
  // The listener is removed before the base class destroys the window, while m_hWnd still names
  // it.
  theClientAsk.RemoveListener(m_hWnd);
  CDialogEx::OnDestroy();
}
