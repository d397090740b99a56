/*
 * Hosts a skin page in a real Win32 popup whose window procedure hands each message to the public
 * CPaintManagerUI member. The constructor registers the host class, creates the window with this
 * as its creation parameter, and then pumps messages until the manager has a root and no pending
 * update. Proc keeps that pointer in GWLP_USERDATA from WM_NCCREATE until WM_NCDESTROY, and builds
 * and attaches the page during WM_CREATE. Click drives the page with synchronous mouse messages.
 */
#include "tests/dui/SkinTestWindow.h"

#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"
#include "tests/support/Deadline.h"

namespace {
// Set only while builder.Create runs inside WM_CREATE, so Building() returns null at any other
// time.
HWND g_building = nullptr;
}  // namespace

HWND SkinTestWindow::Building() { return g_building; }

SkinTestWindow::SkinTestWindow(const std::string& xml, int width, int height, IDialogBuilderCallback* callback)
    : m_xml(xml), m_callback(callback) {
  InitUi();
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &SkinTestWindow::Proc;
  wc.lpszClassName = "KrvSkinTestHostWindow";
  // After the first instance the class already exists and RegisterClassExA fails; the result is
  // ignored and CreateWindowExA uses the existing class.
  RegisterClassExA(&wc);
  m_hwnd = CreateWindowExA(0, "KrvSkinTestHostWindow", "skin", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                           nullptr, this);
  ShowWindow(m_hwnd, SW_SHOW);
  WaitFor([this] { return manager.GetRoot() && !manager.IsUpdateNeeded(); });
}

SkinTestWindow::~SkinTestWindow() {
  if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
}

LRESULT SkinTestWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages that come before WM_NCCREATE find no pointer yet, so self is null and they go to
  // DefWindowProcA.
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<SkinTestWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
  if (message == WM_CREATE) {
    self->manager.Init(hwnd);
    g_building = hwnd;
    self->manager.AttachDialog(self->builder.Create(self->m_xml.c_str(), nullptr, self->m_callback, &self->manager));
    g_building = nullptr;
    self->manager.AddNotifier(&self->recorder);
  }
  // Cleared before the handler below runs, but self was already read, so WM_NCDESTROY still
  // reaches the manager.
  if (message == WM_NCDESTROY) SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
  LRESULT result = 0;
  if (self->manager.MessageHandler(message, wParam, lParam, result)) return result;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void SkinTestWindow::Click(POINT pt) {
  LPARAM at = MAKELPARAM(pt.x, pt.y);
  // The move comes first so the manager sees the cursor over the control before the press;
  // SendMessageA finishes each message before the next is sent.
  SendMessageA(m_hwnd, WM_MOUSEMOVE, 0, at);
  SendMessageA(m_hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(m_hwnd, WM_LBUTTONUP, 0, at);
}

void SkinTestWindow::Click(const char* name) {
  CControlUI* control = Find(name);
  if (!control) return;
  RECT rc = control->GetPos();
  // The centre of the control's position, e.g. a control at 10,10,30,30 is clicked at (20,20).
  Click(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}

bool SkinTestWindow::WaitFor(const std::function<bool()>& done) { return krvtest::PumpUntil(done); }
