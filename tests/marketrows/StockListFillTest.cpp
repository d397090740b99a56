// The quote list's refresh path: cell numbers read as atof reads them, the code index against a search
// from the top, the shown rows' sort against a plain stable sort with the list's comparator, and the
// list refilled in place against a list built afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/Format.h"
#include "market/QuoteListDlg.h"
#include "market/StockListRows.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIManager.h"

namespace {

bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

TEST(ListCellNumberTest, ReadsEveryTextAsAtofDoes) {
  const char* texts[] = {"",         "--",        "0",          "0.00",      "-0.00",     "12.34",      "-12.34",
                         "5.00%",    "-1.25%",    "2.00万",     "3.10亿",    ".5",        "-.5",        "5.",
                         "-",        ".",         "1.2.3",      "1e5",       "2.5E-3",    "0x10",       "0X1p3",
                         " 3.5",     "+2.5",      "nan",        "-inf",      "12abc",     "12,345.6",   "0.1",
                         "0.3",      "123456789012345", "1234567890123456", "9007199254740993", "0.000000000000000000001",
                         "0.0000000000000000000001", "00000000000000000012.5", "99999999999999.99", "1.0000000000000002"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(SameDouble(ListCellNumber(text), std::atof(text))) << ListCellNumber(text) << " " << std::atof(text);
  }
  // The texts the rows format themselves, over a wide spread of values.
  std::mt19937_64 random(16);
  std::uniform_real_distribution<double> magnitude(-12, 12);
  const char* formats[] = {"%.2f", "%.4f", "%.2f%%", "%.0f"};
  char text[400];
  for (int i = 0; i < 20000; ++i) {
    const double value = (i % 2 ? -1 : 1) * std::pow(10.0, magnitude(random));
    std::snprintf(text, sizeof(text), formats[i % 4], value);
    ASSERT_TRUE(SameDouble(ListCellNumber(text), std::atof(text))) << text;
  }
}

TEST(StockListTableTest, FindMatchesASearchFromTheTop) {
  std::mt19937 random(7);
  StockListTable table;
  EXPECT_EQ(table.Find("SH600000"), -1);  // never indexed
  for (int i = 0; i < 3000; ++i) {
    char code[16];
    std::snprintf(code, sizeof(code), "SH%06d", static_cast<int>(random() % 700));
    table.Append().cells[SLC_CODE] = code;
  }
  table.Append().cells[SLC_CODE] = "";  // a row without a code is found by the empty code
  table.Reindex();
  auto linear = [&](const std::string& code) {
    for (size_t i = 0; i < table.Size(); ++i) {
      if (table.Rows()[i].cells[SLC_CODE] == code) return static_cast<int>(i);
    }
    return -1;
  };
  for (int n = 0; n < 800; ++n) {
    char code[16];
    std::snprintf(code, sizeof(code), "SH%06d", n);
    ASSERT_EQ(table.Find(code), linear(code)) << code;
  }
  EXPECT_EQ(table.Find(""), linear(""));
  // The index goes with its rows.
  const std::string code = table.Rows()[2999].cells[SLC_CODE];
  const int first = linear(code);
  StockListTable other;
  other.Swap(table);
  EXPECT_EQ(table.Find(code), -1);
  EXPECT_EQ(other.Find(code), first);
  other.Clear();
  EXPECT_EQ(other.Find("SH000001"), -1);
}

// Shown rows over a table whose cells hold every kind of text the sorts meet.
struct SortFixture {
  StockListTable table;
  std::vector<ShownStockRow> rows;
  explicit SortFixture(int count) {
    std::mt19937 random(static_cast<unsigned>(count));
    const char* amounts[] = {"--", "", "9000.00", "2.00万", "1.50亿", "0.00", "-3.00", "2.00万", "12"};
    for (int i = 0; i < count; ++i) {
      StockListRow& row = table.Append();
      char text[32];
      std::snprintf(text, sizeof(text), "%s%06d", i % 3 ? "SH" : "sz", static_cast<int>(random() % 50));
      row.cells[SLC_CODE] = text;
      std::snprintf(text, sizeof(text), "%.2f", static_cast<int>(random() % 40) / 4.0);
      row.cells[SLC_PRICE] = i % 11 == 0 ? "--" : text;
      std::snprintf(text, sizeof(text), "%d.5%%", static_cast<int>(random() % 9) - 4);
      row.cells[SLC_RATE] = text;
      row.cells[SLC_NAME] = i % 2 ? "Abc" : "abd";
    }
    for (const StockListRow& row : table.Rows()) {
      ShownStockRow& shown = rows.emplace_back();
      shown.row = &row;
      *shown.OwnText(SLC_CODE) = row.cells[SLC_CODE];
      *shown.OwnText(SLC_VOLUME) = amounts[random() % (sizeof(amounts) / sizeof(amounts[0]))];
    }
  }
};

TEST(ShownRowsSortTest, SameOrderAsAStableSortWithTheListsComparator) {
  struct Case {
    int column;
    int sortType;
  } cases[] = {{SLC_VOLUME, 1}, {SLC_PRICE, 1}, {SLC_RATE, 0}, {SLC_CODE, 2}, {SLC_NAME, 2}, {SLC_PRICE, 0}};
  for (const Case& c : cases) {
    for (bool ascending : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.column << " type " << c.sortType << (ascending ? " up" : " down"));
      SortFixture fixture(257);
      std::vector<const StockListRow*> expected;
      for (const ShownStockRow& row : fixture.rows) expected.push_back(row.row);
      std::stable_sort(expected.begin(), expected.end(), [&](const StockListRow* a, const StockListRow* b) {
        auto text = [&](const StockListRow* r) {
          const size_t at = static_cast<size_t>(r - fixture.table.Rows().data());
          return fixture.rows[at].Text(c.column);
        };
        return CompareListCells(text(a).c_str(), text(b).c_str(), c.sortType, ascending) < 0;
      });
      SortShownRows(fixture.rows, c.column, c.sortType, ascending);
      ASSERT_EQ(fixture.rows.size(), expected.size());
      for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(fixture.rows[i].row, expected[i]) << i;
        ASSERT_EQ(fixture.rows[i].Text(SLC_NUMBER), std::to_string(i + 1));
      }
    }
  }
}

