/*
 * Serves the terminal's company pages over HTTP: Answer takes any path under /company/, reads the
 * stock and report parameters from the query, and returns JSON built from a hash of the stock
 * code, so one code always shows the same invented company on every page. Dates come from the
 * current time in China's calendar. Under one mutex, every request under the prefix is counted and
 * its query kept, and an answer set by SetFixture for an exact path is returned in place of the
 * generated one. CompanyUrl turns the terminal's [URL] keys into these paths.
 */
#include "tools/marketsim/CompanyHttp.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <vector>

namespace marketsim {

namespace {

// Answer uses sizeof minus one as the prefix length without its terminating NUL, both to match the
// path and to cut the prefix off.
const char kPrefix[] = "/company/";

struct Endpoint {
  const char* key;   // [URL] key
  const char* name;  // path under /company/
};

// CompanyUrl looks keys up here, and each name matches one branch of Answer.
const Endpoint kEndpoints[] = {{"CompanyBaseInfo", "baseinfo"}, {"CompanySeniorInfo", "senior"}, {"Notice", "notice"},
                               {"News", "news"},                 {"Finance", "finance"},         {"QueryStockEquity", "equity"}};

// A stable number per stock, so that every page shows the same company.
uint32_t Seed(const std::string& code) {
  // FNV-1a over the code's bytes; callers pass the bare code, so "SH600519" and "600519" seed the
  // same company.
  uint32_t h = 2166136261u;
  for (char c : code) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// Escapes quotes and backslashes with a backslash and writes a newline as \n, enough for the fixed
// texts these pages use.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out;
}

std::string Quote(const std::string& text) { return "\"" + Escape(text) + "\""; }

// Fixed(1234.5) gives "1234.50"; decimals sets the digits after the point.
std::string Fixed(double value, int decimals = 2) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The value of one hex digit of either case, or -1 so Decode can reject the escape.
int PercentValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Form decoding: "a%2Bb+c" becomes "a+b c"; a '%' not followed by two hex digits is copied as it
// stands.
std::string Decode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() + 0 && PercentValue(text[i + 1]) >= 0 && PercentValue(text[i + 2]) >= 0) {
      out += static_cast<char>(PercentValue(text[i + 1]) * 16 + PercentValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i] == '+' ? ' ' : text[i];
    }
  }
  return out;
}

// Returns the decoded value of the first pair whose decoded name matches; pairs without '=' are
// skipped, and a missing name gives an empty string.
std::string QueryValue(const std::string& query, const std::string& name) {
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(start, end - start);
    const size_t eq = pair.find('=');
    if (eq != std::string::npos && Decode(pair.substr(0, eq)) == name) return Decode(pair.substr(eq + 1));
    // After the last pair end equals the size, so start passes it and the loop stops.
    start = end + 1;
  }
  return std::string();
}

// The code without a market prefix ("SH600519" -> "600519").
std::string Bare(const std::string& code) {
  // Only strips when the code is longer than two and both leading characters are letters, so "SH"
  // alone is kept.
  if (code.size() > 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
      std::isalpha(static_cast<unsigned char>(code[1]))) {
    return code.substr(2);
  }
  return code;
}

// Chooses by the first digit of the bare code: 6 gives Shanghai, 8 or 4 Beijing, and anything
// else, an empty code included, Shenzhen.
const char* Exchange(const std::string& stockId) {
  if (!stockId.empty() && stockId[0] == '6') return "上海证券交易所";
  if (!stockId.empty() && (stockId[0] == '8' || stockId[0] == '4')) return "北京证券交易所";
  return "深圳证券交易所";
}

// The ten-entry tables are indexed by decimal digits of the seed, the twelve-entry name tables by
// mod 12, and kDuties gives one officer row per entry.
const char* const kNameHeads[] = {"华泰", "中科", "恒瑞", "东方", "长江", "金山", "海天", "新奥", "国联", "天润"};
const char* const kNameTails[] = {"科技", "医药", "电子", "能源", "食品", "材料", "智能", "制造", "通信", "物流"};
const char* const kIndustries[] = {"信息技术", "医疗保健", "电子元件", "新能源", "食品饮料",
                                   "基础化工", "工业自动化", "机械设备", "通信设备", "交通运输"};
