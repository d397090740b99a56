#pragma once
// The single trades of a stock's day on the local market server. Each minute of the day's path is
// split into a few trades whose volumes add up to the minute's volume and whose last trade is at the
// minute's closing price, so that the trade list (30009), the volume per price (30011), the
// order-book pushes and the minute points (30008) tell one story: the pushed day volume grows trade
// by trade during the session and equals the sum of the trades listed.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/marketsim/MarketData.h"

namespace marketsim {

struct SimTrade {
  int64_t time = 0;
  double price = 0;
  double volume = 0;  // lots
  double bid = 0;     // best bid and ask when it traded
  double ask = 0;
};

// The price step of the synthetic order book around a price.
double OrderBookTick(double price);

// Every trade of the day up to now, oldest first.
std::vector<SimTrade> TradeTape(const MarketData& data, const SimStock& stock, int64_t now);

// The quote at now with the trades of the running minute included (QuoteAt gives the minute's start).
SimQuote LiveQuote(const MarketData& data, const SimStock& stock, int64_t now);

// The order-book push (QZ_VXN_STOCK_PANKOUNEW) of the live quote: ten bid and ten ask levels whose
// quantities change with every push.
std::string LiveOrderBookPush(const MarketData& data, const SimStock& stock, int64_t now);

}  // namespace marketsim
