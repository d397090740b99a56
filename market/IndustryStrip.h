#pragma once
// The industry pages' option strips, apart from the controls: which option a rebuilt China strip
// selects, and how wide the Hong Kong and US strips are and whether they need their arrows.
#include <functional>
#include <vector>

#include "platform/mfc/AfxString.h"

// The option to select after the China strip was rebuilt from a reply: the last one whose code is
// the selected industry, else the first; -1 for an empty strip.
int PickIndustryOption(const std::vector<CString>& codes, const CString& selectedCode);

// Measures a text in pixels (the page's device context; tests give their own).
using TextMeasurer = std::function<int(const CString&)>;

struct IndustryStripLayout {
  std::vector<int> widths;  // each option's fixed width: its text's width
  int nTotalWidth = 0;      // the widths and a child padding after each
  bool bShowArrows = false; // the strip is wider than its region
};

// Counts the strip afresh from the option texts: a fill never adds to the width of an earlier one.
IndustryStripLayout MeasureIndustryStrip(const std::vector<CString>& names, int childPadding, int regionWidth,
                                         const TextMeasurer& measure);
