#pragma once
// The index pages' tests against the local market server: one server for the suite, the request
// layer connected to it and the code table loaded (the chart headers and list rows name their
// stocks from it). Header only, shared by the panel and page tests.
#include <QColor>
#include <QImage>

#include <atomic>
#include <memory>
#include <string>

#include "net/ClientAsk.h"
#include "net/ReplyRecords.h"
#include "platform/win/UiThread.h"
#include "tests/support/Deadline.h"
#include "tools/marketsim/MarketServer.h"

// Starts a server of that many A shares, connects the request layer, signs in and loads the code
// table; null when the server could not start or the table never came.
inline std::unique_ptr<marketsim::MarketServer> StartIndexServer(int stocksPerMarket) {
  marketsim::ServerOptions options;
  options.stocksPerMarket = stocksPerMarket;
  auto server = std::make_unique<marketsim::MarketServer>(options);
  if (!server->Start()) return nullptr;
  theClientAsk.Start();
  theClientAsk.ConnectServer("127.0.0.1:" + std::to_string(server->Port()));
  // Signed in ahead of every request: the server answers no data before.
  theClientAsk.AskLogin(NetMsgCallback(), "100001", "123456");
  auto loaded = std::make_shared<std::atomic<bool>>(false);
  theClientAsk.AskStockName(
      [loaded](const Min_Net_MsgBody&, const std::string& payload, const int64_t&, const int64_t&) {
        CodeTableReply table;
        std::string error;
        if (ParseCodeTableReply(payload, &table, &error) == ReplyResult::Ok) {
          theClientAsk.SetStockTable(table.stocks);
          theClientAsk.SetTradableStockTable(table.tradable);
          theClientAsk.SetStockIndustries(table.industries);
        }
        *loaded = true;
        return true;
      },
      false);
  if (!krvtest::PumpUntil([&] { return loaded->load(); })) return nullptr;
  return server;
}

// Pixels of exactly that colour in an area of a capture.
inline int CountColour(const QImage& image, QRect area, QColor colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (QColor(image.pixel(x, y)) == colour) ++n;
  return n;
}
