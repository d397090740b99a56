/*
 * Builds the new-issue query and reads its JSON answer into rows, and checks whether a link from
 * the answer is an absolute http or https address. The envelope is checked step by step before any
 * row is made. Rows go into a local vector that replaces *rows only once every check has passed,
 * so a rejected answer leaves the caller's list untouched.
 */
#include "market/NewStockList.h"

#include <strings.h>

#include "market/JsonNumbers.h"
#include "market/JsonText.h"

namespace {

// The texts are GBK already (ParseJsonUtf8ToGbk); any other type of value gives an empty text.
std::string StringField(const Json::Value& object, const char* name) {
  const Json::Value& value = object[name];
  return value.isString() ? value.asString() : std::string();
}

}  // namespace

std::string NewStockQueryUrl(const std::string& baseUrl) { return baseUrl + "?type=1&pageNum=1&pageSize=100"; }

bool ParseNewStockList(const std::string& utf8Body, std::vector<NewStockRow>* rows) {
  Json::Value root;
  if (!ParseJsonUtf8ToGbk(utf8Body, &root)) return false;
  if (!root.isObject()) return false;  // null has no "state" either
  const Json::Value& state = root["state"];
  if (!state.isInt() || state.asInt() != 1) return false;
  const Json::Value& outer = root["data"];
  // A missing outer "data" reads as null. It then yields a null inner value, which gives true and
  // no rows.
  if (!outer.isNull() && !outer.isObject()) return false;
  const Json::Value& inner = outer.isObject() ? outer["data"] : Json::Value::nullSingleton();
  if (!inner.isNull() && !inner.isArray()) return false;
  std::vector<NewStockRow> out;
  if (inner.isArray()) {
    out.reserve(inner.size());
    for (Json::ArrayIndex i = 0; i < inner.size(); ++i) {
      const Json::Value& element = inner[i];
      // The row is added before the type check, so an element that is not an object still takes
      // its place as an empty row and rows stay aligned with the array.
      NewStockRow& row = out.emplace_back();
      if (!element.isObject()) continue;
      row.symbol = StringField(element, "symbol");
      row.companyName = StringField(element, "companyName");
      row.price = StringField(element, "price");
      // The key is read as "dateRriced", exactly as spelled in the answer.
      row.date = JsonMillisToLocalDate(element["dateRriced"]);
      row.url = StringField(element, "symbolUrl");
    }
  }
  *rows = std::move(out);
  return true;
}

bool IsOpenableWebUrl(const std::string& url) {
  size_t hostStart = 0;
  // The scheme is compared without regard to case. A text shorter than the scheme fails the
  // comparison, so "http" alone is rejected.
  if (strncasecmp(url.c_str(), "http://", 7) == 0) {
    hostStart = 7;
  } else if (strncasecmp(url.c_str(), "https://", 8) == 0) {
    hostStart = 8;
  } else {
    return false;
  }
  if (url.size() <= hostStart || url[hostStart] == '/') return false;
  for (char c : url) {
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;  // no spaces or control characters
  }
  return true;
}
