#pragma once
// The self-selected library's part of the program: the main window's tab of the user's own lists
// (self-selected stocks, plates and recently viewed stocks, the last two as the tab's page slots
// "MyPlateDlg" and "RecentlyListDlg") and their tours for the headless drive.
void RegisterSelfListPages();
