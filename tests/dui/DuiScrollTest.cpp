// Scrolling containers: when the bars show, how the children move with the position, the wheel,
// the thumb and the rail, and "scrollend" on reaching the end.
#include <gtest/gtest.h>

#include "platform/dui/UIScrollBar.h"
#include "platform/win/WinMessages.h"
#include "tests/dui/DuiTestSupport.h"

namespace {

// Ten rows of 30 pixels in a 100-pixel column: 200 pixels past the view.
const char kColumn[] = R"(<VerticalLayout name="col" vscrollbar="true" scrollstepsize="10">
  <Control name="r0" height="30"/><Control name="r1" height="30"/><Control name="r2" height="30"/>
  <Control name="r3" height="30"/><Control name="r4" height="30"/><Control name="r5" height="30"/>
  <Control name="r6" height="30"/><Control name="r7" height="30"/><Control name="r8" height="30"/>
  <Control name="r9" height="30"/></VerticalLayout>)";

// Gets the container named "col" from the page.
CContainerUI* Column(SkinPage& page) { return static_cast<CContainerUI*>(page.Find("col")); }

// Positive notches scroll up, negative ones down. The message goes straight to the page's manager.
// The layout is then redone at 100 by 100 so that control positions show the new scroll position.
void Wheel(SkinPage& page, POINT pt, int notches) {
  LRESULT result = 0;
  page.manager.MessageHandler(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(notches * WHEEL_DELTA))),
                              MAKELPARAM(pt.x, pt.y), result);
  page.manager.SetLayoutRect(RECT{0, 0, 100, 100});
}

// Counts every "scrollend" the page's recorder has logged.
int ScrollEnds(const SkinPage& page) {
  int count = 0;
  for (const NotifyRecord& r : page.recorder.log) count += r.type == "scrollend";
  return count;
}

TEST(ScrollTest, TallContentShowsTheBarAndScrollsTheRows) {
  SkinPage page(kColumn, 100, 100);
  ASSERT_TRUE(page.built);
  EXPECT_TRUE(page.builder.GetErrors().empty());
  CContainerUI* col = Column(page);
  CScrollBarUI* bar = col->GetVerticalScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsVisible());
  // 300 pixels of rows in a 100-pixel view leave a range of 200.
  EXPECT_EQ(col->GetScrollRange().cy, 200);
  EXPECT_EQ(RectText(bar->GetPos()), "88,0,100,100");
  EXPECT_EQ(RectText(page.Pos("r0")), "0,0,88,30") << "rows give the bar its room";
  EXPECT_EQ(RectText(page.Pos("r9")), "0,270,88,300");

  col->SetScrollPos(SIZE{0, 45});
  // Scrolled by 45: r0 moves from 0 to -45, and r2 moves from 60 to 15.
  EXPECT_EQ(RectText(page.Pos("r0")), "0,-45,88,-15");
  EXPECT_EQ(RectText(page.Pos("r2")), "0,15,88,45");
  // Positions outside 0 to 200 are clamped: 5000 becomes 200 and -7 becomes 0.
  col->SetScrollPos(SIZE{0, 5000});
  EXPECT_EQ(col->GetScrollPos().cy, 200) << "the position stops at the range";
  col->SetScrollPos(SIZE{0, -7});
  EXPECT_EQ(col->GetScrollPos().cy, 0);
}

TEST(ScrollTest, ContentThatFitsShowsNoBar) {
  SkinPage page(R"(<VerticalLayout name="col" vscrollbar="true"><Control name="a" height="30"/><Control name="b"/></VerticalLayout>)", 100, 100);
  CContainerUI* col = Column(page);
  EXPECT_FALSE(col->GetVerticalScrollBar()->IsVisible());
  EXPECT_EQ(col->GetScrollRange().cy, 0);
  EXPECT_EQ(RectText(page.Pos("b")), "0,30,100,100") << "a stretching row still takes the rest";
  // Content that grows past the view brings the bar; shrinking it back hides it again.
  page.Find("a")->SetFixedHeight(300);
  page.manager.SetLayoutRect(RECT{0, 0, 100, 100});
  EXPECT_TRUE(col->GetVerticalScrollBar()->IsVisible());
  // A 300-pixel row gives content of 300 and a range of 200.
  EXPECT_EQ(col->GetScrollRange().cy, 200);
  col->EndDown();
  page.Find("a")->SetFixedHeight(150);
  page.manager.SetLayoutRect(RECT{0, 0, 100, 100});
  EXPECT_EQ(col->GetScrollRange().cy, 50);
  // The position was 200 after EndDown. A 150-pixel row leaves a range of 50, so the position is
  // clamped to 50.
  EXPECT_EQ(col->GetScrollPos().cy, 50) << "a shrunk range pulls the position in";
}

