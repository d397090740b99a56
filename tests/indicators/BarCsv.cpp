/*
 * Loads the CSV fixtures for the indicator tests. IndicatorDataPath builds a path under the source
 * tree. ReadBarCsv turns each data row into a zeroed bar, and ReadColumnsCsv gathers each named
 * column into a vector of doubles. Both readers discard the first line as a header and split rows
 * with SplitLine.
 */
#include "tests/indicators/BarCsv.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Splits on every comma with no quoting, so "a,,b" gives an empty middle cell, while a trailing
// comma adds no empty last cell because getline fails at end of stream.
std::vector<std::string> SplitLine(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream ss(line);
  std::string cell;
  while (std::getline(ss, cell, ',')) cells.push_back(cell);
  return cells;
}

}  // namespace

std::string IndicatorDataPath(const std::string& name) {
  // Without KRV_SOURCE_DIR the path is relative to the working directory, so the tests then have
  // to run from the source root.
  const char* root = std::getenv("KRV_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/indicators/data/" + name;
}

std::vector<KLineBar> ReadBarCsv(const std::string& path) {
  std::vector<KLineBar> bars;
  std::ifstream in(path);
  std::string line;
  // The first line is the header and is dropped; a missing or empty file gives no bars.
  if (!std::getline(in, line)) return bars;
  while (std::getline(in, line)) {
    std::vector<std::string> c = SplitLine(line);
    // Rows with fewer than seven cells are skipped, and cells past the seventh are ignored.
    if (c.size() < 7) continue;
    KLineBar bar;
    // Clears every byte, including padding and fields not set below, so two bars read from the
    // same row are byte-identical.
    std::memset(&bar, 0, sizeof bar);
    // strtoll and strtod give 0 for a cell that is not a number, so a bad cell becomes 0 rather
    // than an error.
    bar.time = std::strtoll(c[0].c_str(), nullptr, 10);
    bar.open = std::strtod(c[1].c_str(), nullptr);
    bar.high = std::strtod(c[2].c_str(), nullptr);
    bar.low = std::strtod(c[3].c_str(), nullptr);
    bar.close = std::strtod(c[4].c_str(), nullptr);
    bar.volume = std::strtoull(c[5].c_str(), nullptr, 10);
    bar.amount = std::strtod(c[6].c_str(), nullptr);
    bars.push_back(bar);
  }
  return bars;
}

std::map<std::string, std::vector<double>> ReadColumnsCsv(const std::string& path) {
  std::map<std::string, std::vector<double>> columns;
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line)) return columns;
  std::vector<std::string> names = SplitLine(line);
  while (std::getline(in, line)) {
    std::vector<std::string> c = SplitLine(line);
    // Values go to names by position. A row shorter than the header leaves the later columns
    // shorter, and a repeated header name appends both cells to one vector.
    for (size_t k = 0; k < names.size() && k < c.size(); ++k) columns[names[k]].push_back(std::strtod(c[k].c_str(), nullptr));
  }
  return columns;
}
