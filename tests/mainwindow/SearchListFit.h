#pragma once
// Whether a search list (the wizard's, the search pop-up's) shows its rows whole: every column lies
// left of the scroll bar, each cell's text fits its column inside the text padding, and the region
// column is centred. An empty answer means it does; otherwise the first fault found.
#include <string>

class CListUI;

std::string SearchListFault(CListUI* list);
