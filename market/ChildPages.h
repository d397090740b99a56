#pragma once
// The child pages a page embeds through CWndUI host controls: each host follows its control's
// rectangle, and the embedding page destroys and deletes its children with itself. Shared by the
// market hosts, the list pages (their rank list) and the self-selected page.
#include <vector>

#include "platform/dui/UIWnd.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/WinUser.h"

// Esc (the application's back key) and Enter, which no page lets close it.
inline bool IsPageKey(const MSG* msg) {
  return msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN);
}

class CChildPages {
 public:
  CChildPages() = default;
  ~CChildPages() { DestroyAll(); }
  CChildPages(const CChildPages&) = delete;
  CChildPages& operator=(const CChildPages&) = delete;

  // A host control for the page (whose window may not exist: then the control has nothing to move).
  // The page becomes this object's to destroy. visible: shown at once (SetInternVisible).
  CWndUI* Host(CWnd* page, bool visible = true);
  // The page of a host control; null when the control is not one of ours.
  CWnd* PageOf(const CControlUI* host) const;
  // Destroys every child window and deletes its object.
  void DestroyAll();

 private:
  bool OnHostSize(void* param);

  struct Child {
    CWndUI* host;
    CWnd* page;
  };
  std::vector<Child> m_children;
};
