// Lists: header columns and hidden columns, rows in the body, sorting with the stock lists'
// comparator, selection by mouse and keys, right clicks, check boxes, header clicks and the end of
// the list coming into view.
#include <gtest/gtest.h>

#include "common/Format.h"
#include "platform/dui/UIListElements.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WinMessages.h"
#include "tests/dui/DuiTestSupport.h"
#include "ui/ListColumnSort.h"

namespace {

// Three columns: code (60, sortable text), a hidden full code, and the price taking the rest.
const char kList[] = R"(<VerticalLayout><ListEx name="list" itemselectedbkcolor="#FF203040" itemaltbkcolor="#FFF0F0F0">
  <ListHeader name="head" height="20">
    <ListContainerHeaderItem name="h0" text="Code" width="60" sortable="true" sorttype="2"/>
    <ListContainerHeaderItem name="h1" text="Full" width="50" visible="false"/>
    <ListContainerHeaderItem name="h2" text="Price" sortable="true" sorttype="1" valuechangeeffect="true"/>
  </ListHeader></ListEx></VerticalLayout>)";

// How a test fills its list: a control per row, or the rows' texts handed to the list, which makes
// controls only for the rows that come into view or are asked for. Both must behave the same.
enum class RowKind { Controls, Texts };
// Tests that loop over these run once with a control per row and once with text rows, so each
// expectation is checked for both ways of filling.
constexpr RowKind kRowKinds[] = {RowKind::Controls, RowKind::Texts};
const char* KindName(RowKind kind) { return kind == RowKind::Controls ? "control rows" : "text rows"; }

// Text rows are 20 high, the same as the control rows ListPage adds, so positions and scroll
// offsets match between the two kinds.
ListTextRowLook TextRowLook() {
  ListTextRowLook look;
  look.height = 20;
  return look;
}

// One text row per inner vector, its cells in column order; the other fields of each ListTextRow
// keep their defaults.
std::vector<ListTextRow> TextRowsOf(const std::vector<std::vector<std::string>>& cells) {
  std::vector<ListTextRow> rows(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) rows[i].texts = cells[i];
  return rows;
}

// Builds the kList page and fills row i with C i, US i and i*10 in its three columns, either as
// controls or as text rows.
struct ListPage {
  explicit ListPage(int rows, RowKind kind = RowKind::Controls, int height = 120) : page(kList, 200, height) {
    list = static_cast<CListExUI*>(page.Find("list")->GetInterface("ListEx"));
    std::vector<std::vector<std::string>> texts;
    for (int i = 0; i < rows; ++i)
      texts.push_back({"C" + std::to_string(i), "US" + std::to_string(i), std::to_string(i * 10)});
    if (kind == RowKind::Texts) {
      list->SetTextRows(TextRowsOf(texts), TextRowLook());
    } else {
      for (const auto& cells : texts) {
        // A control row gets a fixed height of 20 and is added before its texts are set.
        auto* row = new CListTextExtElementUI();
        row->SetFixedHeight(20);
        list->Add(row);
        for (int c = 0; c < 3; ++c) row->SetText(c, cells[static_cast<size_t>(c)].c_str());
      }
    }
    // InitListCtrl runs once the rows are in, then a layout places them. Clearing the log
    // afterwards means each test's recorder sees only the notifications its own steps raise.
    list->InitListCtrl();
    Layout();
    page.recorder.log.clear();
  }
  // Lays out at 200 by 120 whatever height the page was built with. The 20-pixel header leaves 100
  // pixels for the body: five rows of 20.
  void Layout() { page.manager.SetLayoutRect(RECT{0, 0, 200, 120}); }
  CListTextExtElementUI* Row(int i) const { return static_cast<CListTextExtElementUI*>(list->GetItemAt(i)); }
  // Sends the key through the manager, then lays out again so the scroll position and row
  // rectangles reflect the move before the test reads them.
  void Key(UINT vk) {
    LRESULT result = 0;
    page.manager.MessageHandler(WM_KEYDOWN, vk, 0, result);
    Layout();
  }
  // Button-down and double-click messages carry MK_LBUTTON as the key state, while button-up
  // carries none. The point is packed into lParam as in a real window message.
  void Mouse(UINT message, POINT pt) {
    LRESULT result = 0;
    page.manager.MessageHandler(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(pt.x, pt.y), result);
  }
  // Reads a column through GetRowText, which works for both kinds of row.
  std::vector<std::string> Column(int column) const {
    std::vector<std::string> out;
    for (int i = 0; i < list->GetCount(); ++i) out.push_back(list->GetRowText(i, column));
    return out;
  }
  // Row controls the list has made so far.
  int MadeRows() const { return list->GetBody()->GetCount(); }
  SkinPage page;
  CListExUI* list = nullptr;
};