// ---- the list refilled in place ----

// The quote list as its skin makes it, in a paint manager without a window.
struct ListScene {
  CPaintManagerUI manager;
  CListExUI* list = nullptr;
  ListScene() {
    manager.AddStyle("listex_item_check", "checkable=\"true\" checkboxsize=\"13\" checkboxcolor=\"#FF8A93A8\"");
    list = new CListExUI();
    for (int c = 0; c < SLC_COUNT; ++c) {
      auto* item = new CListContainerHeaderItemUI();
      item->SetFixedWidth(c == SLC_FULL_CODE ? 0 : 50);
      list->Add(item);
    }
    manager.AttachDialog(list);
    list->InitListCtrl();
  }
};

// What a fill did before rows were refilled in place: every row removed, one new row per shown row.
void BuildAfresh(CListExUI* list, const std::vector<ShownStockRow>& rows) {
  list->RemoveAll();
  for (const ShownStockRow& shown : rows) {
    auto* row = new CListTextExtElementUI;
    row->SetFixedHeight(CQuoteListDlg::kRowHeight);
    list->Add(row);
    row->SetAttribute("style", "listex_item_check");
    row->SetCheckable(true);
    row->SetCheck(shown.bChecked);
    for (int col = SLC_NUMBER; col < SLC_COUNT; ++col) row->SetText(col, shown.Text(col).c_str(), shown.changes[col]);
  }
}

// selected: the row the refilled list shows selected (-1 none); a fresh build selects nothing.
void ExpectSameRows(CListExUI* refilled, CListExUI* fresh, int selected) {
  ASSERT_EQ(refilled->GetCount(), fresh->GetCount());
  EXPECT_EQ(refilled->GetCurSel(), selected);
  for (int i = 0; i < fresh->GetCount(); ++i) {
    SCOPED_TRACE(i);
    auto* a = dynamic_cast<CListTextExtElementUI*>(refilled->GetItemAt(i));
    auto* b = dynamic_cast<CListTextExtElementUI*>(fresh->GetItemAt(i));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetIndex(), i);
    EXPECT_EQ(a->GetOwner(), static_cast<IListOwnerUI*>(refilled));
    EXPECT_EQ(a->IsSelected(), i == selected);
    EXPECT_EQ(a->GetFixedHeight(), b->GetFixedHeight());
    EXPECT_EQ(a->IsCheckable(), b->IsCheckable());
    EXPECT_EQ(a->GetCheck(), b->GetCheck());
    ASSERT_EQ(a->GetColumnCount(), b->GetColumnCount());
    for (int col = 0; col < SLC_COUNT; ++col) {
      EXPECT_STREQ(a->GetText(col), b->GetText(col)) << col;
      EXPECT_EQ(a->GetChange(col), b->GetChange(col)) << col;
    }
  }
}

