// Layout rectangles of small pages: fixed and stretching children, inset, padding, childpadding,
// min and max sizes, float positions, hidden children and tab pages.
#include <gtest/gtest.h>

#include "tests/dui/DuiTestSupport.h"

namespace {

// One page to lay out: its skin text, the size it is laid out at, and for each named control the
// rectangle it must get, written as left,top,right,bottom.
struct LayoutCase {
  const char* title;
  const char* xml;
  int width, height;
  std::vector<std::pair<const char*, const char*>> expected;  // name -> "l,t,r,b"
};

// Each case below becomes one run of PlacesChildren, which reaches it through GetParam.
class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Builds the page at the case's size and requires a build with no errors. It then compares each
// named control's position, as text, with the expected rectangle; a mismatch is reported with the
// case title and the control's name.
TEST_P(LayoutTest, PlacesChildren) {
  const LayoutCase& c = GetParam();
  SkinPage page(c.xml, c.width, c.height);
  ASSERT_TRUE(page.built) << c.title;
  EXPECT_TRUE(page.builder.GetErrors().empty()) << page.builder.GetErrors().front();
  for (const auto& [name, rect] : c.expected) EXPECT_EQ(RectText(page.Pos(name)), rect) << c.title << ": " << name;
}

// At 61 high, the fixed row takes 10 and the two stretching rows split the other 51 as 25 and 26.
// With inset 5,6,7,8 the content runs from 5,6 to 93,92, and childpadding 4 starts b at 26+4=30.
// Padding 3,4,5,6 puts a at 3,4 to 95,24 and b at 24+6=30. In the horizontal case b gets
// 200-40-30-2*2=126. Float f adds its pos to box's corner at 10,30. Fixed rows of 80 and 40 in 100
// leave b empty and push c out to 120.
INSTANTIATE_TEST_SUITE_P(
    Pages, LayoutTest,
    ::testing::Values(
        LayoutCase{"vertical: fixed rows and one stretching row",
                   R"(<VerticalLayout name="root"><Control name="a" height="30"/><Control name="b"/>
                      <Control name="c" height="20"/></VerticalLayout>)",
                   200, 100, {{"root", "0,0,200,100"}, {"a", "0,0,200,30"}, {"b", "0,30,200,80"}, {"c", "0,80,200,100"}}},
        LayoutCase{"vertical: two stretching rows share the rest, the last takes the rounding",
                   R"(<VerticalLayout><Control name="a"/><Control name="b"/><Control name="c" height="10"/></VerticalLayout>)",
                   100, 61, {{"a", "0,0,100,25"}, {"b", "0,25,100,51"}, {"c", "0,51,100,61"}}},
        LayoutCase{"vertical: inset, childpadding and a fixed width",
                   R"(<VerticalLayout inset="5,6,7,8" childpadding="4"><Control name="a" height="20" width="50"/>
                      <Control name="b"/></VerticalLayout>)",
                   100, 100, {{"a", "5,6,55,26"}, {"b", "5,30,93,92"}}},
        LayoutCase{"vertical: padding around a child",
                   R"(<VerticalLayout><Control name="a" height="20" padding="3,4,5,6"/><Control name="b"/></VerticalLayout>)",
                   100, 100, {{"a", "3,4,95,24"}, {"b", "0,30,100,100"}}},
        LayoutCase{"horizontal: fixed columns around a stretching one",
                   R"(<HorizontalLayout childpadding="2"><Button name="a" width="40"/><Label name="b"/>
                      <Button name="c" width="30" height="10"/></HorizontalLayout>)",
                   200, 50, {{"a", "0,0,40,50"}, {"b", "42,0,168,50"}, {"c", "170,0,200,10"}}},
        LayoutCase{"horizontal: a max width leaves the rest to the other stretching child",
                   R"(<HorizontalLayout><Control name="a" maxwidth="30"/><Control name="b"/></HorizontalLayout>)",
                   200, 20, {{"a", "0,0,30,20"}, {"b", "30,0,200,20"}}},
        LayoutCase{"horizontal: a min width is kept when the share is smaller",
                   R"(<HorizontalLayout><Control name="a" minwidth="150"/><Control name="b"/></HorizontalLayout>)",
                   200, 20, {{"a", "0,0,150,20"}, {"b", "150,0,200,20"}}},
        LayoutCase{"hidden children take no room",
                   R"(<VerticalLayout childpadding="5"><Control name="a" height="10"/><Control name="h" height="40" visible="false"/>
                      <Control name="b"/></VerticalLayout>)",
                   50, 100, {{"a", "0,0,50,10"}, {"b", "0,15,50,100"}}},
        LayoutCase{"float children sit at their pos, relative to the parent",
                   R"(<VerticalLayout inset="10,10,10,10"><Control name="a" height="20"/>
                      <VerticalLayout name="box" inset="0,0,0,0"><Button name="f" float="true" pos="5,6,25,16"/></VerticalLayout></VerticalLayout>)",
                   100, 100, {{"a", "10,10,90,30"}, {"box", "10,30,90,90"}, {"f", "15,36,35,46"}}},
        LayoutCase{"more fixed than room: stretching rows get nothing",
                   R"(<VerticalLayout><Control name="a" height="80"/><Control name="b"/><Control name="c" height="40"/></VerticalLayout>)",
                   10, 100, {{"a", "0,0,10,80"}, {"b", "0,80,10,80"}, {"c", "0,80,10,120"}}},
        LayoutCase{"tab layout: the selected page fills the content rectangle",
                   R"(<TabLayout name="tabs" inset="2,2,2,2" selectedid="1"><VerticalLayout name="p0"/>
                      <HorizontalLayout name="p1"><Control name="x" width="10"/></HorizontalLayout></TabLayout>)",
                   100, 50, {{"tabs", "0,0,100,50"}, {"p1", "2,2,98,48"}, {"x", "2,2,12,48"}}}));

