#pragma once
// Which window stands behind each main tab. A page library registers the maker of its page before
// the main window is built (the program does it in RegisterProgramPages); a tab whose page has no
// maker keeps the empty page, which already answers the page messages.
#include "common/StockCode.h"
#include "platform/mfc/Wnd.h"

// Makes the page object and creates its window as a child of parent; null when that failed. The
// main window owns what it returns: it destroys the window and deletes the object.
using MainTabPageMaker = CWnd* (*)(CWnd* parent);

void RegisterMainTabPage(int mainTab, MainTabPageMaker maker);
// Forgets every registered maker (tests that build main windows with and without pages).
void ClearMainTabPages();
// The page of that tab, made by its registered maker or as the empty page; null for a tab outside
// 0..7 or when the window could not be created.
CWnd* MakeMainTabPage(int mainTab, CWnd* parent);

// The quick-trade panel below the tabs, made the same way: its maker, and how the main window reaches
// the panel's order page (which gets the codes and trade channels the user picks). Without a maker the
// panel is an empty page that stands for its own order page.
// The third hands the panel the stock to trade (the main window's start-up stock).
using FastTradePanelMaker = CWnd* (*)(CWnd* parent);
using FastTradeOrderPage = CWnd* (*)(CWnd* panel);
using FastTradeStockReceiver = void (*)(CWnd* panel, const StockCode& code);
void RegisterFastTradePanel(FastTradePanelMaker maker, FastTradeOrderPage orderPage, FastTradeStockReceiver receiver);
CWnd* MakeFastTradePanel(CWnd* parent);
CWnd* GetFastTradeOrderPage(CWnd* panel);
void HandStockToFastTradePanel(CWnd* panel, const StockCode& code);
