/*
 * Fetches and reads the company pages' JSON documents. FetchCompanyJson does a GET, logs a failed
 * or empty answer with the caller's texts, and hands the body to ParseCompanyJson. The readers
 * below look members up without assuming their types. DateKey turns date texts into sortable
 * integers, which ReadTotalSharePoints and IsCurrentYear build on.
 */
#include "stockpage/CompanyJson.h"

#include <cstdio>

#include "common/DateTime.h"
#include "common/HttpRequest.h"
#include "common/Log.h"
#include "market/JsonText.h"

bool FetchCompanyJson(const std::string& url, const CompanyFetchTexts& texts, Json::Value* root) {
  CHttpRequest request;
  std::string body;
  int status = 0;
  int error = 0;
  const char* className = texts.className ? texts.className : "";
  if (!request.Get(url.c_str(), &body, &status, &error)) {
    if (texts.failureText) WriteLog(texts.failureLevel, texts.failureText, status, error, className, __LINE__);
    return false;
  }
  if (body.empty()) {
    if (texts.emptyText) WriteLog(texts.emptyLevel, texts.emptyText, status, error, className, __LINE__);
    return false;
  }
  return ParseCompanyJson(body, root);
}

bool ParseCompanyJson(const std::string& body, Json::Value* root) {
  Json::Value parsed;
  if (!ParseJsonUtf8ToGbk(body, &parsed)) return false;
  // A null root is accepted and reads as an empty document, since JsonMember answers null for
  // every member of a value that is not an object.
  if (!parsed.isNull() && !parsed.isObject()) return false;
  *root = std::move(parsed);
  return true;
}

bool ReadTotalSharePoints(const Json::Value& root, std::map<int, double>* points) {
  const Json::Value& list = JsonMember(JsonData(root), "zongGuBenList");
  if (!IsJsonList(list)) return false;
  // The test sees i before the decrement, so the body runs from size-1 down to 0. It does not run
  // at all for a null or empty list.
  for (Json::ArrayIndex i = JsonListSize(list); i-- > 0;) {
    const Json::Value& element = list[i];
    std::string date;
    if (!ReadJsonText(element, "date", &date) || date.empty()) continue;
    const Json::Value& count = JsonMember(element, "zongguben");
    const JsonNumberKind kind = ProgramJsonNumberKind(count);
    if (kind != JsonNumberKind::Int && kind != JsonNumberKind::UInt) continue;
    // Walking from the last element, the one nearer the start of the list comes last and stays.
    (*points)[DateKey(date)] = count.asDouble();
  }
  return true;
}

std::string PercentEncode(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Each byte is taken as unsigned, so bytes above 0x7F index kHex in range; a space (0x20) gives
  // "%20".
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string CompanyQueryCode(const StockCode& code, bool withPrefix) {
  std::string_view text = code.view();
  // Drops the two-letter market prefix: "SH600519" gives "600519", and a code of two characters or
  // fewer gives an empty text.
  if (!withPrefix) text = text.size() > 2 ? text.substr(2) : std::string_view();
  return PercentEncode(std::string(text));
}

const Json::Value& JsonMember(const Json::Value& object, const char* name) {
  if (!object.isObject()) return Json::Value::nullSingleton();
  const Json::Value* found = object.find(name, name + std::char_traits<char>::length(name));
  return found ? *found : Json::Value::nullSingleton();
}

bool ReadJsonText(const Json::Value& object, const char* name, std::string* text) {
  const Json::Value& value = JsonMember(object, name);
  if (!value.isString()) return false;
  *text = value.asString();
  return true;
}

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

int DateKey(const std::string& text) {
  int year = 0, month = 0, day = 0;
  char sep1 = 0, sep2 = 0;
  int used = 0;
  // The leading space skips blanks, %4d and %2d cap the field widths, and %n records where the day
  // ended. "2023-06-30" gives 20230630, while "2023-06" matches only 3 fields and gives 0.
  if (std::sscanf(text.c_str(), " %4d%c%2d%c%2d%n", &year, &sep1, &month, &sep2, &day, &used) != 5) return 0;
  if (sep1 != sep2 || (sep1 != '-' && sep1 != '/')) return 0;
  const char next = text.c_str()[used];
  // Only the end of the text, a space or "T" may follow the day, so "2023-06-301" gives 0 instead
  // of being read as the 30th.
  if (next != '\0' && next != ' ' && next != 'T') return 0;
  if (year < 100 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return 0;
  return year * 10000 + month * 100 + day;
}

bool IsCurrentYear(const std::string& text, time_t now) {
  const int key = DateKey(text);
  if (key == 0) return false;
  // The year of the market's calendar (UTC+8), which dates the reports, not of this computer's.
  struct tm today {};
  if (!MarketCalendarTime(now, today)) return false;
  // Compares the key's year (20230630 / 10000 = 2023) with the calendar year.
  return key / 10000 == today.tm_year + 1900;
}
