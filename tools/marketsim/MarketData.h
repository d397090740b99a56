#pragma once
// The synthetic market of the local server: a few thousand A-share, Hong Kong and US stocks with
// Chinese names, industries, seeded random-walk K-lines, intraday ticks and order books. Everything
// is a pure function of the seed, the stock and the time asked for, so answers are repeatable.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace marketsim {

struct SimStock {
  std::string code;        // "SH600519"
  std::string name;        // UTF-8
  std::string marketType;  // "CNS", "HKS", "USS"
  std::string board;       // "CNC_SHA", "CNC_SZA", "CNC_Gem", "CNC_KechuangPlate", "CNC_BJA", "HKC_MAIN", "USC_STOCK"
  std::string industry;    // industry code
  std::string varieties;   // 39 characters; character 28 is the stock flag
  int useFlag = 2;         // 2: tradable
  double lastClose = 0;
  int64_t floatShares = 0;
  uint32_t seed = 0;
};

struct SimIndustry {
  std::string code;
  int classMode = 2;
  std::string name;    // UTF-8
  std::string enName;
};

struct SimQuote {
  double price = 0, open = 0, high = 0, low = 0, lastClose = 0;
  double volume = 0;  // lots of 100 shares
  double amount = 0;
  int64_t time = 0;
};

struct SimBar {
  int64_t time = 0;
  double open = 0, high = 0, low = 0, close = 0, volume = 0, amount = 0;
};

struct SimTick {
  int64_t time = 0;
  double price = 0, volume = 0, amount = 0;  // running totals of the day
};

class MarketData {
 public:
  MarketData(uint32_t seed, int aShareCount);

  const std::vector<SimStock>& Stocks() const { return m_stocks; }
  const std::vector<SimIndustry>& Industries() const { return m_industries; }
  // The stock of a code, compared without regard to case; null when unknown.
  const SimStock* Find(const std::string& code) const;

  // The quote at real time now, on the stock's market clock: the day's session up to that moment;
  // before a day's open, the close of the last session. Its time is a stamp (see MarketClock.h).
  SimQuote QuoteAt(const SimStock& stock, int64_t now) const;
  // The same at a wall-clock time of the stock's market.
  SimQuote QuoteAtWall(const SimStock& stock, int64_t wall) const;
  // The day's point after `traded` minutes of trading (0 .. TradedMinutes), stamped.
  SimQuote PointOfDay(const SimStock& stock, int64_t day, int traded) const;
  // The whole day of a trading day (wall day): open, high, low, close, volume and amount as its
  // session ends; time is the wall day's midnight (a wall value). prevClose: the close of the
  // trading day before, when the caller has it already.
  SimBar DayBar(const SimStock& stock, int64_t day) const;
  SimBar DayBar(const SimStock& stock, int64_t day, double prevClose) const;
  // The close of a wall day.
  double DayClose(const SimStock& stock, int64_t day) const;
  // The first trading day of the stock (wall day): no bar is older.
  int64_t ListingDay(const SimStock& stock) const;
  // The minute points of the session shown at now, up to now, oldest first (before a day's open,
  // the whole last session), stamped.
  std::vector<SimTick> Ticks(const SimStock& stock, int64_t now) const;
  // Ten bid and ten ask levels (price, quantity) around the quote.
  void Levels(const SimStock& stock, const SimQuote& quote, std::vector<std::pair<double, int>>* bids,
              std::vector<std::pair<double, int>>* asks) const;
  // Stocks of a board or market, for rank lists.
  std::vector<const SimStock*> Select(const std::string& marketType, const std::string& board,
                                      const std::string& industry) const;

 private:
  void AddStocks(const std::string& prefix, const std::string& marketType, const std::string& board, int first,
                 int count, int width, double minPrice, double maxPrice);
  void AddUsStocks(int count);

  std::vector<SimQuote> WalkDay(const SimStock& stock, int64_t day) const;
  const std::vector<SimQuote>& DayPath(const SimStock& stock, int64_t day) const;

  uint32_t m_seed;
  mutable std::mutex m_pathMutex;
  // The last day walked of each stock: its wall day and its points.
  mutable std::map<std::string, std::pair<int64_t, std::vector<SimQuote>>> m_paths;
  std::vector<SimStock> m_stocks;
  std::vector<SimIndustry> m_industries;
  std::map<std::string, std::size_t> m_index;  // upper-case code -> position
};

// The seeded hashes every synthetic value comes from: a 32-bit mix of two values, and a mix as a
// number in [0, 1).
uint32_t SeedMix(uint32_t a, uint32_t b);
double SeedUnit(uint32_t h);
// A mix as a number in [-1, 1), and a price rounded to the cent.
double SeedSigned(uint32_t h);
double RoundToCent(double v);

// Upper-case ASCII copy, for codes.
std::string UpperCode(const std::string& code);
// The text of a code field up to its first NUL byte.
std::string CodeText(const std::string& field);

}  // namespace marketsim
