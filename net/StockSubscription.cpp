/*
 * Keeps the order-book subscription on the connection manager. Subscribe cancels the codes
 * subscribed so far, then sends the new list and records codes and callback. Unsubscribe sends the
 * cancel and forgets them. Resubscribe sends the recorded list again. Each public call holds
 * m_mutex for its whole duration, so the requests are sent in call order.
 */
#include "net/StockSubscription.h"

#include "net/ClientNClass.h"
#include "net/RequestBuilders.h"

void CStockSubscription::Subscribe(NetMsgCallback callback, const std::vector<StockCode>& codes) {
  std::lock_guard<std::mutex> hold(m_mutex);
  // The cancel goes out with the new callback, before the new subscription request.
  UnsubscribeLocked(callback);
  const std::string request = BuildSubscribeRequest(codes, 0).payload;
  m_callback = callback;
  // The push handler is set before the request, so pushes arriving right after it already reach
  // callback.
  m_manager.SetQuotePushHandler(callback);
  m_manager.SendRequest(request, ASK_SUBSCRIBENEW_STOCK, NET_MSGTYPE_REQUEST, true, callback);
  m_codes = codes;
}

void CStockSubscription::Unsubscribe(NetMsgCallback callback) {
  std::lock_guard<std::mutex> hold(m_mutex);
  UnsubscribeLocked(std::move(callback));
}

void CStockSubscription::UnsubscribeLocked(NetMsgCallback callback) {
  // With no codes nothing is sent, and m_callback is left as it was.
  if (m_codes.empty()) return;
  // Clearing m_callback makes Resubscribe do nothing until the next Subscribe.
  m_callback = nullptr;
  m_manager.SendRequest(BuildSubscribeRequest(m_codes, 1).payload, ASK_SUBSCRIBENEW_STOCK, NET_MSGTYPE_REQUEST, true,
                        std::move(callback));
  m_codes.clear();
}

void CStockSubscription::Resubscribe() {
  std::lock_guard<std::mutex> hold(m_mutex);
  // Needs both a callback and codes; after Unsubscribe, or an empty Subscribe, it sends nothing.
  if (!m_callback || m_codes.empty()) return;
  m_manager.SetQuotePushHandler(m_callback);
  m_manager.SendRequest(BuildSubscribeRequest(m_codes, 0).payload, ASK_SUBSCRIBENEW_STOCK, NET_MSGTYPE_REQUEST, true,
                        m_callback);
}

std::vector<StockCode> CStockSubscription::Codes() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  return m_codes;
}