// The header is 20 tall and h0 takes 60 of it. Because h1 is hidden, h2 starts at 60 and runs to
// 200. Rows of 20 follow under the header: row 0 at 20..40, row 2 at 60..80.
TEST(ListLayoutTest, HeaderGivesTheColumnsAndRowsFollowBelow) {
  ListPage p(3);
  EXPECT_TRUE(p.page.builder.GetErrors().empty()) << p.page.builder.GetErrors().front();
  EXPECT_EQ(p.list->GetCount(), 3);
  EXPECT_EQ(p.list->GetHeader()->GetCount(), 3);
  EXPECT_EQ(RectText(p.page.Pos("head")), "0,0,200,20");
  EXPECT_EQ(RectText(p.page.Pos("h0")), "0,0,60,20");
  EXPECT_EQ(RectText(p.page.Pos("h2")), "60,0,200,20") << "the hidden column takes no room";
  TListInfoUI* info = p.list->GetListInfo();
  ASSERT_EQ(info->rcColumn.size(), 3u);
  EXPECT_EQ(info->rcColumn[1].left, info->rcColumn[1].right) << "a hidden column keeps its index";
  EXPECT_EQ(info->rcColumn[2].left, 60);
  // valuechangeeffect is set only on the Price header item, and the list info keeps that flag per
  // column index.
  EXPECT_TRUE(info->bValueChangeEffect[2]);
  EXPECT_FALSE(info->bValueChangeEffect[0]);
  EXPECT_EQ(RectText(p.Row(0)->GetPos()), "0,20,200,40");
  EXPECT_EQ(RectText(p.Row(2)->GetPos()), "0,60,200,80");
  EXPECT_STREQ(p.Row(1)->GetText(1), "US1");
  EXPECT_STREQ(p.Row(1)->GetText(7), "") << "a column past the row's texts is empty";

  // With the header hidden, rows start at the top of the list, but the column rectangles still
  // come from the header items.
  p.list->SetHeaderVisible(false);
  p.Layout();
  EXPECT_EQ(RectText(p.Row(0)->GetPos()), "0,0,200,20") << "rows move up under a hidden header";
  EXPECT_EQ(p.list->GetListInfo()->rcColumn[2].left, 60) << "a hidden header still gives the columns";
}

// Two 150-wide columns make 300 pixels of content in a 200-wide list, so the body scrolls across
// as well as down.
TEST(ListLayoutTest, ManyRowsScrollAndColumnsWiderThanTheViewScrollAcross) {
  SkinPage page(R"(<List name="list" hscrollbar="true"><ListHeader><ListHeaderItem name="a" width="150"/>
      <ListHeaderItem name="b" width="150"/></ListHeader></List>)",
                200, 100);
  auto* list = static_cast<CListUI*>(page.Find("list"));
  // These ten rows are given no fixed height.
  for (int i = 0; i < 10; ++i) list->Add(new CListTextElementUI());
  page.manager.SetLayoutRect(RECT{0, 0, 200, 101});
  CListBodyUI* body = list->GetBody();
  EXPECT_EQ(body->GetScrollRange().cy, 240 - 65) << "ten rows of 24 under a 24-pixel header, less the bottom bar";
  EXPECT_EQ(body->GetScrollRange().cx, 300 - 188);
  // After scrolling 40 across and laying out again, header item a and row 0 both start at -40.
  // This shows the header follows the body's horizontal scroll.
  body->SetScrollPos(SIZE{40, 0});
  page.manager.SetLayoutRect(RECT{0, 0, 200, 100});
  EXPECT_EQ(page.Pos("a").left, -40) << "the header moves across with the rows";
  EXPECT_EQ(list->GetItemAt(0)->GetPos().left, -40);
}

// One sort case: the cells for column 2 in insertion order, the sort type and direction, and how
// column 2 must read afterwards.
struct SortCase {
  const char* title;
  std::vector<const char*> cells;
  int sortType;
  bool ascending;
  std::vector<const char*> expected;
};

class ListSortTest : public ::testing::TestWithParam<SortCase> {};

// Both ways of sorting by a column: the comparator per pair of rows, and the header's sort that
// reads every cell once. They must give the same order.
bool SortByColumn(CListUI* list, bool keyed, int column, int sortType, bool ascending) {
  return keyed ? SortListByColumn(list, column, sortType, ascending)
               : list->SortItems(&CompareListItems<CListTextElementUI>, column, sortType, ascending);
}

// Each case runs four times: control rows and text rows, each sorted both by the per-pair
// comparator and by the keyed sort.
TEST_P(ListSortTest, SortsRowsWithTheStockListComparator) {
  const SortCase& c = GetParam();
  for (RowKind kind : kRowKinds) {
    for (bool keyed : {false, true}) {
      SCOPED_TRACE(keyed ? "cells read once" : "comparator");
      SCOPED_TRACE(KindName(kind));
      ListPage p(0, kind);
      // Text rows put the cell in columns 0 and 2. Control rows set column 2 with change 0 first,
      // then column 0.
      if (kind == RowKind::Texts) {
        std::vector<std::vector<std::string>> cells;
        for (const char* cell : c.cells) cells.push_back({cell, "", cell});
        p.list->SetTextRows(TextRowsOf(cells), TextRowLook());
      } else {
        for (const char* cell : c.cells) {
          auto* row = new CListTextExtElementUI();
          p.list->Add(row);
          row->SetText(2, cell, 0);
          row->SetText(0, cell);
        }
      }
      // Row 0 is selected before sorting, so the check afterwards can follow that control to its
      // new place.
      p.list->SelectItem(0);
      CControlUI* selected = p.list->GetItemAt(0);
      ASSERT_TRUE(SortByColumn(p.list, keyed, 2, c.sortType, c.ascending));
      std::vector<std::string> expected(c.expected.begin(), c.expected.end());
      EXPECT_EQ(p.Column(2), expected) << c.title;
      EXPECT_EQ(p.list->GetItemAt(p.list->GetCurSel()), selected) << "the selected row stays selected";
      for (int i = 0; i < p.list->GetCount(); ++i) EXPECT_EQ(p.Row(i)->GetIndex(), i) << "rows know their new places";
      // Each sort ends with a sortcomplete notification from the list.
      EXPECT_EQ(p.page.recorder.Summary().back(), "sortcomplete:list");
    }
  }
}

