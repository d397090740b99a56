#pragma once
// What the company profile page takes from its two documents: the profile fields under "data" and
// the executives' labels. UI-free; texts are GBK.
#include <string>
#include <vector>

#include <json/value.h>

struct CompanyProfileTexts {
  std::string name;      // properName
  std::string industry;  // industry
  std::string exchange;  // ticker
  std::string address;   // countryName
  std::string profile;   // fullProfile, every paragraph indented by eight spaces; empty when missing
};

CompanyProfileTexts ReadCompanyProfile(const Json::Value& root);
// Eight spaces before the text and after every "\n".
std::string IndentProfileText(const std::string& text);
// "name(duty)" for each element of the "data" array, in order. The name and the duty carry over from
// one element to the next when an element lacks them; nothing is added before the first name. A
// "data" that is not an array gives none.
std::vector<std::string> ReadExecutiveLabels(const Json::Value& root);
