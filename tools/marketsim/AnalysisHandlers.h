#pragma once
// The local market server's data for the stock page's analysis pages: the day's fund inflow of each
// tick (m_dInTradE), and a year of short-selling statistics per stock (1020028), settled twice a
// month and listed newest first.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/marketsim/MarketData.h"
#include "tools/marketsim/RequestHandlers.h"

namespace QZ {
class QZ_VXN_ASK_TICK_RES;
}

namespace marketsim {

// Fills m_dInTradE of every tick item from the items' running amounts and prices: the inflow counts
// the larger part of a minute's turnover as bought when the price rose and as sold when it fell, and
// runs from 0 at each day's first point (days as m_TickDayAy counts them).
void AddFundInflow(QZ::QZ_VXN_ASK_TICK_RES* reply);

// The settlement dates (YYYYMMDD) between two dates, newest first: the 15th and the last day of each
// month, a weekend date moved back to its Friday.
std::vector<int> ShortSettlementDates(int beginYmd, int endYmd);

Reply ShortStatisticsReply(const MarketData& data, const std::string& payload, int64_t now);

}  // namespace marketsim