// Three text rows alternate with three container rows that have no texts. Sorting column 2 as
// integers ascending puts 10, 20 and 30 first, then the containers at 3, 4 and 5 in the order they
// were added.
TEST(ListMixedSortTest, RowsWithoutTextsGoLastInTheirOwnOrder) {
  for (bool keyed : {false, true}) {
    SCOPED_TRACE(keyed ? "cells read once" : "comparator");
    ListPage p(0);
    std::vector<CControlUI*> containers;
    for (const char* cell : {"30", "", "10", "", "20", ""}) {
      if (*cell == '\0') {
        containers.push_back(new CListContainerElementUI());
        p.list->Add(containers.back());
        continue;
      }
      auto* row = new CListTextExtElementUI();
      p.list->Add(row);
      row->SetText(2, cell, 0);
    }
    ASSERT_TRUE(SortByColumn(p.list, keyed, 2, 0, true));
    std::vector<std::string> texts;
    for (int i = 0; i < 3; ++i) texts.push_back(p.Row(i)->GetText(2));
    EXPECT_EQ(texts, (std::vector<std::string>{"10", "20", "30"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p.list->GetItemAt(3 + i), containers[i]);
  }
}

// Sort type 0 compares integers, 1 compares amounts with unit suffixes, and 2 compares text
// without regard to case. Missing values, -- and the empty cell, stay after the numbers in either
// direction, with -- before the empty cell. Suffixed amounts order by size, so 900万 sorts after
// 12000. In the text case A and a compare equal and keep their input order.
INSTANTIATE_TEST_SUITE_P(
    Orders, ListSortTest,
    ::testing::Values(
        SortCase{"integers ascending, missing values last", {"5", "--", "3", "", "12"}, 0, true, {"3", "5", "12", "--", ""}},
        SortCase{"integers descending, missing values still last", {"5", "--", "3", ""}, 0, false, {"5", "3", "--", ""}},
        SortCase{"amounts with units", {"1.5亿", "900万", "12000", "-3"}, 1, true, {"-3", "12000", "900万", "1.5亿"}},
        SortCase{"amounts descending", {"2.00万", "1.9万", "20001"}, 1, false, {"20001", "2.00万", "1.9万"}},
        SortCase{"text ignores case and keeps equal rows in order", {"b", "A", "a", "C"}, 2, true, {"A", "a", "b", "C"}},
        SortCase{"text descending", {"b", "A", "--", "C"}, 2, false, {"C", "b", "A", "--"}}));

// With twelve rows, a click at y 50 lands in row (50-20)/20 = 1. It raises itemselect with wParam
// 1, then itemlbclick.
TEST(ListSelectTest, ClicksSelectAndKeysMoveTheSelectionIntoView) {
  for (RowKind kind : kRowKinds) {
    SCOPED_TRACE(KindName(kind));
    ListPage p(12, kind);  // twelve rows of 20 under a 20-pixel header in 120: five rows in view
    p.Mouse(WM_LBUTTONDOWN, POINT{30, 50});
    p.Mouse(WM_LBUTTONUP, POINT{30, 50});
    EXPECT_EQ(p.list->GetCurSel(), 1);
    EXPECT_TRUE(p.Row(1)->IsSelected());
    EXPECT_EQ(p.page.recorder.Summary(), (std::vector<std::string>{"itemselect:list", "itemlbclick:"}));
    for (const NotifyRecord& r : p.page.recorder.log) {
      if (r.type == "itemselect") {
        EXPECT_EQ(r.wParam, 1u);
      }
    }

    // Page down moves five rows, from 2 to 7, and scrolls 60 so that row 7's bottom, at 160, meets
    // the view's bottom at 100. End goes to 11 with a scroll of 12*20-100 = 140, and Down there
    // stays put. Page up goes back five to 6, whose top at 120 sets the scroll. Home and then Up
    // both end at row 0 with scroll 0.
    struct Step {
      UINT key;
      int selected;
      int scroll;
    } steps[] = {{VK_DOWN, 2, 0},  {VK_NEXT, 7, 60}, {VK_END, 11, 140}, {VK_DOWN, 11, 140},
                 {VK_PRIOR, 6, 120}, {VK_HOME, 0, 0}, {VK_UP, 0, 0}};
    for (const Step& step : steps) {
      p.Key(step.key);
      EXPECT_EQ(p.list->GetCurSel(), step.selected) << "key " << step.key;
      EXPECT_EQ(p.list->GetBody()->GetScrollPos().cy, step.scroll) << "key " << step.key;
    }
    EXPECT_FALSE(p.Row(1)->IsSelected());
    EXPECT_TRUE(p.Row(0)->IsSelected());

    p.page.recorder.log.clear();
    // Row 0 is already selected and at the top, so a double click at y 30 raises only itemdbclick.
    p.Mouse(WM_LBUTTONDBLCLK, POINT{30, 30});
    EXPECT_EQ(p.page.recorder.Summary(), (std::vector<std::string>{"itemdbclick:"}));
  }
}

// A list as long as a market: the header's sort, the keys, the clicks and the scroll position all
// land on the right rows at both ends.
TEST(ListLongTest, TenThousandRowsSortScrollSelectAndOpenTheRightRows) {
  // Column 2 holds i*10 and is sorted as integers descending, so row k reads (9999-k)*10: 99990
  // first and 0 last.
  for (RowKind kind : kRowKinds) {
    SCOPED_TRACE(KindName(kind));
    ListPage p(10000, kind);  // five rows of 20 in view under the header
    ASSERT_TRUE(SortListByColumn(p.list, 2, 0, false));
    p.Layout();
    EXPECT_STREQ(p.Row(0)->GetText(2), "99990");
    EXPECT_STREQ(p.Row(9999)->GetText(2), "0");
    EXPECT_EQ(p.Row(0)->GetPos().top, 20) << "the first row shows under the header";

    p.Mouse(WM_LBUTTONDOWN, POINT{30, 30});  // the list takes the keys once a row is clicked
    p.Mouse(WM_LBUTTONUP, POINT{30, 30});
    EXPECT_EQ(p.list->GetCurSel(), 0);
    // End scrolls to 10000*20-100 = 199900. That shows rows 9995 to 9999, with the last one ending
    // at 120.
    p.Key(VK_END);
    EXPECT_EQ(p.list->GetCurSel(), 9999);
    EXPECT_EQ(p.list->GetBody()->GetScrollPos().cy, 10000 * 20 - 100);
    EXPECT_EQ(p.Row(9999)->GetPos().bottom, 120) << "the last row shows at the bottom";

    p.page.recorder.log.clear();
    // y 90 lies (90-20)/20 = 3.5 rows into the view, which is the fourth row shown: 9998, whose
    // value is (9999-9998)*10 = 10.
    p.Mouse(WM_LBUTTONDOWN, POINT{30, 90});
    p.Mouse(WM_LBUTTONUP, POINT{30, 90});
    EXPECT_EQ(p.list->GetCurSel(), 9998);
    EXPECT_STREQ(p.Row(p.list->GetCurSel())->GetText(2), "10");
    // A double click on the row just selected keeps the selection and adds only itemdbclick to the
    // log.
    p.Mouse(WM_LBUTTONDBLCLK, POINT{30, 90});
    EXPECT_EQ(p.page.recorder.Summary(), (std::vector<std::string>{"itemselect:list", "itemlbclick:", "itemdbclick:"}));
    EXPECT_EQ(p.list->GetCurSel(), 9998);

    p.Key(VK_HOME);
    EXPECT_EQ(p.list->GetBody()->GetScrollPos().cy, 0);
    EXPECT_TRUE(p.Row(0)->IsSelected());
    EXPECT_FALSE(p.Row(9998)->IsSelected());
    // With text rows, controls are made only for the rows passed through, well under 30 of the
    // 10000.
    if (kind == RowKind::Texts) EXPECT_LT(p.MadeRows(), 30) << "controls only for the rows that were in view";
  }
}

// Without itemrselected, a right click on row 1 neither selects it nor raises any notification.
TEST(ListSelectTest, RightClickSelectsAndAsksForAMenuOnlyWhenTurnedOn) {
  ListPage p(3);
  LRESULT result = 0;
  p.page.manager.MessageHandler(WM_RBUTTONDOWN, 0, MAKELPARAM(30, 50), result);
  EXPECT_EQ(p.list->GetCurSel(), -1);
  EXPECT_TRUE(p.page.recorder.Summary().empty());

  // With both attributes on, the same click selects row 1 and raises itemselect, itemrselected and
  // menu, in that order.
  ASSERT_TRUE(p.list->SetAttribute("itemrselected", "true"));
  ASSERT_TRUE(p.list->SetAttribute("menu", "true"));
  p.page.manager.MessageHandler(WM_RBUTTONDOWN, 0, MAKELPARAM(30, 50), result);
  EXPECT_EQ(p.list->GetCurSel(), 1);
  EXPECT_EQ(p.page.recorder.Summary(), (std::vector<std::string>{"itemselect:list", "itemrselected:", "menu:list"}));
}

// Five rows with row 3 selected. Removing row 1 moves the selected row, C3, to index 2 and
// renumbers the rows after it.
TEST(ListSelectTest, RemovingRowsKeepsIndicesAndTheSelectionRight) {
  for (RowKind kind : kRowKinds) {
    SCOPED_TRACE(KindName(kind));
    ListPage p(5, kind);
    p.list->SelectItem(3);
    p.list->RemoveAt(1);
    EXPECT_EQ(p.list->GetCurSel(), 2);
    EXPECT_STREQ(p.Row(2)->GetText(0), "C3");
    EXPECT_EQ(p.Row(3)->GetIndex(), 3);
    // Removing the selected row itself leaves no selection. Three rows remain, so index 3 is out
    // of range.
    p.list->Remove(p.Row(2));
    EXPECT_EQ(p.list->GetCurSel(), -1) << "removing the selected row clears the selection";
    EXPECT_FALSE(p.list->SelectItem(3)) << "out of range";
    p.list->RemoveAll();
    EXPECT_EQ(p.list->GetCount(), 0);
    // Down on an empty list selects nothing.
    p.Key(VK_DOWN);
    EXPECT_EQ(p.list->GetCurSel(), -1);
  }
}

// Rows are renumbered when an index is next read, not at each insert or removal: whatever the order
// of changes, every row a caller or a click sees answers its place, and the selected row stays selected.
struct RowEditCase {
  const char* title;
  int rows;
  int selected;
  // Edits in order: {+position} inserts a row there, {-1 - position} removes the row there.
  std::vector<int> edits;
  // Lets gtest show a case by its title in test output.
  friend void PrintTo(const RowEditCase& c, std::ostream* os) { *os << c.title; }
};

class ListRowEditTest : public ::testing::TestWithParam<RowEditCase> {};

// Selects c.selected and keeps its control, then applies the edits with no reads in between.
// Afterwards the selection must still name that control, and every row's index must match its
// place.
TEST_P(ListRowEditTest, RowsAnswerTheirPlaceAndTheSelectionFollowsItsRow) {
  for (RowKind kind : kRowKinds) {
    SCOPED_TRACE(KindName(kind));
    const RowEditCase& c = GetParam();
    ListPage p(c.rows, kind);
    ASSERT_TRUE(p.list->SelectItem(c.selected, false, false));
    CControlUI* selected = p.list->GetItemAt(c.selected);
    for (int edit : c.edits) {
      if (edit >= 0) {
        auto* row = new CListTextExtElementUI();
        row->SetFixedHeight(20);
        ASSERT_TRUE(p.list->AddAt(row, edit)) << c.title;
      } else {
        // No removal may take the selected row, because the checks below follow that row.
        ASSERT_NE(p.list->GetItemAt(-1 - edit), selected) << c.title << ": the cases keep the selected row";
        ASSERT_TRUE(p.list->RemoveAt(-1 - edit)) << c.title;
      }
    }
    EXPECT_EQ(p.list->GetItemAt(p.list->GetCurSel()), selected) << c.title;
    EXPECT_TRUE(p.Row(p.list->GetCurSel())->IsSelected()) << c.title;
    for (int i = 0; i < p.list->GetCount(); ++i) {
      EXPECT_EQ(p.Row(i)->GetIndex(), i) << c.title;
      EXPECT_EQ(p.Row(i)->IsSelected(), p.Row(i) == selected) << c.title;
    }
    // A click on the selected row, laid out where it now is, names its new index.
    p.list->EnsureVisible(p.list->GetCurSel());
    // The selected row is brought into view and laid out, so a click at its vertical middle lands
    // on it. Only itemlbclick follows, because the row is already selected, and its wParam must be
    // the row's current index.
    p.Layout();
    RECT rc = selected->GetPos();
    p.page.recorder.log.clear();
    p.Mouse(WM_LBUTTONDOWN, POINT{30, (rc.top + rc.bottom) / 2});
    ASSERT_EQ(p.page.recorder.Summary(), (std::vector<std::string>{"itemlbclick:"})) << c.title;
    EXPECT_EQ(p.page.recorder.log.back().wParam, static_cast<WPARAM>(p.list->GetCurSel())) << c.title;
  }
}

// In the removals case, 7 rows start with row 2 selected. Edit -4 removes row 3, -1-5 removes row
// 5 (now the last of six), and -2 removes row 1, leaving the selection at 1. In the pushes case, 8
// rows start with row 3 selected; each drop of row 7 plus insert at 0 moves the selection down
// one, ending at 6.
INSTANTIATE_TEST_SUITE_P(
    Edits, ListRowEditTest,
    ::testing::Values(RowEditCase{"inserts at the top", 5, 2, {0, 0, 0}},
                      RowEditCase{"inserts in the middle, before and after the selection", 6, 3, {2, 5, 4}},
                      RowEditCase{"inserts at the end", 4, 1, {4, 5}},
                      RowEditCase{"removals at the top", 6, 4, {-1, -1}},
                      RowEditCase{"removals in the middle and at the end", 7, 2, {-4, -1 - 5, -2}},
                      RowEditCase{"the stock page's pushes: drop the last row, insert at the top", 8, 3,
                                  {-1 - 7, 0, -1 - 7, 0, -1 - 7, 0}},
                      RowEditCase{"mixed, reading nothing between the edits", 10, 0, {10, -2, 3, -1 - 9, 1}}));

// Indices read while painting (the text colour callback, the alternate rows) follow the inserts made
// since the last read.
class RowIndexRecorder : public IListTextColorCallbackUI {
 public:
  // Records only column 0, so each painted row adds exactly one entry; it returns the default
  // colour unchanged.
  DWORD GetItemTextColor(CControlUI* pRow, int nRow, int nColumn, DWORD dwDefault) override {
    if (nColumn == 0) seen.emplace_back(pRow, nRow);
    return dwDefault;
  }
  std::vector<std::pair<CControlUI*, int>> seen;
};

// Four rows plus three inserted at the top make seven. Five fit in the view, so five rows are
// painted and five entries recorded.
TEST(ListRowEditTest, PaintingAfterInsertsAtTheTopNamesEachRowsNewIndex) {
  ListPage p(4);
  RowIndexRecorder recorder;
  p.list->SetTextColorCallback(&recorder);
  for (int i = 0; i < 3; ++i) {
    auto* row = new CListTextExtElementUI();
    row->SetFixedHeight(20);
    row->SetText(0, "new");
    p.list->AddAt(row, 0);
  }
  p.Layout();
  // A memory device context compatible with the screen is enough to paint into.
  HDC dc = ::CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  p.list->DoPaint(dc, RECT{0, 0, 200, 120});
  ::DeleteDC(dc);
  // The callback is cleared before the local recorder goes out of scope, so the list keeps no
  // pointer to it.
  p.list->SetTextColorCallback(nullptr);
  ASSERT_EQ(recorder.seen.size(), 5u) << "the five rows in view";
  for (const auto& [row, index] : recorder.seen) EXPECT_EQ(index, p.list->GetItemIndex(row));
}

TEST(ListRowTest, CheckBoxTogglesWithoutSelectingTheRow) {
  ListPage p(2);
  // Pages style their rows in code with a style of the skin.
  p.page.manager.AddStyle("listex_item_check", R"(checkable="true" checkboxsize="10")");
  // The style added above makes a row checkable with a 10-pixel box; an unknown style name is
  // refused.
  EXPECT_FALSE(p.Row(1)->SetAttribute("style", "no_such_style"));
  ASSERT_TRUE(p.Row(1)->SetAttribute("style", "listex_item_check"));
  EXPECT_TRUE(p.Row(1)->IsCheckable());
  p.Row(1)->SetCheck(true);
  p.Layout();
  // The box is centred in column 0 (0..60), giving x 25..35, and in row 1 (40..60), giving y
  // 45..55.
  RECT box = p.Row(1)->GetCheckBoxRect();
  EXPECT_EQ(RectText(box), "25,45,35,55") << "centred in column 0";
  // A click inside the box turns the check off without selecting the row. The only notification is
  // listitemchecked, with wParam 0.
  p.Mouse(WM_LBUTTONDOWN, POINT{30, 50});
  p.Mouse(WM_LBUTTONUP, POINT{30, 50});
  EXPECT_FALSE(p.Row(1)->GetCheck());
  EXPECT_EQ(p.list->GetCurSel(), -1);
  ASSERT_EQ(p.page.recorder.Summary(), (std::vector<std::string>{"listitemchecked:"}));
  EXPECT_EQ(p.page.recorder.log.back().wParam, 0u);
  // A click outside the box selects row 1 and leaves the check as it was.
  p.Mouse(WM_LBUTTONDOWN, POINT{100, 50});  // outside the box: an ordinary click
  EXPECT_EQ(p.list->GetCurSel(), 1);
  EXPECT_FALSE(p.Row(1)->GetCheck());
}

// SetText's third argument keeps only its sign: 5 gives 1 and -2 gives -1. A column with no
// change, or one past the row's cells such as 99, gives 0. Setting column 3 made four columns, and
// a negative column adds none, so the count stays 4.
TEST(ListRowTest, ChangeDirectionsAreKeptPerCell) {
  ListPage p(1);
  p.Row(0)->SetText(2, "11", 5);
  p.Row(0)->SetText(3, "9", -2);
  EXPECT_EQ(p.Row(0)->GetChange(2), 1);
  EXPECT_EQ(p.Row(0)->GetChange(3), -1);
  EXPECT_EQ(p.Row(0)->GetChange(0), 0);
  EXPECT_EQ(p.Row(0)->GetChange(99), 0);
  p.Row(0)->SetText(-1, "x");
  EXPECT_EQ(p.Row(0)->GetColumnCount(), 4);
}

// Clicking h2 raises listheaderclick with h2 as the sender. Its index 2 counts the hidden h1. Sort
// type 1 comes from the skin, and a sort mode outside 0..2 reads back as 0.
TEST(ListHeaderTest, ClickingAHeaderItemTellsThePageWhichColumn) {
  ListPage p(2);
  p.page.Click("h2");
  ASSERT_EQ(p.page.recorder.Summary(), (std::vector<std::string>{"listheaderclick:h2"}));
  CControlUI* sender = p.page.Find("h2");
  EXPECT_STREQ(sender->GetClass(), "ListContainerHeaderItem");
  EXPECT_EQ(p.list->GetHeader()->GetItemIndex(sender), 2);
  auto* item = p.list->GetHeader()->GetHeaderItem(2);
  EXPECT_TRUE(item->IsSortable());
  EXPECT_EQ(item->GetSortType(), 1);
  item->SetSortMode(1);
  EXPECT_EQ(item->GetSortMode(), 1);
  item->SetSortMode(7);
  EXPECT_EQ(item->GetSortMode(), 0) << "only 0, 1 and 2 are modes";
}

// Six wheel notches down on twelve rows go past the end of the 140-pixel range, yet scrollend is
// raised only once.
TEST(ListScrollTest, ScrollingToTheEndTellsThePageOnceByTheListsName) {
  for (RowKind kind : kRowKinds) {
    SCOPED_TRACE(KindName(kind));
    ListPage p(12, kind);
    CListBodyUI* body = p.list->GetBody();
    LRESULT result = 0;
    for (int i = 0; i < 6; ++i) {
      // The wheel delta goes in the high word of wParam, and a negative delta scrolls down.
      p.page.manager.MessageHandler(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(-WHEEL_DELTA))),
                                    MAKELPARAM(30, 60), result);
      p.Layout();
    }
    EXPECT_EQ(body->GetScrollPos().cy, body->GetScrollRange().cy);
    EXPECT_EQ(p.page.recorder.Summary(), (std::vector<std::string>{"scrollend:list"}));

    // A page that loads older rows at the end refills the list: the view stays where it was, and the
    // new end is news again once it is reached.
    int before = body->GetScrollPos().cy;
    // Refilling with 24 rows keeps the scroll where it was. A call to EndDown then raises a second
    // scrollend.
    if (kind == RowKind::Texts) {
      p.list->SetTextRows(std::vector<ListTextRow>(24), TextRowLook());
    } else {
      p.list->RemoveAll();
      for (int i = 0; i < 24; ++i) {
        auto* row = new CListTextExtElementUI();
        row->SetFixedHeight(20);
        p.list->Add(row);
      }
    }
    p.Layout();
    EXPECT_EQ(body->GetScrollPos().cy, before);
    p.list->GetBody()->EndDown();
    EXPECT_EQ(p.page.recorder.Summary(), (std::vector<std::string>{"scrollend:list", "scrollend:list"}));
  }
}