const char* const kCities[] = {"北京", "上海", "深圳", "杭州", "广州", "成都", "南京", "武汉", "苏州", "西安"};
const char* const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "周", "吴", "徐", "孙"};
const char* const kGiven[] = {"建国", "海峰", "丽华", "志强", "晓明", "文静", "国平", "思远", "雪梅", "立新", "佳怡", "永刚"};
const char* const kDuties[] = {"董事长", "总经理", "财务总监", "董事会秘书", "副总经理", "独立董事", "监事会主席", "首席技术官"};
const char* const kFunds[] = {"易方达", "华夏", "南方", "嘉实", "广发", "富国", "汇添富", "博时", "招商", "工银瑞信"};

std::string CompanyName(const std::string& stockId) {
  const uint32_t s = Seed(stockId);
  // The tail takes the same seed digit as the industry in ProfileBody, so a company's name and
  // industry belong together.
  return std::string(kNameHeads[s % 10]) + kNameTails[(s / 10) % 10] + "股份有限公司";
}

// The company pages' dates are China's calendar (UTC+8, the protocol's frame), whatever zone this
// computer has.
std::tm ChinaDate(time_t t) {
  // Shifting by eight hours before gmtime_r gives the China date whatever zone the host has.
  const time_t shifted = t + 8 * 3600;
  std::tm date{};
  gmtime_r(&shifted, &date);
  return date;
}

// Today(3) is the China date three days ago as "YYYY-MM-DD".
std::string Today(int daysBack = 0) {
  const std::tm date = ChinaDate(std::time(nullptr) - static_cast<time_t>(daysBack) * 86400);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &date);
  return text;
}

int CurrentYear() { return ChinaDate(std::time(nullptr)).tm_year + 1900; }

}  // namespace

// An unknown key gives an empty string.
std::string CompanyUrl(const std::string& root, const std::string& key) {
  for (const Endpoint& e : kEndpoints) {
    if (key == e.key) return root + kPrefix + e.name;
  }
  return std::string();
}

std::string CompanyHttp::ProfileBody(const std::string& stockId) {
  const uint32_t s = Seed(stockId);
  const std::string name = CompanyName(stockId);
  const std::string industry = kIndustries[(s / 10) % 10];
  // The founding year runs from 1990 to 2014, and the city digit is the one countryName uses too.
  const std::string profile = name + "成立于" + std::to_string(1990 + s % 25) + "年，总部位于" + kCities[(s / 100) % 10] +
                              "，主要从事" + industry + "相关产品的研发、生产和销售，产品远销海内外。\n公司坚持以技术创新为核心，" +
                              "拥有国家级企业技术中心和多项发明专利，近年来持续加大研发投入，经营业绩稳步增长。\n" +
                              "公司秉承\"诚信、创新、共赢\"的经营理念，致力于成为行业领先的综合服务商。";
  return "{\"state\":1,\"data\":{\"stockId\":" + Quote(stockId) + ",\"properName\":" + Quote(name) +
         ",\"industry\":" + Quote(industry) + ",\"ticker\":" + Quote(Exchange(stockId)) +
         ",\"countryName\":" + Quote(std::string("中国") + kCities[(s / 100) % 10]) + ",\"fullProfile\":" + Quote(profile) +
         "}}";
}

std::string CompanyHttp::SeniorBody(const std::string& stockId) {
  const uint32_t s = Seed(stockId);
  std::string body = "{\"state\":1,\"data\":[";
  for (size_t i = 0; i < std::size(kDuties); ++i) {
    if (i) body += ',';
    // Index steps of 7 and 5 through the twelve-entry tables give the eight officers differing
    // names.
    const std::string person = std::string(kSurnames[(s + i * 7) % 12]) + kGiven[(s / 3 + i * 5) % 12];
    body += "{\"Full_Name\":" + Quote(person) + ",\"job_function_code\":" + Quote(kDuties[i]) + "}";
  }
  return body + "]}";
}

