#include "tools/marketsim/MarketData.h"

#include "tools/marketsim/MarketIndices.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace marketsim {
namespace {

// Syllables of plausible company names (UTF-8).
const char* const kHeads[] = {"华", "中", "东", "海", "天", "金", "新", "长", "国", "恒", "宏", "万",
                              "鼎", "盛", "瑞", "安", "泰", "博", "永", "凯", "信", "嘉", "隆", "兴"};
const char* const kMiddles[] = {"科", "达", "通", "源", "丰", "远", "明", "昌", "锦", "润", "航", "能",
                                "晨", "光", "力", "创", "城", "湖", "江", "山"};
const char* const kTails[] = {"科技", "电子", "银行", "药业", "股份", "集团", "能源", "地产", "证券", "汽车",
                              "化工", "材料", "传媒", "食品", "电气", "环保", "软件", "医疗", "物流", "矿业"};

constexpr int64_t kDay = 86400;
// Trading minutes of the synthetic session: 09:30 to 15:00 market time, shown as UTC+8.
constexpr int64_t kSessionOpen = (9 * 60 + 30) * 60 - 8 * 3600;
constexpr int kSessionMinutes = 330;

uint32_t Mix(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  return h;
}

double Unit(uint32_t h) { return (Mix(h, 0x51ED27u) & 0xFFFFFF) / double(0x1000000); }  // [0, 1)
double Signed(uint32_t h) { return Unit(h) * 2.0 - 1.0; }                                 // [-1, 1)

double Round2(double v) { return std::round(v * 100.0) / 100.0; }

// The day whose session the market shows at `now`: until a day's open the last session still
// stands (its quotes and trades), as a quote server shows it overnight.
int64_t ShownDay(int64_t now) {
  const int64_t day = now / kDay;
  return now < day * kDay + kSessionOpen ? day - 1 : day;
}

}  // namespace

