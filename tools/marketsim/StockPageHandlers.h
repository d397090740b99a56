#pragma once
// The local market server's answers for the stock page: the trade list (30009) newest first in pages
// counted back from the newest trade, the volume per price (30011), and the stock detail fields that
// only the stock page reads (money flow by order size, dividend, returns, short-selling rate).
#include <cstdint>
#include <string>

#include "tools/marketsim/MarketData.h"
#include "tools/marketsim/RequestHandlers.h"

namespace QZ {
class QZ_VXN_ASK_STOCK_DETAIL_RES_QZ_VXN_STOCKDETAIL;
}

namespace marketsim {

Reply TradeListPage(const MarketData& data, const std::string& payload, int64_t now);
Reply TradeVolumeByPrice(const MarketData& data, const std::string& payload, int64_t now);
void FillStockPageDetail(QZ::QZ_VXN_ASK_STOCK_DETAIL_RES_QZ_VXN_STOCKDETAIL* item, const SimStock& stock,
                         const SimQuote& quote);

}  // namespace marketsim