// One refresh: codes in table order, each with its price; "*" before a code marks it self-selected.
struct Refresh {
  const char* name;
  std::vector<std::pair<const char*, const char*>> rows;
  bool sortByPrice = false;
};

TEST(StockListFillTest, ARefillLeavesExactlyTheRowsOfAFreshBuild) {
  const Refresh refreshes[] = {
      {"first fill", {{"SH600000", "10.00"}, {"*SZ000001", "12.00"}, {"SH600519", "1500.00"}}},
      {"same codes, prices moved", {{"SH600000", "10.50"}, {"*SZ000001", "11.00"}, {"SH600519", "1500.00"}}},
      {"codes added, removed and reordered",
       {{"SZ300750", "200.00"}, {"SH600519", "1490.00"}, {"*SH601318", "45.00"}, {"SH600000", "10.50"}, {"BJ430047", "0.80"}}},
      {"a check mark cleared", {{"SZ300750", "201.00"}, {"SH600519", "1490.00"}, {"SH601318", "45.00"}}},
      {"sorted by price", {{"SZ300750", "201.00"}, {"SH600519", "1490.00"}, {"SH601318", "44.00"}, {"SZ000002", "8.00"}}, true},
      {"fewer rows", {{"SH600519", "1491.00"}}},
      {"empty", {}},
      {"grown again", {{"SH600000", "9.00"}, {"SZ000001", "13.00"}}},
  };
  ListScene refilled;
  StockListTable previous;
  for (const Refresh& refresh : refreshes) {
    SCOPED_TRACE(refresh.name);
    StockListTable current;
    for (const auto& [code, price] : refresh.rows) {
      StockListRow& row = current.Append();
      const bool self = code[0] == '*';
      row.cells[SLC_SELF] = self ? "1" : "0";
      row.cells[SLC_CODE] = row.cells[SLC_FULL_CODE] = self ? code + 1 : code;
      row.cells[SLC_NAME] = "Name";
      row.cells[SLC_PRICE] = price;
      row.cells[SLC_MARKET_VALUE] = "250000000.00";
      row.cells[SLC_VOLUME] = "50000.00";
    }
    current.Reindex();
    std::vector<ShownStockRow> shown = BuildShownRows(current, previous, RowFilter::All);
    if (refresh.sortByPrice) SortShownRows(shown, SLC_PRICE, 1, false);
    // The user's own marks on the list before the refresh: a selected row and a box clicked. The
    // selection stays with its stock, wherever the refresh puts it; a box clicked does not stay.
    std::string selectedCode;
    if (refilled.list->GetCount() > 1) {
      refilled.list->SelectItem(1, false, false);
      selectedCode = refilled.list->GetRowText(1, SLC_FULL_CODE);
      if (auto* row = dynamic_cast<CListTextExtElementUI*>(refilled.list->GetItemAt(0))) row->SetCheck(!row->GetCheck());
    }
    int selected = -1;
    for (size_t i = 0; i < shown.size() && selected < 0; ++i)
      if (!selectedCode.empty() && shown[i].Text(SLC_FULL_CODE) == selectedCode) selected = static_cast<int>(i);
    ShowStockListRows(refilled.list, shown);
    ListScene fresh;
    BuildAfresh(fresh.list, shown);
    ExpectSameRows(refilled.list, fresh.list, selected);
    previous.Swap(current);
  }
}