std::string CompanyHttp::NewsBody(const std::string& code, const std::string& root) {
  // The code arrives from the stockName parameter; Bare strips a market prefix before the name is
  // made.
  const std::string name = CompanyName(Bare(code));
  const char* const topics[] = {"发布三季度报告，营收同比增长", "获北向资金连续增持", "召开年度股东大会",
                                "新产品正式发布，市场反响热烈", "与多家机构签署战略合作协议", "研发投入创历史新高",
                                "入选行业龙头企业名单", "回购计划实施进展公告"};
  std::string body = "{\"state\":1,\"data\":[";
  for (int i = 0; i < 30; ++i) {
    if (i) body += ',';
    char time[16];
    // " HH:MM" with the hour 9 to 16 and the minute (i*17)%60, e.g. i=3 gives " 12:51"; i/2 days
    // back puts two items on each day over fifteen days.
    std::snprintf(time, sizeof time, " %02d:%02d", 9 + i % 8, (i * 17) % 60);
    // Dropping the last 18 bytes removes the six-character company suffix, three bytes each in
    // UTF-8, leaving the short name.
    body += "{\"post_title\":" + Quote(name.substr(0, name.size() - 18) + topics[i % 8]) +
            ",\"meta_value\":" + Quote(Today(i / 2) + time) + ",\"guid\":" +
            Quote(root + kPrefix + "page/news/" + Bare(code) + "/" + std::to_string(i)) + "}";
  }
  return body + "]}";
}

std::string CompanyHttp::NoticeBody(const std::string& code, const std::string& root) {
  const std::string name = CompanyName(Bare(code));
  const char* const kinds[] = {"关于召开临时股东大会的通知", "董事会决议公告", "关于回购股份进展的公告",
                               "关于获得政府补助的公告", "年度业绩预告", "关于使用闲置资金购买理财产品的公告"};
  // UTC midnight of today; each notice sits three days before the one above it, stamped eight
  // hours after that midnight, in milliseconds.
  const int64_t today = static_cast<int64_t>(std::time(nullptr)) / 86400 * 86400;
  // The total of 24 matches the loop's count.
  std::string body = "{\"state\":1,\"data\":{\"total\":24,\"data\":[";
  for (int i = 0; i < 24; ++i) {
    if (i) body += ',';
    const int64_t millis = (today - int64_t(i) * 3 * 86400 + 8 * 3600) * 1000;
    body += "{\"title\":" + Quote(name + kinds[i % 6]) + ",\"createTime\":" + std::to_string(millis) +
            ",\"herf\":" + Quote(root + kPrefix + "page/notice/" + Bare(code) + "/" + std::to_string(i)) + "}";
  }
  return body + "]}}";
}