// Three pages, with the first selected at the start; a control inside an unselected page reports
// itself hidden as well.
TEST(TabLayoutTest, SelectingAPageShowsOnlyItAndLaysItOut) {
  SkinPage page(R"(<TabLayout name="tabs"><Control name="p0"/><VerticalLayout name="p1"><Label name="inner" height="10"/></VerticalLayout>
                   <Control name="p2"/></TabLayout>)",
                80, 40);
  auto* tabs = static_cast<CTabLayoutUI*>(page.Find("tabs"));
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->GetCurSel(), 0);
  EXPECT_TRUE(page.Find("p0")->IsVisible());
  EXPECT_FALSE(page.Find("p1")->IsVisible());
  EXPECT_FALSE(page.Find("inner")->IsVisible()) << "a control on a hidden page is hidden too";

  // Selecting page 1 hides page 0 and raises tabselect for the tabs, with the new index in wParam.
  // The layout call after it places inner at the top of the 80-wide page.
  ASSERT_TRUE(tabs->SelectItem(1));
  page.manager.SetLayoutRect(RECT{0, 0, 80, 40});
  EXPECT_FALSE(page.Find("p0")->IsVisible());
  EXPECT_TRUE(page.Find("inner")->IsVisible());
  EXPECT_EQ(RectText(page.Pos("inner")), "0,0,80,10");
  EXPECT_EQ(page.recorder.Summary().back(), "tabselect:tabs");
  EXPECT_EQ(page.recorder.log.back().wParam, 1u);

  // Index 3 is past the three pages and -1 is below them; both are refused and the selection stays
  // on 1.
  EXPECT_FALSE(tabs->SelectItem(3));
  EXPECT_FALSE(tabs->SelectItem(-1));
  EXPECT_EQ(tabs->GetCurSel(), 1);

  // Removing the page in front of the selected one keeps the same page selected.
  ASSERT_TRUE(tabs->Remove(page.Find("p0")));
  // Page 1 moved from index 1 to 0 when page 0 went, so the selection index drops by one while
  // still naming the same page.
  EXPECT_EQ(tabs->GetCurSel(), 0);
  EXPECT_EQ(page.Find("p0"), nullptr) << "a removed control is no longer found by name";
  EXPECT_TRUE(page.Find("p1")->IsVisible());
}

// Column a is 10 wide, so after the resize b stretches from 10 to the new right edge at 150 and to
// the new height of 30.
TEST(LayoutResizeTest, ResizingTheWindowLaysOutAgainAndRaisesOnSize) {
  SkinPage page(R"(<HorizontalLayout><Control name="a" width="10"/><Control name="b"/></HorizontalLayout>)", 100, 20);
  int resized = 0;
  // Counts the OnSize calls b receives; the handler returns true.
  page.Find("b")->OnSize += [&resized](void*) {
    ++resized;
    return true;
  };
  page.manager.SetLayoutRect(RECT{0, 0, 150, 30});
  EXPECT_EQ(RectText(page.Pos("b")), "10,0,150,30");
  EXPECT_EQ(resized, 1);
  // Laying out the same rectangle a second time must not count another OnSize.
  page.manager.SetLayoutRect(RECT{0, 0, 150, 30});
  EXPECT_EQ(resized, 1) << "the same size again is no resize";
}

}  // namespace
