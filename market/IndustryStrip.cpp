/*
 * Helpers for the industry strips that touch no controls: which option to select, and the strip's
 * widths and whether it needs arrows.
 */
#include "market/IndustryStrip.h"

int PickIndustryOption(const std::vector<CString>& codes, const CString& selectedCode) {
  if (codes.empty()) return -1;
  int found = -1;
  for (size_t i = 0; i < codes.size(); ++i) {
    // The loop does not stop at a match, so a duplicate code selects its last copy; an empty
    // selection never matches and falls back to 0.
    if (!selectedCode.IsEmpty() && codes[i] == selectedCode) found = static_cast<int>(i);
  }
  return found >= 0 ? found : 0;
}

IndustryStripLayout MeasureIndustryStrip(const std::vector<CString>& names, int childPadding, int regionWidth,
                                         const TextMeasurer& measure) {
  IndustryStripLayout layout;
  for (const CString& name : names) {
    const int width = measure ? measure(name) : 0;
    layout.widths.push_back(width);
    // For example, widths 40 and 60 with padding 5 give 110, and a region 100 wide shows arrows.
    layout.nTotalWidth += width + childPadding;
  }
  layout.bShowArrows = !names.empty() && regionWidth < layout.nTotalWidth;
  return layout;
}
