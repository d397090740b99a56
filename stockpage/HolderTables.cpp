/*
 * Maps the four holder tables to their tab option and list names by index, and turns one holder
 * JSON element into the six cells of a table row. The share counts come out scaled to 亿 or 万, and
 * the change column is also given as a percentage of the position.
 */
#include "stockpage/HolderTables.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "stockpage/CompanyJson.h"
#include "stockpage/ReportChartScale.h"

namespace {

const char* const kTabOptions[kHolderTableCount] = {"holder_JJCY_tab", "holder_JGCY_tab", "holder_GDCY_tab",
                                                     "holder_NBCY_tab"};
const char* const kListNames[kHolderTableCount] = {"gongTongChiYouList", "jiGouChiYou", "shidaChiYou", "neiBuYou"};

// A number that is not finite counts as missing.
double FiniteNumber(const std::string& text) {
  const double value = std::atof(text.c_str());
  return std::isfinite(value) ? value : 0.0;
}

}  // namespace

// An index outside 0..kHolderTableCount-1 gives nullptr.
const char* HolderTabOption(int index) { return index >= 0 && index < kHolderTableCount ? kTabOptions[index] : nullptr; }
const char* HolderListName(int index) { return index >= 0 && index < kHolderTableCount ? kListNames[index] : nullptr; }

// Case-blind; null or an unknown name gives -1.
int FindHolderTab(const char* optionName) {
  if (!optionName) return -1;
  for (int i = 0; i < kHolderTableCount; ++i) {
    if (strcasecmp(optionName, kTabOptions[i]) == 0) return i;
  }
  return -1;
}

std::string FormatShareCount(double value) {
  // Bounds are strict: 123456789 gives "1.23亿", 50000 gives "5.00万", 10000 stays "10000.00".
  if (std::fabs(value) > 100000000) return FormatDouble("%.2f亿", value / 100000000);
  if (std::fabs(value) > 10000) return FormatDouble("%.2f万", value / 10000);
  return FormatDouble("%.2f", value);
}

std::array<std::string, kHolderColumnCount> HolderRowCells(const Json::Value& element) {
  std::array<std::string, kHolderColumnCount> cells;
  ReadJsonText(element, "holderName", &cells[0]);
  ReadJsonText(element, "date", &cells[5]);
  double position = 0;
  double change = 0;
  std::string text;
  if (ReadJsonText(element, "position", &text)) {
    position = FiniteNumber(text);
    cells[1] = FormatShareCount(position);
  }
  if (ReadJsonText(element, "position_pctos", &text)) cells[2] = FormatDouble("%.2f%%", FiniteNumber(text));
  if (ReadJsonText(element, "position_chg", &text)) {
    change = FiniteNumber(text);
    cells[3] = change == 0 ? std::string("不变") : FormatShareCount(change);
  }
  // A missing or zero position gives "0.00%" instead of dividing by zero; a position of 2000000
  // with a change of 500000 gives 25.00%.
  cells[4] = position == 0 ? std::string("0.00%") : FormatDouble("%.2f%%", change / position * 100);
  return cells;
}

// A null text counts as 0.
double HolderCellNumber(const char* text) { return text ? FiniteNumber(text) : 0.0; }
