#include <gtest/gtest.h>

#include "net/PageStack.h"

namespace {

HWND Page(uintptr_t n) { return reinterpret_cast<HWND>(n); }

}  // namespace

TEST(PageStackTest, ShowingPagesPushesThePreviousOnes) {
  CPageStack stack;
  stack.SetCurrentPage(Page(1));
  stack.SetActiveDialog(Page(2));
  stack.SetActiveDialog(Page(2));  // the same page again changes nothing
  stack.SetActiveDialog(nullptr);  // nor does a null page
  EXPECT_EQ(Page(2), stack.GetCurrentPage());
  EXPECT_EQ(Page(2), stack.GetLastPage());
  EXPECT_EQ(std::vector<HWND>{Page(1)}, stack.GetBackStack());
}

TEST(PageStackTest, EscapeGoesBackInTheOrderTheUserCame) {
  // A -> B -> C, then Esc twice: B, then A.
  CPageStack stack;
  stack.SetCurrentPage(Page(1));
  stack.SetActiveDialog(Page(2));
  stack.SetActiveDialog(Page(3));

  ASSERT_EQ(Page(2), stack.PopActiveDialog());
  stack.SetCurrentPage(nullptr);   // the main window handles WM_NAV_BACK
  stack.SetActiveDialog(Page(2));  // B shows itself again
  EXPECT_EQ(Page(2), stack.GetCurrentPage());
  EXPECT_EQ(std::vector<HWND>{Page(1)}, stack.GetBackStack());

  // From B the user opens D and comes back: D's Esc leads to B, then to A.
  stack.SetActiveDialog(Page(4));
  ASSERT_EQ(Page(2), stack.PopActiveDialog());
  stack.SetCurrentPage(nullptr);
  stack.SetActiveDialog(Page(2));
  ASSERT_EQ(Page(1), stack.PopActiveDialog());
  stack.SetCurrentPage(nullptr);
  stack.SetActiveDialog(Page(1));
  EXPECT_EQ(nullptr, stack.PopActiveDialog());  // empty: nothing to post
  EXPECT_EQ(Page(1), stack.GetCurrentPage());
}