// A list of text rows keeps the texts and makes controls only for rows in view or asked for; the
// texts are read and written without making any.
TEST(ListTextRowsTest, ControlsAreMadeOnlyForRowsInViewOrAskedFor) {
  // Five rows of 20 are in view, so five controls exist. GetRowText and SetRowText work on the
  // texts alone: past the last row they return nullptr or false, and a column the row lacks reads
  // as an empty string.
  ListPage p(10000, RowKind::Texts);
  EXPECT_EQ(p.list->GetCount(), 10000);
  EXPECT_EQ(p.MadeRows(), 5) << "five rows of 20 in view";
  EXPECT_STREQ(p.list->GetRowText(7777, 0), "C7777");
  EXPECT_STREQ(p.list->GetRowText(7777, 9), "") << "a column the row has no text for";
  EXPECT_EQ(p.list->GetRowText(10000, 0), nullptr);
  EXPECT_TRUE(p.list->SetRowText(8000, 2, "1.5", 1));
  EXPECT_FALSE(p.list->SetRowText(10000, 2, "1.5"));
  EXPECT_EQ(p.MadeRows(), 5) << "reading and writing texts makes no control";

  // Asking for row 8000 makes a sixth control. It carries the text and change set earlier, and the
  // same control comes back when the row is asked for again.
  CListTextExtElementUI* asked = p.Row(8000);
  ASSERT_NE(asked, nullptr);
  EXPECT_STREQ(asked->GetText(2), "1.5");
  EXPECT_EQ(asked->GetChange(2), 1);
  EXPECT_EQ(p.list->GetItemIndex(asked), 8000);
  EXPECT_EQ(p.Row(8000), asked) << "a row keeps the control made for it";
  EXPECT_EQ(p.MadeRows(), 6);
  p.list->SetRowText(8000, 0, "X");
  EXPECT_STREQ(asked->GetText(0), "X") << "a made control follows its row's texts";

  // Scrolled far down, the rows now in view get controls placed at their rows.
  p.list->GetBody()->SetScrollPos(SIZE{0, 5000 * 20});
  // Scrolling to 5000*20 = 100000 puts row 5000 at the top of the view, just under the 20-pixel
  // header.
  p.Layout();
  CListTextExtElementUI* shown = p.Row(5000);
  EXPECT_EQ(shown->GetPos().top, 20) << "row 5000 at the top of the view";
  EXPECT_STREQ(shown->GetText(0), "C5000");
  EXPECT_LE(p.MadeRows(), 12);
}

