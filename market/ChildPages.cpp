/*
 * Ties each embedded page to a CWndUI host in m_children. Host attaches the page's window and
 * registers the size handler. PageOf finds a page by its host, and OnHostSize moves the window
 * over its host. DestroyAll, also run by the destructor, destroys and deletes every page.
 */
#include "market/ChildPages.h"

CWndUI* CChildPages::Host(CWnd* page, bool visible) {
  auto* host = new CWndUI;
  if (page && ::IsWindow(page->GetSafeHwnd())) host->Attach(page->GetSafeHwnd());
  host->OnSize += [this](void* param) { return OnHostSize(param); };
  if (visible) host->SetInternVisible(true);
  m_children.push_back({host, page});
  return host;
}

CWnd* CChildPages::PageOf(const CControlUI* host) const {
  for (const Child& child : m_children) {
    if (child.host == host) return child.page;
  }
  return nullptr;
}

bool CChildPages::OnHostSize(void* param) {
  auto* host = dynamic_cast<CWndUI*>(static_cast<CControlUI*>(param));
  if (!host || !host->GetHWND()) return true;
  for (const Child& child : m_children) {
    if (child.host != host) continue;
    RECT rc = host->GetPos();
    ::SetWindowPos(host->GetHWND(), nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOACTIVATE | SWP_NOZORDER);
    break;
  }
  return true;
}

void CChildPages::DestroyAll() {
  std::vector<Child> children;
  // m_children is emptied before any page is destroyed, so a size event raised meanwhile finds no
  // entry to move.
  children.swap(m_children);
  for (Child& child : children) {
    if (!child.page) continue;
    if (::IsWindow(child.page->GetSafeHwnd())) child.page->DestroyWindow();
    delete child.page;
  }
}