std::string CompanyHttp::FinanceBody(const std::string& stockId, int reportType, int reportScope) {
  const uint32_t s = Seed(stockId);
  // Sales range from 3000 to 92999, margin from 5% to 27%, and one seed in five has a loss year.
  const double sales0 = 3000 + s % 90000;        // millions, the latest year
  const double margin = 0.05 + (s % 23) / 100.0;  // net margin
  const bool lossYear = s % 5 == 0;               // some companies had a bad year
  std::vector<std::string> dates;
  std::vector<double> scales;  // size of each period against the latest year
  const int year = CurrentYear();
  // reportType 2 gives five year ends from last year back, each 0.9 times the size of the one
  // after it.
  if (reportType == 2) {
    for (int i = 0; i < 5; ++i) {
      dates.push_back(std::to_string(year - 1 - i) + "-12-31");
      scales.push_back(std::pow(0.9, i));
    }
  } else {
    // The four latest quarter ends before today, newest first.
    const std::string today = Today();
    const char* const ends[] = {"-12-31", "-09-30", "-06-30", "-03-31"};
    // ISO dates compare correctly as strings; a quarter end equal to today is left out. In May,
    // for example, this gives this year's -03-31, then last year's -12-31, -09-30 and -06-30.
    for (int y = year; static_cast<int>(dates.size()) < 4; --y) {
      for (const char* end : ends) {
        const std::string date = std::to_string(y) + end;
        if (date < today && dates.size() < 4) {
          dates.push_back(date);
          scales.push_back(0.25 * std::pow(0.97, static_cast<double>(scales.size())));
        }
      }
    }
  }
  std::string body = "{\"state\":1,\"data\":[";
  for (size_t i = 0; i < dates.size(); ++i) {
    const double k = scales[i];
    const double sales = sales0 * k;
    // For a loss company the third period (i == 2) reports a net loss of 0.6 times its usual
    // profit.
    const double net = sales * margin * (lossYear && i == 2 ? -0.6 : 1.0);
    std::vector<std::pair<const char*, std::string>> fields;
    // reportScope 1 gives the income fields, 3 the cash-flow fields, and any other value, 0 from a
    // missing parameter included, the assets and debt set.
    if (reportScope == 1) {
      fields = {{"netIncome", Fixed(net)},
                {"netMgn", Fixed(net / sales * 100)},
                {"epsDile", Fixed(net / (800 + s % 4000))},
                {"sales", Fixed(sales)},
                {"grossInc", Fixed(sales * 0.42)},
                {"intInc", Fixed(sales * 0.012)},
                {"nonIntInc", Fixed(sales * 0.004)},
                {"operExpOth", Fixed(sales * 0.031)},
                {"operExpTot", Fixed(sales * 0.21)},
                {"operInc", Fixed(sales * 0.21 + net * 0.3)},
                {"intExpTot", Fixed(sales * 0.008)},
                {"nonIntExp", Fixed(sales * 0.002)},
                {"ptxXordChrg", Fixed(-sales * 0.0015)},
                {"ptxXordCr", Fixed(sales * 0.0009)},
                {"ptxInc", Fixed(net * 1.25)},
                {"incTax", Fixed(net * 0.25)},
                {"divPfd", Fixed(0)}};
    } else if (reportScope == 3) {
      const double cash = net * 1.2 + sales * 0.03;
      fields = {{"fundsOperGross", Fixed(cash * 1.1)},
                {"wkcapChg", Fixed(-sales * 0.02)},
                {"chgCashCf", Fixed(cash * 0.3)},
                {"loanIncrCf", Fixed(sales * 0.05)},
                {"loanDecrCf", Fixed(-sales * 0.04)},
                {"acqBusCf", Fixed(-sales * 0.01)},
                {"saleAssetsBusC", Fixed(sales * 0.003)},
                {"investSourcesCf", Fixed(-sales * 0.06)},
                {"cashOnly", Fixed(cash)},
                {"finCf", Fixed(-sales * 0.025)},
                {"freeCfFcfe", Fixed(cash * 0.7)},
                {"ffDivCf", Fixed(-net * 0.3)}};
    } else {
      const double assets = sales * 1.8;
      const double debt = assets * (0.25 + (s % 40) / 100.0);
      fields = {{"assets", Fixed(assets)},
                {"debt", Fixed(debt)},
                {"chgCashCf", Fixed(net * 0.3)},
                {"saleBusCf", Fixed(sales * 0.003)},
                {"divCf", Fixed(-net * 0.3)},
                {"operGross", Fixed(assets - debt)},
                {"wkcapChg", Fixed(-sales * 0.02)},
                {"acqBusCf", Fixed(-sales * 0.01)},
                {"incrCf", Fixed(sales * 0.05)},
                {"decrCf", Fixed(-sales * 0.04)}};
    }
    if (i) body += ',';
    body += "{\"stockId\":" + Quote(stockId) + ",\"date\":" + Quote(dates[i]);
    // Every value is sent as a JSON string, not as a number.
    for (const auto& [name, value] : fields) body += std::string(",\"") + name + "\":" + Quote(value);
    body += "}";
  }
  return body + "]}";
}

std::string CompanyHttp::EquityBody(const std::string& stockId) {
  const uint32_t s = Seed(stockId);
  // Total shares run from 800 million to 2.799 billion in steps of one million.
  const int64_t shares = 800000000LL + static_cast<int64_t>(s % 2000) * 1000000LL;
  const int year = CurrentYear();
  std::string body = "{\"state\":1,\"data\":{\"zongGuBenList\":[";
  const char* const ends[] = {"-06-30", "-12-31"};
  for (int i = 0; i < 5; ++i) {
    if (i) body += ',';
    const int y = year - 1 - i / 2;
    // i=0 is last year's -12-31, i=1 its -06-30, i=2 the year before's -12-31, and so on; the
    // share count drops by a fortieth at each step back.
    const std::string date = std::to_string(y) + ends[1 - i % 2];
    body += "{\"date\":" + Quote(date) + ",\"zongguben\":" + std::to_string(shares - i * (shares / 40)) + "}";
  }
  body += "]";
  const char* const lists[] = {"gongTongChiYouList", "jiGouChiYou", "shidaChiYou", "neiBuYou"};
  for (int l = 0; l < 4; ++l) {
    body += std::string(",\"") + lists[l] + "\":[";
    // The third list has ten holders, the others eight.
    const int count = l == 2 ? 10 : 8;
    for (int i = 0; i < count; ++i) {
      if (i) body += ',';
      std::string holder;
      if (l == 3) {
        holder = std::string(kSurnames[(s + i * 5) % 12]) + kGiven[(s / 7 + i * 3) % 12];
      } else if (l == 2 && i == 0) {
        // The first six bytes are the company's first two characters in UTF-8.
        holder = CompanyName(stockId).substr(0, 6) + "集团有限公司";
      } else {
        holder = std::string(kFunds[(s + i) % 10]) + (l == 0 ? "成长混合型证券投资基金" : "基金管理有限公司");
      }
      // The third list's holder i holds 30%/(i+1) of the shares and the others 2%/(i+1), the
      // insider list divided by 50; its first holder shows "30.0000" percent.
      const double position = static_cast<double>(shares) * (l == 2 ? 0.3 / (i + 1) : 0.02 / (i + 1)) / (l == 3 ? 50 : 1);
      // Changes repeat in threes: none, a rise of 5% and a fall of 3%.
      const double change = i % 3 == 0 ? 0 : (i % 3 == 1 ? position * 0.05 : -position * 0.03);
      body += "{\"holderName\":" + Quote(holder) + ",\"position\":" + Quote(Fixed(position, 0)) +
              ",\"position_pctos\":" + Quote(Fixed(position / static_cast<double>(shares) * 100, 4)) +
              ",\"position_chg\":" + Quote(Fixed(change, 0)) + ",\"date\":" + Quote(std::to_string(year) + "-09-30") + "}";
    }
    body += "]";
  }
  return body + "}}";
}