// A refill keeps the controls of the rows in view and of the selected row, refilled from the new
// texts, and lets the others go; the selection stays on a row that stays.
TEST(ListTextRowsTest, RefillKeepsTheRowsInViewAndTheSelection) {
  // Before the refill, six controls exist: the five rows in view (0 to 4, including row 1 and the
  // selected row 2) plus row 60.
  ListPage p(100, RowKind::Texts);
  ASSERT_TRUE(p.list->SelectItem(2, false, false));
  CListTextExtElementUI* inView = p.Row(1);
  CListTextExtElementUI* selected = p.Row(2);
  p.Row(60);  // asked for, out of view
  EXPECT_EQ(p.MadeRows(), 6);

  std::vector<std::vector<std::string>> cells;
  for (int i = 0; i < 80; ++i) cells.push_back({"N" + std::to_string(i), "", std::to_string(i)});
  std::vector<ListTextRow> rows = TextRowsOf(cells);
  rows[1].changes = {0, 0, -1};
  rows[1].checked = true;
  // After refilling with 80 rows, rows 1 and 2 keep their controls, refilled from the new texts.
  // Row 1 gets N1, change -1 in column 2 and the check. Row 60's control goes, leaving five.
  p.list->SetTextRows(std::move(rows), TextRowLook());
  p.Layout();
  EXPECT_EQ(p.list->GetCount(), 80);
  EXPECT_EQ(p.Row(1), inView);
  EXPECT_STREQ(inView->GetText(0), "N1");
  EXPECT_EQ(inView->GetChange(2), -1);
  EXPECT_TRUE(inView->GetCheck());
  EXPECT_EQ(p.list->GetCurSel(), 2);
  EXPECT_EQ(p.Row(2), selected);
  EXPECT_TRUE(selected->IsSelected());
  EXPECT_EQ(p.MadeRows(), 5) << "the control of row 60, out of view, went";

  // A refill with fewer rows keeps the selection only while its row is still among them.
  const struct {
    int rows;
    int selected;
  } refills[] = {{3, 2}, {2, -1}, {1, -1}};
  // Each refill first restores 80 rows and selects row 2. Then three rows keep the selection,
  // while two or one drop it.
  for (const auto& r : refills) {
    p.list->SetTextRows(TextRowsOf(cells), TextRowLook());
    ASSERT_TRUE(p.list->SelectItem(2, false, false));
    p.list->SetTextRows(TextRowsOf({cells.begin(), cells.begin() + r.rows}), TextRowLook());
    p.Layout();
    EXPECT_EQ(p.list->GetCurSel(), r.selected) << r.rows << " rows";
  }

  p.list->SetTextRows(TextRowsOf(cells), TextRowLook());
  p.Layout();
  // With one row left, the selection is gone and one control remains; that row's column 2 is
  // cleared because the new row has no text there.
  p.list->SetTextRows(TextRowsOf({{"only"}}), TextRowLook());
  p.Layout();
  EXPECT_EQ(p.list->GetCurSel(), -1) << "the selected row is gone";
  EXPECT_EQ(p.MadeRows(), 1);
  EXPECT_STREQ(p.Row(0)->GetText(2), "") << "texts the new row lacks are cleared";
}

