/*
 * A fixed table of the three market hosts and their 25 pages, with linear lookups that return the
 * first matching row or null. Pages are numbered from 0 without gaps within each host: 0 to 6 for
 * US and Hong Kong, 0 to 10 for China, all within a host dialog's 16 page slots. List and NewStock
 * rows carry a market type and list code. Slot rows leave both empty, because their pages are made
 * elsewhere. Tag and option lookups compare without regard to case.
 */
#include "market/MarketPageTable.h"

#include <strings.h>

#include "app/MainTabs.h"

namespace {

using K = MarketPageKind;

// One row per main tab; FindMarketHost gives null for any other tab.
const MarketHostSpec kHosts[] = {
    {MAIN_TAB_US, "CUsMngDlg", "UsMng/UsMngDlg.xml", "UsTabSwitch", false},
    {MAIN_TAB_HK, "CHkMngDlg", "HkMng/HkMngDlg.xml", "HkTabSwitch", false},
    {MAIN_TAB_CN, "CCnMngDlg", "CnMng/CnMngDlg.xml", "CnTabSwitch", true},
};

// Lookups key on main tab with index, tag or option, so row order does not matter. A second row
// with the same key would never be found, because the first match wins.
const MarketPageSpec kPages[] = {
    {MAIN_TAB_US, 0, "US_Index_Tab", "美股指数", true, "USIndexDlg", "CUSIndexDlg", K::Slot, "", ""},
    {MAIN_TAB_US, 1, "US_ALL_Tab", "全部美股", true, "USAllStockDlg", "CUsAllStockDlg", K::List, "USS", "USC_ALL_INDUSTRY"},
    {MAIN_TAB_US, 2, "US_MIDDLE_Tab", "中概股", true, "UsMiddleStockDlg", "CUsMiddleStockDlg", K::List, "USS", "USC_CHINA_STOCK"},
    {MAIN_TAB_US, 3, "US_START_Tab", "知名美股", true, "UsStartStockDlg", "CUsStartStockDlg", K::List, "USS", "USC_STAR_STOCK"},
    {MAIN_TAB_US, 4, "US_HOT_Tab", "热点板块", true, "UsHotPlateDlg", "CUsHotPlateDlg", K::Slot, "", ""},
    {MAIN_TAB_US, 5, "US_ETF_Tab", "ETF", true, "UsETFDlg", "CUsETFDlg", K::List, "USS", "USC_ETF_STOCK"},
    {MAIN_TAB_US, 6, "US_NEW_Tab", "新股", true, "UsNewStockDlg", "CUsNewStockDlg", K::NewStock, "USS", "USC_SECOND_NEW_STOCK"},

    {MAIN_TAB_HK, 0, "HK_Index_Tab", "香港指数", true, "HKIndexDlg", "CHKIndexDlg", K::Slot, "", ""},
    {MAIN_TAB_HK, 1, "HK_ALL_Tab", "全部港股", true, "HKAllStockDlg", "CHKAllStockDlg", K::List, "HKS", "HKC_ALL_STOCK"},
    {MAIN_TAB_HK, 2, "HK_CY_Tab", "创业板", true, "HKGemStockDlg", "CHKGemStockDlg", K::List, "HKS", "HKC_Gem"},
    {MAIN_TAB_HK, 3, "HK_LC_Tab", "蓝筹股", true, "HKBlueChipDlg", "CHKBlueChipDlg", K::List, "HKS", "HKC_BlueChips"},
    {MAIN_TAB_HK, 4, "HK_HC_Tab", "红筹股", true, "HKRedChipDlg", "CHKRedChipDlg", K::List, "HKS", "HKC_RedChips"},
    {MAIN_TAB_HK, 5, "HK_GQ_Tab", "国企股", true, "HKHStockDlg", "CHKHStockDlg", K::List, "HKS", "HKC_StateOwned"},
    {MAIN_TAB_HK, 6, "HK_HSIndusty_Tab", "恒生行业", true, "HKHsIndustyDlg", "CHKHsIndustyDlg", K::Slot, "", ""},

    {MAIN_TAB_CN, 0, "CN_Index_Tab", "市场指数", true, "CNIndexDlg", "CCNIndexDlg", K::Slot, "", ""},
    {MAIN_TAB_CN, 1, "CN_Plate_Tab", "行业板块", true, "CNIndustryPlateDlg", "CCNIndustryPlateDlg", K::Slot, "", ""},
    {MAIN_TAB_CN, 2, "CN_HA_Tab", "上海A股", true, "CNHAStockDlg", "CCNAStockDlg", K::List, "CNS", "CNC_SHA"},
    {MAIN_TAB_CN, 3, "CN_SA_Tab", "深圳A股", true, "CNSAStockDlg", "CCNAStockDlg", K::List, "CNS", "CNC_SZA"},
    {MAIN_TAB_CN, 4, "CN_HSA_Tab", "沪深A股", false, "CNAStockDlg", "CCNAStockDlg", K::List, "CNS", "CNC_ShSzA"},
    {MAIN_TAB_CN, 5, "CN_HSB_Tab", "沪深B股", false, "CNBStockDlg", "CCNBStockDlg", K::List, "CNS", "CNC_ShSzB"},
    {MAIN_TAB_CN, 6, "CN_CYB_Tab", "创业板", true, "CNGemDlg", "CCNGemDlg", K::List, "CNS", "CNC_Gem"},
    {MAIN_TAB_CN, 7, "CN_KCB_Tab", "科创板", true, "CNKeChuangDlg", "CCNKeChuangDlg", K::List, "CNS", "CNC_KechuangPlate"},
    {MAIN_TAB_CN, 8, "CN_ZXB_Tab", "北交所", true, "CNMiddleDlg", "CCNMiddleDlg", K::List, "CNS", "CNC_BJA"},
    {MAIN_TAB_CN, 9, "CN_HSZQ_Tab", "沪深债券", false, "CNSecuritiesDlg", "CCNSecuritiesDlg", K::List, "CNS", "CNC_ShSzSecurities"},
    {MAIN_TAB_CN, 10, "CN_HSJJ_Tab", "沪深基金", false, "CNFundDlg", "CCNFundDlg", K::List, "CNS", "CNC_ShSzFund"},
};

}  // namespace

