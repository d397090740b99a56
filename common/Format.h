#pragma once
// Number and amount texts of the quote lists, their inverse, checks of typed numbers, the lists' sort
// comparator, colours and market region names.
#include <cstddef>
#include <vector>

#include "common/StockCode.h"
#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"

// value > base: the rise colour, value < base: the fall colour (ARGB, red 0xFFFF3232 and green
// 0xFF3FC155 exchanged when [Color] Color is 0); equal leaves `colour` as it was.
void GetRiseFallColor(DWORD& colour, double value, double base);

// 0x00RRGGBB <-> 0x00BBGGRR; the top byte is cleared.
DWORD SwapRedBlue(DWORD colour);

// True when a number can be shown as digits: finite and below 1e18 in size. NaN, infinities and the
// like of 1e308 come only from broken replies and would print as "nan", "inf" or hundreds of digits.
bool IsShownNumber(double value);
// `format` (with one double conversion) applied to value, or "--", as for a missing value, when the
// value cannot be shown (IsShownNumber).
CString FormatShownNumber(const char* format, double value);

// Volumes: "x.xx亿" above 100000000, three decimals of 万 up to 100 and for negatives, else "x.xx万".
CString FormatVolumeText(int64_t value);
// Amounts: "x.xx亿" above 1e8, "x.xx万" above 10000, else "x.xx". Both give "--" for a value that
// cannot be shown (IsShownNumber).
CString FormatAmountText(double value);
// The leading number of a list cell, times 1e8 for "亿", else times 10000 for "万"; "--" gives 0.
double ParseAmountText(const char* text);

// Digits with at most one '.' and at most one leading sign ('-' refused with noNegative); "" is valid.
bool IsNumberText(const char* text, bool noNegative);
bool IsIntegerText(const char* text);
// The order panel's spin edits: at most 15 characters and at most `decimals` after the point.
bool IsValidNumberInput(const char* text, int decimals);

// Sort order of two list cells. sortType 0: 64-bit integers, 1: amounts (ParseAmountText); for both
// a missing value ("--" or "") sorts after every present one in either direction. Any other type:
// case-blind text order. Result < 0, 0 or > 0.
int CompareListCells(const char* cell1, const char* cell2, int sortType, bool ascending);

// CompareListCells' order over the cells of one column, each cell read once: Add the cells in row
// order, then Less(a, b) orders rows a and b (by their positions in the adding order) as
// CompareListCells(cell a, cell b) < 0 would. A long sort then parses every number once instead of
// once per comparison. Text cells are compared where they lie: they must outlive the order.
class ListColumnOrder {
 public:
  ListColumnOrder(int sortType, bool ascending) : m_sortType(sortType), m_ascending(ascending) {}
  void Reserve(size_t rows);
  void Add(const char* cell);
  bool Less(size_t a, size_t b) const { return Compare(m_keys[a], m_keys[b]) < 0; }

  // What the order reads from one cell.
  struct Key {
    bool missing = false;
    long long integer = 0;
    double amount = 0;
    const char* text = "";
  };
  Key KeyOf(const char* cell) const;
  int Compare(const Key& x, const Key& y) const;

 private:
  int m_sortType;
  bool m_ascending;
  std::vector<Key> m_keys;
};

// The lists' sort callback over two rows of text cells (anything with GetText(int column)).
template <typename Row>
int CompareListItems(const Row* row1, const Row* row2, int column, int sortType, bool ascending) {
  if (!row1 || !row2) return 0;
  const char* a = row1->GetText(column);
  const char* b = row2->GetText(column);
  return CompareListCells(a ? a : "", b ? b : "", sortType, ascending);
}

// "美国", "香港", "深圳", "上海", "北京" by the code's first two characters (case-sensitive); "未知".
CString GetMarketRegionName(const StockCode& code);

// Converts the NUL-terminated UTF-8 text in buffer[0..size) to GBK in place; the rest is zeroed.
void Utf8ToGbkInPlace(char* buffer, int size);