// Sorting moves made controls with their rows; a control row added to text rows turns every row
// into a control row with its texts.
TEST(ListTextRowsTest, SortingAndAddingAControlRowKeepEachRowsTexts) {
  // Column 2 holds i*10, so sorting it descending sends row i to 49-i. The selected row 1 goes to
  // 48, and row 40 goes to 9, whose column 0 still reads C40.
  ListPage p(50, RowKind::Texts);
  p.list->SelectItem(1, false, false);
  CListTextExtElementUI* selected = p.Row(1);
  CListTextExtElementUI* far = p.Row(40);
  ASSERT_TRUE(SortListByColumn(p.list, 2, 0, false));
  EXPECT_EQ(p.list->GetCurSel(), 48);
  EXPECT_EQ(p.list->GetItemIndex(selected), 48);
  EXPECT_EQ(p.list->GetItemIndex(far), 9);
  EXPECT_STREQ(p.list->GetRowText(9, 0), "C40");
  // Bringing row 48 into view scrolls until its bottom meets the view's bottom at 120.
  p.list->EnsureVisible(48);
  p.Layout();
  EXPECT_EQ(selected->GetPos().bottom, 120) << "the selected row brought into view at its new place";

  // Adding a control row at 0 turns every row into a control, so all 51 are made. Everything
  // shifts down one: the selection moves from 48 to 49, and row i reads C(50-i), since it was
  // sorted row i-1, which read C(49-(i-1)).
  auto* row = new CListTextExtElementUI();
  row->SetFixedHeight(20);
  ASSERT_TRUE(p.list->AddAt(row, 0));
  EXPECT_FALSE(p.list->HasTextRows());
  EXPECT_EQ(p.list->GetCount(), 51);
  EXPECT_EQ(p.MadeRows(), 51);
  EXPECT_EQ(p.list->GetCurSel(), 49);
  EXPECT_EQ(p.Row(49), selected);
  for (int i = 1; i < 51; ++i) {
    EXPECT_EQ(p.list->GetRowText(i, 0), "C" + std::to_string(50 - i)) << i;
    EXPECT_EQ(p.Row(i)->GetIndex(), i);
  }
}

}  // namespace
