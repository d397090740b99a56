#pragma once
// The check boxes of the masks on a page: reading a mask from the boxes and showing a mask on them.
// The screener tab names its condition boxes "cond_" + suffix, the watch page "watch_" + suffix.
class CPaintManagerUI;

// IndexCondMask of the checked boxes prefix + suffix.
int ReadCondBoxes(CPaintManagerUI& pm, const char* prefix);
void ShowCondBoxes(CPaintManagerUI& pm, const char* prefix, int mask);
// IndexModeMask of the "mode_" boxes.
int ReadModeBoxes(CPaintManagerUI& pm);
void ShowModeBoxes(CPaintManagerUI& pm, int mask);
// MarketScopeMask of the market boxes.
int ReadMarketBoxes(CPaintManagerUI& pm);
void ShowMarketBoxes(CPaintManagerUI& pm, int mask);

// Whether a control of that name is one of the condition boxes (prefix + a condition's suffix); the
// market, mode and first-day boxes share the screener's prefix but are none.
bool IsCondBoxName(const char* prefix, const char* name);

// The box of a condition bit, null when the page has none.
class CCheckBoxUI;
CCheckBoxUI* FindCondBox(CPaintManagerUI& pm, const char* prefix, int bit);
