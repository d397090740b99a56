#include "tools/marketsim/MarketData.h"

#include "tools/marketsim/MarketClock.h"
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

constexpr int64_t kDay = kDaySeconds;

uint32_t Mix(uint32_t a, uint32_t b) { return SeedMix(a, b); }


// Smooth seeded noise in [-1, 1]: values at whole x, eased in between.
double SmoothNoise(uint32_t seed, double x) {
  const double whole = std::floor(x);
  const double u = x - whole;
  const double w = u * u * (3 - 2 * u);
  const auto i = static_cast<uint32_t>(static_cast<int64_t>(whole));
  const double a = SeedSigned(Mix(seed, i)), b = SeedSigned(Mix(seed, i + 1));
  return a + (b - a) * w;
}

// Days since 1970-01-01 of the first trading days the synthetic market knows of.
constexpr int64_t kFirstListing = 7672;   // 1991-01-03
constexpr int64_t kLastListing = 17532;   // 2018-01-01
}  // namespace

uint32_t SeedMix(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  return h;
}

double SeedUnit(uint32_t h) { return (SeedMix(h, 0x51ED27u) & 0xFFFFFF) / double(0x1000000); }
double SeedSigned(uint32_t h) { return SeedUnit(h) * 2.0 - 1.0; }
double RoundToCent(double v) { return std::round(v * 100.0) / 100.0; }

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
  // size, under made-up names of their own like every other stock.
  const char* const known[][3] = {{"SH600519", "黔峰酒业", "CNC_SHA"}, {"SZ000001", "鹏湾银行", "CNC_SZA"},
                                  {"HK00700", "港星网络", "HKC_MAIN"}, {"USAAPL", "西岸科技", "USC_STOCK"}};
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
    s.lastClose = RoundToCent(minPrice * std::pow(maxPrice / minPrice, (rng() % 10000) / 10000.0));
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
    s.lastClose = RoundToCent(1 + (rng() % 50000) / 100.0);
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

// The close of a day: the stock's reference close moved by smooth noise of several lengths (weeks
// to years) and a step of the day's own. Any day costs the same few hashes, so a request builds only
// the days it answers with.
double MarketData::DayClose(const SimStock& stock, int64_t day) const {
  static const struct {
    double length, amplitude;
  } kOctaves[] = {{3, 0.015}, {11, 0.04}, {47, 0.09}, {190, 0.17}, {800, 0.28}};
  const double calm = IsSimIndex(stock) ? 0.5 : 1.0;
  double move = 0;
  uint32_t octave = 0;
  for (const auto& o : kOctaves) {
    move += o.amplitude * SmoothNoise(stock.seed ^ (0x01000193u * ++octave), static_cast<double>(day) / o.length);
  }
  move += 0.008 * SeedSigned(Mix(stock.seed, static_cast<uint32_t>(day)));
  return std::max(0.01, RoundToCent(stock.lastClose * std::exp(calm * move)));
}

int64_t MarketData::ListingDay(const SimStock& stock) const {
  int64_t day = IsSimIndex(stock) ? kFirstListing
                                  : kFirstListing + Mix(stock.seed, 0x115Du) % (kLastListing - kFirstListing);
  while (!IsTradingDay(day)) ++day;
  return day;
}

SimBar MarketData::DayBar(const SimStock& stock, int64_t day) const {
  return DayBar(stock, day, DayClose(stock, TradingDayBefore(day - 1, 0)));
}

SimBar MarketData::DayBar(const SimStock& stock, int64_t day, double prevClose) const {
  const uint32_t h = Mix(stock.seed ^ 0xD1B54A35u, static_cast<uint32_t>(day));
  const double swing = IsSimIndex(stock) ? 0.004 : 0.012;
  SimBar b;
  b.time = day * kDay;
  b.open = RoundToCent(std::max(0.01, prevClose * (1 + swing * SeedSigned(Mix(stock.seed, uint32_t(day))))));
  b.close = DayClose(stock, day);
  b.high = RoundToCent(std::max(b.open, b.close) * (1 + swing * SeedUnit(h)));
  b.low = std::max(0.01, RoundToCent(std::min(b.open, b.close) * (1 - swing * SeedUnit(h ^ 1))));
  b.volume = std::floor(TradedMinutes(MarketOf(stock)) * 1050 * (0.6 + 0.8 * SeedUnit(h ^ 2)));
  b.amount = std::round(b.volume * 100 * (b.open + b.high + b.low + b.close) / 4);
  return b;
}