const MarketHostSpec* FindMarketHost(int mainTab) {
  for (const auto& host : kHosts) {
    if (host.nMainTab == mainTab) return &host;
  }
  return nullptr;
}

const MarketPageSpec* MarketPages(size_t* count) {
  // The count is 25: 7 US, 7 Hong Kong and 11 China rows.
  if (count) *count = sizeof(kPages) / sizeof(kPages[0]);
  return kPages;
}

const MarketPageSpec* FindMarketPage(int mainTab, int pageIndex) {
  for (const auto& page : kPages) {
    // For example, (MAIN_TAB_HK, 6) finds the 恒生行业 row, while (MAIN_TAB_US, 7) finds none and
    // gives null.
    if (page.nMainTab == mainTab && page.nPageIndex == pageIndex) return &page;
  }
  return nullptr;
}

const MarketPageSpec* FindMarketPageByTag(int mainTab, const char* tag) {
  // A null tag gives null without scanning.
  if (!tag) return nullptr;
  for (const auto& page : kPages) {
    if (page.nMainTab == mainTab && strcasecmp(page.tag, tag) == 0) return &page;
  }
  return nullptr;
}

const MarketPageSpec* FindMarketPageByOption(int mainTab, const char* option) {
  // Option names match regardless of case, so us_all_tab finds the same row as US_ALL_Tab.
  if (!option) return nullptr;
  for (const auto& page : kPages) {
    if (page.nMainTab == mainTab && strcasecmp(page.option, option) == 0) return &page;
  }
  return nullptr;
}

int MarketPageCount(int mainTab) {
  int count = 0;
  // MAIN_TAB_US and MAIN_TAB_HK each count 7, MAIN_TAB_CN counts 11, and an unknown tab counts 0.
  for (const auto& page : kPages) count += page.nMainTab == mainTab ? 1 : 0;
  return count;
}
