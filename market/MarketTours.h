#pragma once
// Steps shared by the tours of the list pages in the headless drive.
#include <string>

#include "app/AutopilotTours.h"

class CListUI;

// The list of that name with at least minRows rows in a visible window; null while there is none.
CListUI* FindFilledVisibleList(const char* listName, int minRows = 1);

// A tour that opens a page by its back pair (the main window selects the tab, the host the page),
// optionally clicks an option (found in the window that also has the control `optionWindowMarker`),
// waits for the list to fill and captures the main window.
AutopilotTour MakeListPageTour(int mainTab, int pageIndex, const char* optionToClick, const char* optionWindowMarker,
                               const char* listName, const std::string& captureName);
