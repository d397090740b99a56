#include "tools/marketsim/ScreeningReplies.h"

#include <algorithm>
#include <memory>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_CAL_SELECTSTOCK.pb.h"
#include "formula/IndexBase.h"
#include "formula/KLineBarProducer.h"
#include "tools/marketsim/ChartSeries.h"
#include "tools/marketsim/MarketData.h"
#include "tools/marketsim/MovingStates.h"
#include "tools/marketsim/RequestHandlers.h"

namespace marketsim {

std::vector<KLineBar> ScreeningBars(const MarketData& data, const SimStock& stock, int period, int count, int64_t now,
                                    int swingSeconds) {
  std::vector<KLineBar> bars;
  // The forward-adjusted bars that the K-line replies serve, as the local run asks for them.
  std::vector<SimBar> sim = ChartBars(data, stock, period, 1, count, now);
  // The same newest bar as a K-line reply of this moment gives.
  if (swingSeconds > 0) MoveIndicatorStates(stock, sim, now, swingSeconds);
  for (const SimBar& b : sim) {
    KLineReplyItem item;
    item.time = b.time;
    item.open = b.open;
    item.high = b.high;
    item.low = b.low;
    item.close = b.close;
    item.volume = b.volume;
    item.amount = b.amount;
    bars.push_back(MakeKLineBar(item, period));
  }
  return bars;
}

Reply ScreeningReply(const MarketData& data, const std::string& payload, int64_t now, int swingSeconds) {
  QZ::QZ_VXN_ASK_CAL_SELECTSTOCK_REQ req;
  QZ::QZ_VXN_ASK_CAL_SELECTSTOCK_RES res;
  if (!req.ParseFromString(payload)) return Refuse(res, "请求无法解析");
  const int count = req.m_linenums() > 0 ? std::min(req.m_linenums(), kScreeningBars) : kScreeningBars;
  for (const auto& field : req.m_stockids()) {
    const SimStock* stock = data.Find(field);
    if (!stock) continue;
    auto* info = res.add_m_stockinfos();
    info->set_m_stockid(stock->code);
    // Shortest period first: the client checks its turn requirements on the first entry, as a local
    // run checks them in its pass over the shortest period.
    for (int period = 1; period <= 9; ++period) {
      if (!(req.m_klinetype() & (1 << period))) continue;
      const std::vector<KLineBar> bars = ScreeningBars(data, *stock, period, count, now, swingSeconds);
      auto* entry = info->add_m_klinetypes();
      entry->set_m_klinetype(period);
      for (int type = 0; type < INDEX_TYPE_COUNT; ++type) {
        if (!(req.m_indextype() & (1 << (type + 1)))) continue;
        auto* series = entry->add_m_indexs();
        series->set_m_indextype(type + 1);
        std::unique_ptr<CIndexBase> index(CreateIndex(type));
        if (!index || bars.empty()) continue;
        index->m_pBars->assign(bars.begin(), bars.end());
        index->m_nBarCount = static_cast<int>(bars.size());
        index->Calculate();
        const int n = index->m_nBarCount;
        for (int i = std::max(0, n - kScreeningColours); i < n; ++i) {
          auto* colour = series->add_m_colours();
          colour->set_m_colour(index->GetState(i));
          colour->set_m_time(bars[i].time);
        }
      }
    }
  }
  return Send(res);
}

}  // namespace marketsim
