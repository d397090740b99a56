/*
 * Builds each main tab's page and the quick-trade panel from makers kept in function-local static
 * tables, and falls back to an empty page when no maker is set. A maker is used only if it was
 * registered before the matching Make call. ClearMainTabPages resets both tables. Each Make
 * function hands its window to the caller.
 */
#include "app/MainTabPages.h"

#include <array>
#include <memory>

#include "app/EmptyPage.h"
#include "app/MainTabs.h"

namespace {

// Made on first use, so registering works whatever the start-up order; every entry starts null.
std::array<MainTabPageMaker, MAIN_TAB_COUNT>& Makers() {
  static std::array<MainTabPageMaker, MAIN_TAB_COUNT> makers{};
  return makers;
}

struct FastTradeMakers {
  FastTradePanelMaker maker = nullptr;
  FastTradeOrderPage orderPage = nullptr;
  FastTradeStockReceiver receiver = nullptr;
};

FastTradeMakers& FastTrade() {
  static FastTradeMakers makers;
  return makers;
}

}  // namespace

// An index outside 0..MAIN_TAB_COUNT-1 is ignored without a word.
void RegisterMainTabPage(int mainTab, MainTabPageMaker maker) {
  if (mainTab >= 0 && mainTab < MAIN_TAB_COUNT) Makers()[mainTab] = maker;
}

void ClearMainTabPages() {
  Makers().fill(nullptr);
  FastTrade() = FastTradeMakers();
}

CWnd* MakeMainTabPage(int mainTab, CWnd* parent) {
  const MainTabInfo* tab = GetMainTab(mainTab);
  if (!tab) return nullptr;
  // A registered maker's result is returned as it is, null included.
  if (MainTabPageMaker maker = Makers()[mainTab]) return maker(parent);
  // If CreatePage fails, the unique_ptr deletes the page; ownership passes to the caller only on
  // success.
  std::unique_ptr<CEmptyPage> page(CreateMainTabPage(tab->tag, parent));
  if (!page || !page->CreatePage(parent)) return nullptr;
  return page.release();
}

void RegisterFastTradePanel(FastTradePanelMaker maker, FastTradeOrderPage orderPage, FastTradeStockReceiver receiver) {
  FastTrade().maker = maker;
  FastTrade().orderPage = orderPage;
  FastTrade().receiver = receiver;
}

CWnd* MakeFastTradePanel(CWnd* parent) {
  if (FastTradePanelMaker maker = FastTrade().maker) return maker(parent);
  std::unique_ptr<CEmptyPage> page(new CEmptyPage(-1, parent));
  if (!page->CreatePage(parent)) return nullptr;
  return page.release();
}

CWnd* GetFastTradeOrderPage(CWnd* panel) {
  if (!panel) return nullptr;
  // Without an order-page function, the panel itself stands for its order page.
  if (FastTradeOrderPage orderPage = FastTrade().orderPage) return orderPage(panel);
  return panel;
}

void HandStockToFastTradePanel(CWnd* panel, const StockCode& code) {
  // Without a receiver, the stock is dropped.
  if (panel && FastTrade().receiver) FastTrade().receiver(panel, code);
}
