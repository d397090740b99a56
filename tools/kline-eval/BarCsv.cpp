#include "tools/kline-eval/BarCsv.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

bool ParseRow(const std::string& line, KLineBar& bar) {
  std::memset(&bar, 0, sizeof(bar));
  std::istringstream in(line);
  std::string field[7];
  for (int i = 0; i < 7; ++i)
    if (!std::getline(in, field[i], ',')) return false;
  char* end = nullptr;
  auto number = [&](const std::string& s, double& out) {
    out = std::strtod(s.c_str(), &end);
    // The whole field must parse. A trailing CR is allowed so that CRLF files work on the last
    // field.
    return !s.empty() && end && (*end == '\0' || *end == '\r');
  };
  double v[7];
  for (int i = 0; i < 7; ++i)
    if (!number(field[i], v[i])) return false;
  // A negative volume is refused before the cast to an unsigned type.
  if (v[5] < 0) return false;
  // time is truncated toward zero.
  bar.time = static_cast<int64_t>(v[0]);
  bar.open = v[1];
  bar.high = v[2];
  bar.low = v[3];
  bar.close = v[4];
  bar.volume = static_cast<uint64_t>(v[5]);
  bar.amount = v[6];
  return true;
}

}  // namespace

bool ReadBarCsv(const std::string& path, std::vector<KLineBar>& bars, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line == "\r") continue;
    if (number == 1 && line.rfind("time", 0) == 0) continue;  // the header
    KLineBar bar;
    if (!ParseRow(line, bar)) {
      error = path + ":" + std::to_string(number) + ": expected time,open,high,low,close,volume,amount";
      return false;
    }
    bars.push_back(bar);
  }
  return true;
}