std::string UpperCode(const std::string& code) {
  std::string out = code;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string CodeText(const std::string& field) { return field.substr(0, field.find('\0')); }

MarketData::MarketData(uint32_t seed, int aShareCount) : m_seed(seed) {
  for (const char* market : {"CNS", "HKS", "USS"}) {
    for (SimIndustry& industry : IndustriesOf(market)) m_industries.push_back(std::move(industry));
  }
  const int part = std::max(1, aShareCount / 5);
  AddStocks("SH", "CNS", "CNC_SHA", 600000, part * 2, 6, 3, 120);
  AddStocks("SZ", "CNS", "CNC_SZA", 1, part, 6, 2, 80);
  AddStocks("SZ", "CNS", "CNC_Gem", 300001, part, 6, 5, 150);
  AddStocks("SH", "CNS", "CNC_KechuangPlate", 688001, part / 2, 6, 10, 300);
  AddStocks("BJ", "CNS", "CNC_BJA", 830001, part / 2, 6, 3, 40);
  AddStocks("HK", "HKS", "HKC_MAIN", 1, aShareCount / 2, 5, 0.5, 400);
  AddUsStocks(aShareCount / 2);
  // Stocks the terminal opens by itself (the stock page starts on SH600519) exist in every market
  // size, under their real names.
  const char* const known[][3] = {{"SH600519", "贵州茅台", "CNC_SHA"}, {"SZ000001", "平安银行", "CNC_SZA"},
                                  {"HK00700", "腾讯控股", "HKC_MAIN"}, {"USAAPL", "苹果", "USC_STOCK"}};
  for (const auto& k : known) {
    const SimStock* found = Find(k[0]);
    if (!found) {
      const std::string code = k[0];
      const std::string market = code.compare(0, 2, "HK") == 0 ? "HKS" : code.compare(0, 2, "US") == 0 ? "USS" : "CNS";
      SimStock s;
      s.code = code;
      s.marketType = market;
      s.board = k[2];
      s.industry = IndustriesOf(market).front().code;
      s.varieties = std::string(39, '0');
      s.varieties[28] = 'Y';
      s.lastClose = 100;
      s.floatShares = 1000000000;
      s.seed = Mix(m_seed, static_cast<uint32_t>(std::hash<std::string>()(s.code)));
      m_index[s.code] = m_stocks.size();
      m_stocks.push_back(std::move(s));
      found = &m_stocks.back();
    }
    const_cast<SimStock*>(found)->name = k[1];
  }
  // The indices of the status bar and the index pages, at their usual levels; they belong to no
  // board, so no stock list shows them (but the Hong Kong list of all stocks, whose page picks them
  // out by name).
  for (const SimIndexInfo& index : IndexTable()) {
    if (Find(index.code)) continue;
    SimStock s;
    s.code = index.code;
    s.name = index.name;
    s.marketType = index.marketType;
    s.board = index.board;
    s.industry = IndustriesOf(s.marketType).front().code;
    s.varieties = std::string(39, '0');
    // The Hong Kong list of all indices leaves out a code without the flag.
    s.varieties[28] = s.marketType == "CNS" ? '0' : 'Y';
    s.useFlag = 0;  // not traded: no previous/next stock paging lands on one
    s.lastClose = index.level;
    // The Hong Kong list shows an index with a market value, so those get a nominal share count.
    s.floatShares = s.marketType == "CNS" ? 0 : 1000000000;
    s.seed = Mix(m_seed, static_cast<uint32_t>(std::hash<std::string>()(s.code)));
    m_index[s.code] = m_stocks.size();
    m_stocks.push_back(std::move(s));
  }
}

void MarketData::AddStocks(const std::string& prefix, const std::string& marketType, const std::string& board,
                           int first, int count, int width, double minPrice, double maxPrice) {
  std::mt19937 rng(m_seed ^ Mix(first, count));
  const std::vector<SimIndustry> industries = IndustriesOf(marketType);
  for (int i = 0; i < count; ++i) {
    std::string digits = std::to_string(first + i);
    digits.insert(0, std::max(0, width - int(digits.size())), '0');
    SimStock s;
    s.code = prefix + digits;
    s.name = std::string(kHeads[rng() % std::size(kHeads)]) + kMiddles[rng() % std::size(kMiddles)] +
             kTails[rng() % std::size(kTails)];
    s.marketType = marketType;
    s.board = board;
    s.industry = industries[rng() % industries.size()].code;
    s.varieties = std::string(39, '0');
    s.varieties[28] = (rng() % 3 == 0) ? 'N' : 'Y';
    s.lastClose = Round2(minPrice * std::pow(maxPrice / minPrice, (rng() % 10000) / 10000.0));
    s.floatShares = int64_t(1 + rng() % 5000) * 1000000;
    s.seed = Mix(m_seed, static_cast<uint32_t>(std::hash<std::string>()(s.code)));
    // A few A-shares under special treatment, so that screening has names to leave out.
    if (marketType == "CNS" && s.seed % 23 == 5) s.name = (s.seed % 2 ? "*ST" : "ST") + s.name;
    m_index[s.code] = m_stocks.size();
    m_stocks.push_back(std::move(s));
  }
}

void MarketData::AddUsStocks(int count) {
  const char* const fixed[] = {"AAPL", "MSFT", "GOOG", "AMZN", "TSLA", "BABA", "JD", "PDD", "NIO", "BIDU"};
  std::mt19937 rng(m_seed ^ 0x5553u);
  const std::vector<SimIndustry> usIndustries = IndustriesOf("USS");
  for (int i = 0; i < count; ++i) {
    std::string ticker;
    if (i < int(std::size(fixed))) {
      ticker = fixed[i];
    } else {
      int n = i;
      do {
        ticker.insert(ticker.begin(), char('A' + n % 26));
        n /= 26;
      } while (n > 0);
      ticker.insert(0, "Q");
    }
    SimStock s;
    s.code = "US" + ticker;
    s.name = std::string(kHeads[rng() % std::size(kHeads)]) + kTails[rng() % std::size(kTails)];
    s.marketType = "USS";
    s.board = (i % 4 == 0) ? "USC_CHINA_STOCK" : "USC_STOCK";
    s.industry = usIndustries[rng() % usIndustries.size()].code;
    s.varieties = std::string(39, '0');
    s.varieties[28] = 'Y';
    s.lastClose = Round2(1 + (rng() % 50000) / 100.0);
    s.floatShares = int64_t(1 + rng() % 9000) * 1000000;
    s.seed = Mix(m_seed, static_cast<uint32_t>(std::hash<std::string>()(s.code)));
    if (m_index.count(s.code)) continue;
    m_index[s.code] = m_stocks.size();
    m_stocks.push_back(std::move(s));
  }
}

const SimStock* MarketData::Find(const std::string& code) const {
  auto it = m_index.find(UpperCode(CodeText(code)));
  return it == m_index.end() ? nullptr : &m_stocks[it->second];
}

// The close of a day: a seeded random walk from the stock's reference close, one step per day
// from a fixed anchor, kept per stock once it has been walked.
double MarketData::DayClose(const SimStock& stock, int64_t day) const {
  constexpr int64_t kAnchor = 19000;  // days since 1970
  constexpr int64_t kDays = 8000;
  std::lock_guard<std::mutex> hold(m_walkMutex);
  std::vector<double>& walk = m_walks[stock.code];
  if (walk.empty()) {
    walk.resize(kDays);
    double price = stock.lastClose;
    for (int64_t d = 0; d < kDays; ++d) {
      double step = 0.02 * Signed(Mix(stock.seed, static_cast<uint32_t>(kAnchor + d)));
      price *= 1.0 + step - 0.002 * std::log(price / stock.lastClose);
      walk[d] = std::max(0.01, Round2(price));
    }
  }
  return walk[std::clamp<int64_t>(day - kAnchor, 0, kDays - 1)];
}

// The day's session minute by minute (running high, low, volume and amount), walked once per stock
// and day so that a quote costs a look-up. Under m_pathMutex.
const std::vector<SimQuote>& MarketData::DayPath(const SimStock& stock, int64_t day) const {
  if (day != m_pathDay) {
    m_paths.clear();
    m_pathDay = day;
  }
  std::vector<SimQuote>& path = m_paths[stock.code];
  if (!path.empty()) return path;
  SimQuote q;
  q.lastClose = DayClose(stock, day - 1);
  const double close = DayClose(stock, day);
  q.open = Round2(q.lastClose * (1 + 0.01 * Signed(Mix(stock.seed, uint32_t(day)))));
  q.high = q.low = q.price = q.open;
  q.time = day * kDay + kSessionOpen;
  path.reserve(kSessionMinutes + 1);
  path.push_back(q);
  for (int m = 1; m <= kSessionMinutes; ++m) {
    double target = q.open + (close - q.open) * m / kSessionMinutes;
    q.price = Round2(std::max(0.01, target * (1 + 0.003 * Signed(Mix(stock.seed ^ uint32_t(day), uint32_t(m))))));
    q.high = std::max(q.high, q.price);
    q.low = std::min(q.low, q.price);
    const double lots = std::floor(50 + 2000 * Unit(Mix(stock.seed, uint32_t(day * 1000 + m))));
    q.volume += lots;
    q.amount += lots * 100 * q.price;
    q.time += 60;
    path.push_back(q);
  }
  return path;
}

SimQuote MarketData::QuoteAt(const SimStock& stock, int64_t now) const {
  const int64_t day = ShownDay(now);
  const int minute = static_cast<int>(std::clamp<int64_t>((now - day * kDay - kSessionOpen) / 60, 0, kSessionMinutes));
  std::lock_guard<std::mutex> hold(m_pathMutex);
  return DayPath(stock, day)[minute];
}

std::vector<SimBar> MarketData::Bars(const SimStock& stock, int period, int count, int64_t now) const {
  static const int64_t kSeconds[] = {0, 60, 300, 900, 1800, 3600, kDay, 7 * kDay, 30 * kDay, 365 * kDay};
  const int64_t span = kSeconds[std::clamp(period, 1, 9)];
  count = std::clamp(count, 0, 5000);
  std::vector<SimBar> bars;
  bars.reserve(count);
  const int64_t last = now - now % span;
  for (int i = count - 1; i >= 0; --i) {
    const int64_t t = last - i * span;
    const uint32_t h = Mix(stock.seed ^ uint32_t(period), uint32_t(t / 60));
    SimBar b;
    b.time = t;
    b.close = period >= 6 ? DayClose(stock, t / kDay) : Round2(DayClose(stock, t / kDay) * (1 + 0.004 * Signed(h)));
    b.open = Round2(b.close * (1 + 0.01 * Signed(h ^ 1)));
    b.high = Round2(std::max(b.open, b.close) * (1 + 0.008 * Unit(h ^ 2)));
    b.low = Round2(std::min(b.open, b.close) * (1 - 0.008 * Unit(h ^ 3)));
    b.volume = std::floor(1000 + 50000 * Unit(h ^ 4)) * (period >= 6 ? 20 : 1);
    b.amount = b.volume * 100 * (b.open + b.close) / 2;
    bars.push_back(b);
  }
  return bars;
}

std::vector<SimTick> MarketData::Ticks(const SimStock& stock, int64_t now) const {
  std::vector<SimTick> ticks;
  const int64_t day = ShownDay(now);
  const int64_t open = day * kDay + kSessionOpen;
  for (int64_t t = open; t <= now && t <= open + kSessionMinutes * 60; t += 60) {
    SimQuote q = QuoteAt(stock, t);
    ticks.push_back({t, q.price, q.volume, q.amount});
  }
  return ticks;
}

void MarketData::Levels(const SimStock& stock, const SimQuote& quote, std::vector<std::pair<double, int>>* bids,
                        std::vector<std::pair<double, int>>* asks) const {
  const double tick = quote.price < 10 ? 0.01 : quote.price < 100 ? 0.02 : 0.05;
  for (int i = 0; i < 10; ++i) {
    const uint32_t h = Mix(stock.seed, uint32_t(quote.time / 3 + i));
    bids->push_back({Round2(quote.price - tick * (i + 1)), int(10 + 900 * Unit(h))});
    asks->push_back({Round2(quote.price + tick * (i + 1)), int(10 + 900 * Unit(h ^ 7))});
  }
}

std::vector<const SimStock*> MarketData::Select(const std::string& marketType, const std::string& board,
                                                const std::string& industry) const {
  std::vector<const SimStock*> out;
  for (const auto& s : m_stocks) {
    if (!marketType.empty() && s.marketType != marketType) continue;
    if (!board.empty() && s.board != board && s.marketType != board) continue;
    if (!industry.empty() && s.industry != industry) continue;
    out.push_back(&s);
  }
  return out;
}

}  // namespace marketsim
