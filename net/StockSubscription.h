#pragma once
// The order-book subscription: the codes subscribed to and the callback that receives their pushes,
// kept so that the subscription can be sent again after a reconnect. The request layer owns one
// and calls it from CClientAsk::SubscribeStocks, UnsubscribeStocks and ResubscribeStocks.
//
// Lock order: this object's lock before the connection manager's. Nothing sleeps under it: the
// connection sends in the order of the calls, so a cancel is always written before the
// subscription that follows it.
#include <mutex>
#include <string>
#include <vector>

#include "common/StockCode.h"
#include "net/NetMsgCallback.h"

class QZ_CClientNClass;

class CStockSubscription {
 public:
  explicit CStockSubscription(QZ_CClientNClass& manager) : m_manager(manager) {}

  // Cancels the current subscription, then subscribes these codes with callback, which also
  // becomes the quote push handler.
  void Subscribe(NetMsgCallback callback, const std::vector<StockCode>& codes);
  // Cancels every code of the current subscription; the quote push handler stays.
  void Unsubscribe(NetMsgCallback callback);
  // Sends the current subscription again (after a reconnect).
  void Resubscribe();

  std::vector<StockCode> Codes() const;

 private:
  void UnsubscribeLocked(NetMsgCallback callback);

  QZ_CClientNClass& m_manager;
  mutable std::mutex m_mutex;
  NetMsgCallback m_callback;
  std::vector<StockCode> m_codes;
};