// A refresh in a list laid out 10 rows high over 100 rows: the selected stock's row is selected again
// wherever the new rows put it; it is brought into view when the old row was in view, and the list
// stays where the user scrolled it when the old row was out of view. A stock that left the list
// leaves nothing selected and the list where it was.
TEST(StockListFillTest, TheSelectionFollowsItsStockAndStaysInView) {
  constexpr int kRows = 100;
  const auto codeOf = [](int i) {
    char code[16];
    std::snprintf(code, sizeof code, "SH6%05d", i);
    return std::string(code);
  };
  // The table with the stock of row `stock` moved to row `to` (-1: the stock left the list).
  const auto tableWith = [&](int stock, int to) {
    std::vector<int> order;
    for (int i = 0; i < kRows; ++i)
      if (i != stock) order.push_back(i);
    if (to >= 0) order.insert(order.begin() + to, stock);
    StockListTable table;
    for (int i : order) {
      StockListRow& row = table.Append();
      row.cells[SLC_CODE] = row.cells[SLC_FULL_CODE] = codeOf(i);
      row.cells[SLC_PRICE] = "10.00";
    }
    table.Reindex();
    return table;
  };
  const struct Case {
    const char* name;
    int selected;  // the row selected before the refresh (its stock is the one moved)
    int topRow;    // the first row in view before the refresh
    int movedTo;   // where the refresh puts the stock, -1 gone
    bool wasInView;
  } cases[] = {
      {"in view, moved up out of view", 50, 45, 5, true},
      {"in view, moved down out of view", 12, 8, 90, true},
      {"in view, staying", 30, 25, 30, true},
      {"scrolled away, moved", 3, 60, 40, false},
      {"in view, gone", 50, 45, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListScene scene;
    scene.list->SetPos(RECT{0, 0, 800, 24 + 10 * CQuoteListDlg::kRowHeight});
    const StockListTable before = tableWith(c.selected, c.selected);
    ShowStockListRows(scene.list, BuildShownRows(before, StockListTable(), RowFilter::All));
    scene.list->SetPos(scene.list->GetPos());
    scene.list->SelectItem(c.selected, false, false);
    scene.list->GetBody()->SetScrollPos(SIZE{0, c.topRow * CQuoteListDlg::kRowHeight});
    ASSERT_EQ(scene.list->IsRowInView(c.selected), c.wasInView);
    const SIZE scroll = scene.list->GetBody()->GetScrollPos();

    const StockListTable after = tableWith(c.selected, c.movedTo);
    ShowStockListRows(scene.list, BuildShownRows(after, before, RowFilter::All));
    scene.list->SetPos(scene.list->GetPos());
    EXPECT_EQ(scene.list->GetCurSel(), c.movedTo);
    if (c.movedTo >= 0) {
      EXPECT_STREQ(scene.list->GetRowText(c.movedTo, SLC_FULL_CODE), codeOf(c.selected).c_str());
      auto* row = dynamic_cast<CListTextExtElementUI*>(scene.list->GetItemAt(c.movedTo));
      ASSERT_NE(row, nullptr);
      EXPECT_TRUE(row->IsSelected());
    }
    if (c.wasInView && c.movedTo >= 0) {
      const RECT view = scene.list->GetBody()->GetViewRect();
      const RECT rc = scene.list->GetItemAt(c.movedTo)->GetPos();
      EXPECT_TRUE(rc.top >= view.top && rc.bottom <= view.bottom) << "the selected row is out of view";
    } else {
      EXPECT_EQ(scene.list->GetBody()->GetScrollPos().cy, scroll.cy) << "the list moved";
    }
    for (int i = 0; i < scene.list->GetCount(); ++i) {
      if (i == c.movedTo) continue;
      auto* row = dynamic_cast<CListTextExtElementUI*>(scene.list->GetItemAt(i));
      EXPECT_FALSE(row && row->IsSelected()) << i;
    }
  }
}

TEST(StockListFillTest, AListHoldingOtherRowsIsBuiltAfresh) {
  ListScene scene;
  scene.list->Add(new CListLabelElementUI);
  scene.list->Add(new CListLabelElementUI);
  StockListTable table;
  for (const char* code : {"SH600000", "SH600001", "SH600002"}) table.Append().cells[SLC_CODE] = code;
  table.Reindex();
  std::vector<ShownStockRow> shown = BuildShownRows(table, StockListTable(), RowFilter::All);
  ShowStockListRows(scene.list, shown);
  ListScene fresh;
  BuildAfresh(fresh.list, shown);
  ExpectSameRows(scene.list, fresh.list, -1);
}

}  // namespace
