#pragma once
// The shareholder page's four holder lists without their window: which JSON array feeds which tab,
// and the six cells of one holder. UI-free; texts are GBK.
#include <array>
#include <string>

#include <json/value.h>

constexpr int kHolderTableCount = 4;
constexpr int kHolderColumnCount = 6;

// Tab 0..3: option name and array under "data"; null outside the range.
const char* HolderTabOption(int index);
const char* HolderListName(int index);
// The tab of an option name (case-blind); -1 for any other name.
int FindHolderTab(const char* optionName);

// Share counts: "%.2f亿" above 100000000 (by absolute value), "%.2f万" above 10000, else "%.2f".
std::string FormatShareCount(double value);

// holderName, position, position_pctos as "%.2f%%", position_chg ("不变" for 0), the change over the
// position as "%.2f%%" ("0.00%" for a position of 0), date. A field that is missing or not a string
// leaves its cell empty; its number counts as 0.
std::array<std::string, kHolderColumnCount> HolderRowCells(const Json::Value& element);

// The numeric value a coloured cell (columns 3 and 4) is compared with 0 by; units are ignored.
double HolderCellNumber(const char* text);
