#pragma once
// The pages that showed market data, for the Esc key: the page shown now, the one shown last, and
// the pages shown before, most recent last. The owner holds its lock around every call.
//
// Going back: Esc pops the most recent page and the owner posts it WM_NAV_BACK; the main window then
// clears the current page, and the popped page, as it shows itself again, becomes current without
// being pushed. So a second Esc leads to the page before it, in the order the user came.
#include <vector>

#include "platform/win/WinTypes.h"

class CPageStack {
 public:
  // A page is being shown. A different page than the current one pushes the current one; with no
  // current page (after a WM_NAV_BACK) the page becomes current and nothing is pushed. A null page
  // changes nothing.
  void SetActiveDialog(HWND page);
  // Removes and returns the most recent page of the stack, 0 when it is empty. The current and the
  // last page stay as they are.
  HWND PopActiveDialog();
  // The main window clears the current page when it handles WM_NAV_BACK; the first page of the run
  // sets itself.
  void SetCurrentPage(HWND page) { m_current = page; }

  HWND GetCurrentPage() const { return m_current; }
  HWND GetLastPage() const { return m_last; }
  const std::vector<HWND>& GetBackStack() const { return m_back; }

 private:
  std::vector<HWND> m_back;
  HWND m_current = nullptr;
  HWND m_last = nullptr;
};
