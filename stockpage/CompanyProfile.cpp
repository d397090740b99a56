/*
 * Reads the profile page's fields and the executives' labels from their parsed documents; a field
 * that is absent or not a string stays empty.
 */
#include "stockpage/CompanyProfile.h"

#include "stockpage/CompanyJson.h"

std::string IndentProfileText(const std::string& text) {
  static const char kIndent[] = "        ";
  std::string out = kIndent;
  // The 64 extra bytes leave room for eight indents of eight spaces before the string has to grow.
  out.reserve(text.size() + 64);
  for (char c : text) {
    out += c;
    if (c == '\n') out += kIndent;
  }
  return out;
}

CompanyProfileTexts ReadCompanyProfile(const Json::Value& root) {
  const Json::Value& data = JsonData(root);
  CompanyProfileTexts texts;
  ReadJsonText(data, "properName", &texts.name);
  ReadJsonText(data, "industry", &texts.industry);
  ReadJsonText(data, "ticker", &texts.exchange);
  ReadJsonText(data, "countryName", &texts.address);
  std::string profile;
  if (ReadJsonText(data, "fullProfile", &profile)) texts.profile = IndentProfileText(profile);
  return texts;
}

std::vector<std::string> ReadExecutiveLabels(const Json::Value& root) {
  const Json::Value& data = JsonData(root);
  std::vector<std::string> labels;
  if (!data.isArray()) return labels;
  // Declared outside the loop, so an element lacking a field reuses the previous element's value.
  // For example, an element with only the name "B" after "A(CEO)" gives "B(CEO)".
  std::string name;
  std::string duty;
  for (Json::ArrayIndex i = 0; i < data.size(); ++i) {
    const Json::Value& element = data[i];
    ReadJsonText(element, "Full_Name", &name);
    ReadJsonText(element, "job_function_code", &duty);
    if (!name.empty()) labels.push_back(name + "(" + duty + ")");
  }
  return labels;
}
