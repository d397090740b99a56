/*
 * Keeps one receiver function pointer; handing over a code calls it when set.
 */
#include "stockpage/OrderPanelLink.h"

namespace {

OrderPanelCodeReceiver g_receiver = nullptr;

}  // namespace

void SetOrderPanelCodeReceiver(OrderPanelCodeReceiver receiver) { g_receiver = receiver; }

void HandCodeToOrderPanel(const StockCode& code) {
  if (g_receiver) g_receiver(code);
}
