#pragma once
// The self-selected library's part of the program: the main window's tab of the user's own lists
// and its tour for the headless drive. Plates and recently viewed stocks plug in with
// RegisterPageSlot (market/PageSlots.h) under "MyPlateDlg" and "RecentlyListDlg".
void RegisterSelfListPages();
