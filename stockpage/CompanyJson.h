#pragma once
// The company pages' one way of fetching and reading their JSON documents: a blocking GET (at most
// kHttpWaitMs on the caller's thread), the body parsed as UTF-8 with every string converted to GBK
// once, a root that must be null or an object, and typed reads that skip what is missing or of
// another type.
#include <ctime>
#include <map>
#include <string>

#include <json/value.h>

#include "common/StockCode.h"
#include "market/JsonNumbers.h"

// The log lines of one call site: each a format taking the HTTP status, the error code, the class
// name and a source line. A null text logs nothing.
struct CompanyFetchTexts {
  const char* emptyText;
  int emptyLevel;
  const char* failureText;
  int failureLevel;
  const char* className;
};

// GET `url` and read its body into `root`. False (with the call site's line logged) when the request
// fails or answers nothing, and false without a log line when the body does not parse or its root is
// neither null nor an object.
bool FetchCompanyJson(const std::string& url, const CompanyFetchTexts& texts, Json::Value* root);
// The reading of a fetched body: false when it does not parse or its root is neither null nor an
// object; `root` is then left as it was.
bool ParseCompanyJson(const std::string& body, Json::Value* root);

// The code as an endpoint takes it: the whole code ("SH600519") or the part after the market prefix
// ("600519"), percent-encoded for the query.
std::string CompanyQueryCode(const StockCode& code, bool withPrefix);
// "%" and two hex digits for every byte that is not a letter, digit, "-", ".", "_" or "~".
std::string PercentEncode(const std::string& text);

// Member `name` of an object; null for a missing member or a value that is not an object.
const Json::Value& JsonMember(const Json::Value& object, const char* name);
// "data" under the root.
inline const Json::Value& JsonData(const Json::Value& root) { return JsonMember(root, "data"); }
// The member's text when it is a string; false (and `text` untouched) otherwise.
bool ReadJsonText(const Json::Value& object, const char* name, std::string* text);
// A list is usable when it is null (no elements) or an array.
inline bool IsJsonList(const Json::Value& value) { return value.isNull() || value.isArray(); }
inline Json::ArrayIndex JsonListSize(const Json::Value& value) { return value.isArray() ? value.size() : 0; }

// The share capital's points: date key -> count, from "data"."zongGuBenList", an element taken only
// with a "date" text and a whole-number "zongguben" (the earlier element of one date wins). False,
// with nothing added, when the list is neither null nor an array.
bool ReadTotalSharePoints(const Json::Value& root, std::map<int, double>* points);

// year * 10000 + month * 100 + day of a date text ("2023-06-30", "2023/6/30", optionally followed by a
// time); 0 for a text that is not a date.
int DateKey(const std::string& text);
// Whether the date falls in the year of `now` read at UTC+8 (the market's calendar); false for an empty text or one that is not a date.
bool IsCurrentYear(const std::string& text, time_t now);