// The day's session minute by minute (running high, low, volume and amount): from the day bar's
// open to its close, touching its high and its low once each, its volume spread over the minutes.
std::vector<SimQuote> MarketData::WalkDay(const SimStock& stock, int64_t day) const {
  const SimMarket market = MarketOf(stock);
  const int minutes = TradedMinutes(market);
  const double lastClose = DayClose(stock, TradingDayBefore(day - 1, 0));
  const SimBar bar = DayBar(stock, day, lastClose);
  const uint32_t h = Mix(stock.seed ^ 0x2545F491u, static_cast<uint32_t>(day));
  const int highAt = 1 + static_cast<int>(h % static_cast<uint32_t>(minutes - 1));
  int lowAt = 1 + static_cast<int>((h / 7919u) % static_cast<uint32_t>(minutes - 1));
  if (lowAt == highAt) lowAt = highAt == 1 ? 2 : highAt - 1;
  const double noise = IsSimIndex(stock) ? 0.0008 : 0.003;
  std::vector<double> weight(minutes + 1, 0.0);
  double total = 0;
  for (int m = 1; m <= minutes; ++m) total += weight[m] = 50 + 2000 * SeedUnit(Mix(stock.seed, uint32_t(day * 1000 + m)));
  // Stamps count from the open: no computer changes its clock during a session.
  const int64_t openStamp = StampOfWall(day * kDay + kOpenMinute * 60);
  std::vector<SimQuote> path;
  path.reserve(minutes + 1);
  SimQuote q;
  q.lastClose = lastClose;
  q.open = q.high = q.low = q.price = bar.open;
  q.time = openStamp;
  path.push_back(q);
  double share = 0;
  for (int m = 1; m <= minutes; ++m) {
    const double target = bar.open + (bar.close - bar.open) * m / minutes;
    const double wander = target * (1 + noise * SeedSigned(Mix(stock.seed ^ uint32_t(day), uint32_t(m))));
    q.price = m == minutes ? bar.close
              : m == highAt ? bar.high
              : m == lowAt  ? bar.low
                            : std::clamp(RoundToCent(wander), bar.low, bar.high);
    q.high = std::max(q.high, q.price);
    q.low = std::min(q.low, q.price);
    share += weight[m];
    const double volume = m == minutes ? bar.volume : std::floor(bar.volume * share / total);
    q.amount += (volume - q.volume) * 100 * q.price;
    q.volume = volume;
    if (m == minutes) q.amount = bar.amount;  // the day's total as its bar gives it
    q.time = openStamp + (WallMinuteOfTraded(market, m) - kOpenMinute) * 60;
    path.push_back(q);
  }
  return path;
}

// The last day walked of each stock is kept, so that a quote costs a look-up. Under m_pathMutex.
const std::vector<SimQuote>& MarketData::DayPath(const SimStock& stock, int64_t day) const {
  auto& kept = m_paths[stock.code];
  if (kept.first != day || kept.second.empty()) kept = {day, WalkDay(stock, day)};
  return kept.second;
}

SimQuote MarketData::QuoteAt(const SimStock& stock, int64_t now) const {
  return QuoteAtWall(stock, WallClock(MarketOf(stock), now));
}

SimQuote MarketData::QuoteAtWall(const SimStock& stock, int64_t wall) const {
  const SessionPosition at = PositionAt(MarketOf(stock), wall);
  return PointOfDay(stock, at.day, at.traded);
}

SimQuote MarketData::PointOfDay(const SimStock& stock, int64_t day, int traded) const {
  std::lock_guard<std::mutex> hold(m_pathMutex);
  const auto& path = DayPath(stock, day);
  return path[static_cast<size_t>(std::clamp(traded, 0, static_cast<int>(path.size()) - 1))];
}

std::vector<SimTick> MarketData::Ticks(const SimStock& stock, int64_t now) const {
  const SessionPosition at = PositionAt(MarketOf(stock), WallClock(MarketOf(stock), now));
  std::lock_guard<std::mutex> hold(m_pathMutex);
  const auto& path = DayPath(stock, at.day);
  std::vector<SimTick> ticks;
  for (int m = 0; m <= at.traded && m < static_cast<int>(path.size()); ++m) {
    ticks.push_back({path[m].time, path[m].price, path[m].volume, path[m].amount});
  }
  return ticks;
}

void MarketData::Levels(const SimStock& stock, const SimQuote& quote, std::vector<std::pair<double, int>>* bids,
                        std::vector<std::pair<double, int>>* asks) const {
  const double tick = quote.price < 10 ? 0.01 : quote.price < 100 ? 0.02 : 0.05;
  for (int i = 0; i < 10; ++i) {
    const uint32_t h = Mix(stock.seed, uint32_t(quote.time / 3 + i));
    bids->push_back({RoundToCent(quote.price - tick * (i + 1)), int(10 + 900 * SeedUnit(h))});
    asks->push_back({RoundToCent(quote.price + tick * (i + 1)), int(10 + 900 * SeedUnit(h ^ 7))});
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
