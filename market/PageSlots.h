#pragma once
// Pages that a host embeds but that another library builds: the index and industry pages of the market
// hosts ("CNIndexDlg", "CNIndustryPlateDlg", "HKIndexDlg", "HKHsIndustyDlg", "USIndexDlg",
// "UsHotPlateDlg") and the plates and recently viewed pages of the self-selected host ("MyPlateDlg",
// "RecentlyListDlg"). The library registers a maker for the tag before the main window is built; a
// tag without a maker gets the empty page, which already answers the page messages.
#include "platform/mfc/Wnd.h"

// Makes the page object and creates its window (dialog template 130) as a child of host; null when
// that failed. The host owns what it returns: it destroys the window and deletes the object.
using PageSlotMaker = CWnd* (*)(CWnd* host);

// tag compared without regard to case; a null maker forgets the tag's maker.
void RegisterPageSlot(const char* tag, PageSlotMaker maker);
void ClearPageSlots();
// The registered page, or the empty page of mainTab; null when no window could be made.
CWnd* MakeSlotPage(const char* tag, int mainTab, CWnd* host);
