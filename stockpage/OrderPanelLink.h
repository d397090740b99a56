#pragma once
// How the stock page hands its stock to the quick-trade panel's order form, which lives in a library
// built on top of this one: the order form registers its receiver here when it is made; until one is
// registered the code goes nowhere.
#include "common/StockCode.h"

using OrderPanelCodeReceiver = void (*)(const StockCode& code);

// Replaces the receiver (null: none). UI thread.
void SetOrderPanelCodeReceiver(OrderPanelCodeReceiver receiver);
// Hands the code to the receiver, if there is one. UI thread.
void HandCodeToOrderPanel(const StockCode& code);
