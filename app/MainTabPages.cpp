#include "app/MainTabPages.h"

#include <array>
#include <memory>

#include "app/EmptyPage.h"
#include "app/MainTabs.h"

namespace {

std::array<MainTabPageMaker, MAIN_TAB_COUNT>& Makers() {
  static std::array<MainTabPageMaker, MAIN_TAB_COUNT> makers{};
  return makers;
}

}  // namespace

void RegisterMainTabPage(int mainTab, MainTabPageMaker maker) {
  if (mainTab >= 0 && mainTab < MAIN_TAB_COUNT) Makers()[mainTab] = maker;
}

void ClearMainTabPages() { Makers().fill(nullptr); }

CWnd* MakeMainTabPage(int mainTab, CWnd* parent) {
  const MainTabInfo* tab = GetMainTab(mainTab);
  if (!tab) return nullptr;
  if (MainTabPageMaker maker = Makers()[mainTab]) return maker(parent);
  std::unique_ptr<CEmptyPage> page(CreateMainTabPage(tab->tag, parent));
  if (!page || !page->CreatePage(parent)) return nullptr;
  return page.release();
}
