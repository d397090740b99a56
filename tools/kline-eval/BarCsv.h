#pragma once
// Bars from a CSV file with the header time,open,high,low,close,volume,amount (time in seconds since
// 1970). Used by kline-eval and by the tests that run formulas over fixture files.
#include <string>
#include <vector>

#include "formula/KLineBar.h"

// False with a message naming the line when the file cannot be read or a row is malformed.
bool ReadBarCsv(const std::string& path, std::vector<KLineBar>& bars, std::string& error);
