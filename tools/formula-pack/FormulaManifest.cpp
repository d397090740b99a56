/*
 * Parses the formula manifest line by line into ManifestFormula records. A "name:" line opens a
 * new record, and each keyed line that follows fills the newest record. A "formula:" line switches
 * to collecting text lines, joined by newlines, until a line reading "end". A line before the
 * first name:, an unknown key, a bad field or unfinished text stops parsing with an error that
 * names the path and line. Records already parsed stay in the vector.
 */
#include "tools/formula-pack/FormulaManifest.h"

#include <fstream>
#include <sstream>

namespace {

// Strips spaces, tabs and CRs from both ends. A line made only of these becomes empty.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// If s begins with prefix, rest gets the trimmed remainder. For example, "name:  RSI " gives
// "RSI".
bool StartsWith(const std::string& s, const char* prefix, std::string& rest) {
  std::string p(prefix);
  if (s.compare(0, p.size(), p) != 0) return false;
  rest = Trim(s.substr(p.size()));
  return true;
}

}  // namespace

bool ReadManifest(const std::string& path, std::vector<ManifestFormula>& formulas, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::string raw, value;
  int number = 0;
  // current points into formulas. It is reset to back() right after each push_back, so
  // reallocation never leaves it stale.
  ManifestFormula* current = nullptr;
  bool inText = false;
  auto fail = [&](const std::string& what) {
    error = path + ":" + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(in, raw)) {
    ++number;
    std::string line = Trim(raw);
    // Inside text, each line is trimmed, so indentation is lost, and empty or # lines are kept as
    // text.
    if (inText) {
      if (line == "end") {
        inText = false;
        continue;
      }
      if (!current->text.empty()) current->text += "\n";
      current->text += line;
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    if (StartsWith(line, "name:", value)) {
      formulas.push_back({});
      current = &formulas.back();
      current->name = value;
      current->line = number;
      continue;
    }
    if (!current) return fail("a block starts with name:");
    if (StartsWith(line, "category:", value)) {
      current->category = value;
    } else if (StartsWith(line, "placement:", value)) {
      // A non-numeric value makes std::stoi throw instead of returning an error message.
      current->placement = std::stoi(value);
      if (current->placement < 0 || current->placement > 3) return fail("placement is 0 to 3");
    } else if (StartsWith(line, "param:", value)) {
      ManifestParam p;
      std::istringstream fields(value);
      // Four whitespace-separated fields are read. For example, "param: N 14 2 100" gives name N,
      // default 14 and range 2 to 100. Extra fields are ignored.
      if (!(fields >> p.name >> p.value >> p.lowest >> p.highest)) return fail("param: name default lowest highest");
      // The ninth parameter of a block is refused.
      if (current->params.size() >= 8) return fail("at most 8 parameters");
      current->params.push_back(p);
    } else if (line == "formula:") {
      inText = true;
    } else {
      return fail("unknown line: " + line);
    }
  }
  // The file ended inside a formula text.
  if (inText) return fail("formula text without end");
  return true;
}