bool CompanyHttp::Answer(const std::string& path, const std::string& query, const std::string& root,
                         HttpAnswer* answer) {
  // Returning false leaves paths outside the prefix to other handlers.
  if (path.compare(0, sizeof(kPrefix) - 1, kPrefix) != 0) return false;
  {
    // Only counting, the query record and the fixture lookup hold the lock; the bodies are built
    // after it is released.
    std::lock_guard<std::mutex> hold(m_mutex);
    ++m_counts[path];
    m_lastQuery[path] = query;
    // A fixture matches the exact path whatever the query, and the request has already been
    // counted.
    auto fixture = m_fixtures.find(path);
    if (fixture != m_fixtures.end()) {
      *answer = fixture->second;
      return true;
    }
  }
  const std::string name = path.substr(sizeof(kPrefix) - 1);
  *answer = HttpAnswer();
  // The page/ links that the news and notice items give get a stub HTML page headed by the rest of
  // the path.
  if (name.compare(0, 5, "page/") == 0) {
    answer->type = "text/html; charset=utf-8";
    answer->body = "<html><body><h1>" + name.substr(5) + "</h1></body></html>\n";
  } else if (name == "baseinfo") {
    answer->body = ProfileBody(Bare(QueryValue(query, "stockId")));
  } else if (name == "senior") {
    answer->body = SeniorBody(Bare(QueryValue(query, "stockId")));
  } else if (name == "news") {
    answer->body = NewsBody(QueryValue(query, "stockName"), root);
  } else if (name == "notice") {
    answer->body = NoticeBody(QueryValue(query, "stockId"), root);
  } else if (name == "finance") {
    answer->body = FinanceBody(Bare(QueryValue(query, "stockId")), std::atoi(QueryValue(query, "reportType").c_str()),
                               std::atoi(QueryValue(query, "reportScope").c_str()));
  } else if (name == "equity") {
    answer->body = EquityBody(Bare(QueryValue(query, "stockId")));
  } else {
    // An unknown name under the prefix gets 404, yet Answer still returns true, so no other
    // handler sees the path.
    answer->status = 404;
    answer->type = "text/plain";
    answer->body = "not found\n";
  }
  return true;
}

// A later fixture for the same path replaces the earlier one.
void CompanyHttp::SetFixture(const std::string& path, const HttpAnswer& answer) {
  std::lock_guard<std::mutex> hold(m_mutex);
  m_fixtures[path] = answer;
}

// Counts and last queries are kept.
void CompanyHttp::ClearFixtures() {
  std::lock_guard<std::mutex> hold(m_mutex);
  m_fixtures.clear();
}

// A path never requested counts 0.
int CompanyHttp::RequestCount(const std::string& path) const {
  std::lock_guard<std::mutex> hold(m_mutex);
  auto it = m_counts.find(path);
  return it == m_counts.end() ? 0 : it->second;
}

// Empty for a path never requested.
std::string CompanyHttp::LastQuery(const std::string& path) const {
  std::lock_guard<std::mutex> hold(m_mutex);
  auto it = m_lastQuery.find(path);
  return it == m_lastQuery.end() ? std::string() : it->second;
}

}  // namespace marketsim
