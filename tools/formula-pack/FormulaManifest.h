#pragma once
// Reader of the readable formula sources (formula/library/*.txt): blocks of "name:", "category:",
// "placement:", "param:" lines and a "formula:" ... "end" text. Texts stay UTF-8 here.
#include <string>
#include <vector>

struct ManifestParam {
  std::string name;
  float value = 0, lowest = 0, highest = 0;
};

struct ManifestFormula {
  std::string name, category, text;
  int placement = 0;
  std::vector<ManifestParam> params;
  int line = 0;  // where the block starts, for messages
};

// Parses the manifest; false with a message naming the line on a malformed block.
bool ReadManifest(const std::string& path, std::vector<ManifestFormula>& formulas, std::string& error);