TEST(ScrollTest, WheelMovesThreeStepsPerNotchAndPassesOnWhenNothingScrolls) {
  SkinPage page(R"(<VerticalLayout name="outer" vscrollbar="true"><VerticalLayout name="col" height="100" vscrollbar="true" scrollstepsize="10">
      <Control height="300"/></VerticalLayout><Control name="filler" height="400"/></VerticalLayout>)",
                100, 100);
  auto* outer = static_cast<CContainerUI*>(page.Find("outer"));
  CContainerUI* col = Column(page);
  // One notch down moves 3 steps of 10, so the position goes from 0 to 30. The inner column takes
  // all of it.
  Wheel(page, POINT{10, 10}, -1);
  EXPECT_EQ(col->GetScrollPos().cy, 30);
  EXPECT_EQ(outer->GetScrollPos().cy, 0) << "the inner column took the wheel";
  Wheel(page, POINT{10, 10}, 2);
  // Two notches up would go below zero, so the position stops at 0.
  EXPECT_EQ(col->GetScrollPos().cy, 0);
  // Once the inner column is scrolled out of sight, the wheel over the filler scrolls the outer one.
  Wheel(page, POINT{10, 10}, -4);
  EXPECT_EQ(col->GetScrollPos().cy, 120);
  // The outer content is 100 plus 400, so its range is 400. At 150 the inner column lies above the
  // view, and y 80 falls on the filler.
  outer->SetScrollPos(SIZE{0, 150});
  page.manager.SetLayoutRect(RECT{0, 0, 100, 100});
  Wheel(page, POINT{10, 80}, -1);
  // 150 to 210 is three steps of 20 for the outer column, which sets no step size.
  EXPECT_EQ(outer->GetScrollPos().cy, 210);
}

TEST(ScrollTest, ThumbDragAndRailClicks) {
  SkinPage page(kColumn, 100, 100);
  CContainerUI* col = Column(page);
  CScrollBarUI* bar = col->GetVerticalScrollBar();
  RECT thumb = bar->GetThumbRect();
  // Buttons of 12 at each end leave a 76-pixel track; the thumb shows 100 of 300 pixels.
  EXPECT_EQ(RectText(thumb), "88,12,100,37");
  LRESULT result = 0;
  POINT grab = {94, 20};
  page.manager.MessageHandler(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y), result);
  page.manager.MessageHandler(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x, grab.y + 17), result);
  // 17/51 of the 200 range is about 66.7, which comes out as 66.
  EXPECT_EQ(col->GetScrollPos().cy, 66) << "17 of 51 pixels of travel is a third of the range";
  page.manager.MessageHandler(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x, grab.y + 500), result);
  EXPECT_EQ(col->GetScrollPos().cy, 200);
  page.manager.MessageHandler(WM_LBUTTONUP, 0, MAKELPARAM(grab.x, grab.y + 500), result);
  page.manager.MessageHandler(WM_MOUSEMOVE, 0, MAKELPARAM(grab.x, 30), result);
  EXPECT_EQ(col->GetScrollPos().cy, 200) << "the drag ended with the button";

  // With the position at 200, the thumb sits at 63 to 88, so y 20 hits the rail above it: 200 less
  // 80 gives 120.
  page.Click(POINT{94, 20});  // the rail above the thumb: a page up (view 100 less a line of 20)
  EXPECT_EQ(col->GetScrollPos().cy, 120);
  page.Click(POINT{94, 5});  // the up button: a line
  EXPECT_EQ(col->GetScrollPos().cy, 100);
}

TEST(ScrollTest, ReachingTheEndNotifiesOnceUntilThePositionLeavesIt) {
  SkinPage page(kColumn, 100, 100);
  CContainerUI* col = Column(page);
  // 10 short of the 200 range, so the column is not yet at the end.
  col->SetScrollPos(SIZE{0, 190});
  EXPECT_EQ(ScrollEnds(page), 0);
  col->LineDown();
  // One LineDown reaches 200 and sends exactly one scrollend, with col as the sender.
  ASSERT_EQ(ScrollEnds(page), 1);
  EXPECT_EQ(page.recorder.log.back().sender, "col");
  col->LineDown();
  col->EndDown();
  Wheel(page, POINT{10, 10}, -1);
  EXPECT_EQ(ScrollEnds(page), 1) << "staying at the end is not news";
  col->LineUp();
  col->PageDown();
  // LineUp leaves the end, so the PageDown that reaches it again counts as a second scrollend.
  EXPECT_EQ(ScrollEnds(page), 2);
}

TEST(ScrollTest, ChildrenScrolledOutOfViewAreNotHit) {
  SkinPage page(R"(<VerticalLayout><Control name="top" height="20"/><VerticalLayout name="col" height="60" vscrollbar="true">
      <Button name="b0" height="40"/><Button name="b1" height="40"/></VerticalLayout><Control/></VerticalLayout>)",
                100, 100);
  // The column sits at 20 to 80 and holds 80 pixels of buttons, a range of 20. Scrolled by 20, b0
  // spans 0 to 40, with the bar taking the last 12 pixels of the width.
  Column(page)->SetScrollPos(SIZE{0, 20});
  EXPECT_EQ(RectText(page.Pos("b0")), "0,0,88,40");
  // At y 10, b0's rectangle is outside the column's own area, so the hit goes to top.
  EXPECT_EQ(page.manager.FindControl(POINT{10, 10}), page.Find("top")) << "b0's hidden part lies under the column's top";
  EXPECT_EQ(page.manager.FindControl(POINT{10, 30}), page.Find("b0"));
}

}  // namespace
