#pragma once
// The named lines of each proprietary indicator, for printing.
#include <vector>

#include "formula/IndexBase.h"

struct IndicatorLine {
  const char* name;
  const std::vector<double>* values;
};

// The lines of an indicator made by CreateIndex(type); empty for an unknown type.
std::vector<IndicatorLine> IndicatorLinesOf(int type, const CIndexBase& index);
