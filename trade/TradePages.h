#pragma once
// The trading pages' part of the program: the account tab's page, the quick-trade panel below the
// tabs (and the stock page's way to its order form), and the panel's headless tour.
void RegisterTradePages();
