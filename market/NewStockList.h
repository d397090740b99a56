#pragma once
// The US new-issue list: the query sent to the [URL] NewStock address and the reading of its JSON
// answer {"state": 1, "data": {"data": [ {"symbol", "companyName", "price", "dateRriced",
// "symbolUrl"} ... ]}}. UI-free: the rank list shows the rows.
#include <string>
#include <vector>

struct NewStockRow {
  std::string symbol;       // GBK, as every text of the body
  std::string companyName;
  std::string price;        // the price range as sent
  std::string date;         // "%Y-%m-%d" of "dateRriced", empty unless it is a real number
  std::string url;          // "symbolUrl", the web page
};

// "<base>?type=1&pageNum=1&pageSize=100".
std::string NewStockQueryUrl(const std::string& baseUrl);

// Reads the body as it came (UTF-8); the texts of the rows are GBK. False when the list must stay as it was: the text does not
// parse, the root is not an object, "state" is not the integer 1, or the outer "data" is neither an
// object nor missing/null, or the inner "data" neither an array nor missing/null. A missing or null
// inner array gives true and no rows. Elements that are not objects give empty rows; fields of
// another type leave their cells empty.
bool ParseNewStockList(const std::string& utf8Body, std::vector<NewStockRow>* rows);

// Whether a link from the answer may be opened: an absolute http or https address.
bool IsOpenableWebUrl(const std::string& url);
