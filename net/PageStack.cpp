/*
 * Pushes the current page when a different one is shown, and pops the latest pushed page for Esc
 * without touching current.
 */
#include "net/PageStack.h"

void CPageStack::SetActiveDialog(HWND page) {
  if (page == nullptr || page == m_current) return;
  if (m_current != nullptr) m_back.push_back(m_current);
  m_current = page;
  m_last = page;
}

HWND CPageStack::PopActiveDialog() {
  if (m_back.empty()) return nullptr;
  HWND page = m_back.back();
  m_back.pop_back();
  return page;
}
