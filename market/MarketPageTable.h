#pragma once
// The pages of the three market tab hosts, as tables: which option shows which page, which skin tag
// holds it, and for the thin list pages the server list they rank and their back pair. The hosts,
// the list pages and the tests all read these tables; no page has a class of its own for what is
// only a row here.
#include <cstddef>

enum class MarketPageKind {
  List,      // a thin list page: one rank list of a server list
  NewStock,  // the US new-stock page: sub-new ranking or the new-issue list
  Slot,      // index and industry pages: made by a registered maker, else the empty page
};

struct MarketPageSpec {
  int nMainTab;            // the host's main tab: 0 US, 1 Hong Kong, 2 China
  int nPageIndex;          // the page's index in the host's tab layout (its back lParam)
  const char* option;      // the option that shows it
  const char* optionText;
  bool bOptionVisible;
  const char* tag;         // the page's skin tag in the host's skin
  const char* className;   // the page class's name, for log lines
  MarketPageKind kind;
  const char* marketType;  // List and NewStock: the descriptor's market type and list code
  const char* marketId;
};

struct MarketHostSpec {
  int nMainTab;
  const char* className;
  const char* skinFile;
  const char* tabLayout;
  bool bForwardsMouseMove;  // the China host and its pages post mouse moves to the main window
};

// The host of a main tab (0, 1 or 2); null for any other tab.
const MarketHostSpec* FindMarketHost(int mainTab);
// Every page of every host, hosts in the order US, Hong Kong, China, pages by index.
const MarketPageSpec* MarketPages(size_t* count);
// The page of a host by its index in the layout; null when the host has no such page.
const MarketPageSpec* FindMarketPage(int mainTab, int pageIndex);
// The page of a host by its tag (compared without regard to case); null for none.
const MarketPageSpec* FindMarketPageByTag(int mainTab, const char* tag);
// The page of a host by its option name (compared without regard to case); null for none.
const MarketPageSpec* FindMarketPageByOption(int mainTab, const char* option);
// How many pages the host has: 11 China, 7 Hong Kong, 7 US.
int MarketPageCount(int mainTab);
