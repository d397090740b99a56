#pragma once
// Reading the committed fixtures: bars.csv (time,open,high,low,close,volume,amount) and the
// reference values (one named column of numbers each).
#include <map>
#include <string>
#include <vector>

#include "formula/KLineBar.h"

// A file under tests/indicators/data of the source tree.
std::string IndicatorDataPath(const std::string& name);

// The bars of a CSV file with a header line; empty when the file cannot be read.
std::vector<KLineBar> ReadBarCsv(const std::string& path);

// Every column of a CSV file with a header line, by name.
std::map<std::string, std::vector<double>> ReadColumnsCsv(const std::string& path);
