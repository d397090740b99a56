/*
 * Turns the news and notice documents into rows of title, date and link. Each field is read only
 * when it is a string, so a missing one leaves that field of the row empty.
 */
#include "stockpage/CompanyNews.h"

#include <algorithm>

#include "market/JsonNumbers.h"
#include "stockpage/CompanyJson.h"

bool ReadNewsRows(const Json::Value& root, std::vector<CompanyNewsRow>* rows) {
  // Cleared first, so a false return leaves no rows and a repeated call does not append to the
  // earlier ones.
  rows->clear();
  const Json::Value& list = JsonData(root);
  if (!IsJsonList(list)) return false;
  rows->reserve(JsonListSize(list));
  for (Json::ArrayIndex i = 0; i < JsonListSize(list); ++i) {
    const Json::Value& element = list[i];
    CompanyNewsRow& row = rows->emplace_back();
    ReadJsonText(element, "post_title", &row.title);
    ReadJsonText(element, "meta_value", &row.date);
    ReadJsonText(element, "guid", &row.link);
  }
  return true;
}

bool ReadNoticeRows(const Json::Value& root, std::vector<CompanyNewsRow>* rows) {
  rows->clear();
  const Json::Value& list = JsonMember(JsonData(root), "data");
  if (!IsJsonList(list)) return false;
  rows->reserve(JsonListSize(list));
  for (Json::ArrayIndex i = 0; i < JsonListSize(list); ++i) {
    const Json::Value& element = list[i];
    CompanyNewsRow& row = rows->emplace_back();
    // Only a title read as a string is filtered; otherwise the row's title stays empty.
    if (ReadJsonText(element, "title", &row.title)) {
      // A "?" is taken out of notice titles, also the one a character without a GBK form became.
      row.title.erase(std::remove(row.title.begin(), row.title.end(), '?'), row.title.end());
    }
    row.date = JsonMillisToLocalDate(JsonMember(element, "createTime"));
    ReadJsonText(element, "herf", &row.link);
  }
  return true;
}
