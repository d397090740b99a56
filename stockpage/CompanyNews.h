#pragma once
// The rows of the news and notice pages: title, date and the item's link. UI-free; texts are GBK.
#include <string>
#include <vector>

#include <json/value.h>

struct CompanyNewsRow {
  std::string title;
  std::string date;
  std::string link;
};

// News: the array "data"; post_title, meta_value and guid as they come. Notices: the array "data"
// inside "data"; title without any "?", createTime (a real number of milliseconds) as the local date
// "%Y-%m-%d", "herf". Every element makes a row, also one without a usable field. False (no rows)
// when the array is neither null nor an array.
bool ReadNewsRows(const Json::Value& root, std::vector<CompanyNewsRow>* rows);
bool ReadNoticeRows(const Json::Value& root, std::vector<CompanyNewsRow>* rows);
