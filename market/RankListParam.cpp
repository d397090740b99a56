/*
 * Builds a list page's descriptor, starting from the zeroed record, with bounded text copies and a
 * sort of 2, which ranks by rise.
 */
#include "market/RankListParam.h"

RankListParam MakeListParam(const std::string& marketType, const std::string& marketId,
                            const std::string& sonMarketId) {
  RankListParam param;
  param.SetMarketType(marketType);
  param.SetMarketID(marketId);
  param.SetSonMarketID(sonMarketId);
  param.nSortType = 2;
  return param;
}
