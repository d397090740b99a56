#pragma once
// The market library's part of the program: the China, Hong Kong and US tab pages and their tours
// for the headless drive.
//
// Index and industry pages plug in with RegisterPageSlot (market/PageSlots.h) under their skin tags
// "CNIndexDlg", "CNIndustryPlateDlg", "HKIndexDlg", "HKHsIndustyDlg", "USIndexDlg", "UsHotPlateDlg";
// until then those tabs hold the empty page.
class CWnd;

void RegisterMarketPages();

// The main-tab page makers.
CWnd* MakeUsMngPage(CWnd* parent);
CWnd* MakeHkMngPage(CWnd* parent);
CWnd* MakeCnMngPage(CWnd* parent);
