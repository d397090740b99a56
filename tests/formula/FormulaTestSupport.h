/*
 * Builds bar series and formula contents in code, evaluates a formula over bars, and compares the
 * outputs of evaluated objects. MakeBars fills each bar and gives it a time from firstTime in
 * fixed steps; MakeCloses and Evaluate build on it. Evaluate keeps the content and the bars in one
 * Evaluated, beside the compute object built from their pointers. Line and Values look outputs up
 * by name, and ExpectSameOutputs checks two compute objects field by field.
 */
#pragma once
// Small fixtures for the formula tests: bar series and formulas built in code.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formula/FormularCompute.h"
#include "formula/FormularContent.h"
#include "formula/KLineBar.h"

struct BarSpec {
  double open, high, low, close;
  uint64_t volume;
  double amount;
};

inline std::vector<KLineBar> MakeBars(const std::vector<BarSpec>& specs, int64_t firstTime = 1700000000,
                                      int64_t step = 86400) {
  std::vector<KLineBar> bars(specs.size());
  for (size_t i = 0; i < specs.size(); ++i) {
    // Zeroing first leaves every KLineBar field that BarSpec does not set at 0 on each bar.
    std::memset(&bars[i], 0, sizeof(KLineBar));
    // With the defaults, bar 2 gets 1700000000 + 2 * 86400 = 1700172800.
    bars[i].time = firstTime + static_cast<int64_t>(i) * step;
    bars[i].open = specs[i].open;
    bars[i].high = specs[i].high;
    bars[i].low = specs[i].low;
    bars[i].close = specs[i].close;
    bars[i].volume = specs[i].volume;
    bars[i].amount = specs[i].amount;
  }
  return bars;
}

// Bars whose every price is the close given.
inline std::vector<KLineBar> MakeCloses(const std::vector<double>& closes) {
  std::vector<BarSpec> specs;
  // Volume is always 100 and amount is close * 100, so a close of 3 gives an amount of 300.
  for (double c : closes) specs.push_back({c, c, c, c, 100, c * 100});
  return MakeBars(specs);
}

struct Param {
  const char* name;
  float value;
};

inline std::unique_ptr<CFormularContent> MakeFormula(const std::string& text, const std::vector<Param>& params = {},
                                                     const char* name = "TEST") {
  auto f = std::make_unique<CFormularContent>();
  f->m_strName = name;
  f->m_strFormula = text.c_str();
  f->SetParamCount(static_cast<int>(params.size()));
  // Only the first 8 parameters get a name, a default and the range 0 to 1000.
  for (size_t i = 0; i < params.size() && i < 8; ++i) {
    f->m_strParamName[i] = params[i].name;
    f->SetDefault(static_cast<int>(i), params[i].value);
    f->SetMax(static_cast<int>(i), 1000.0f);
    f->SetMin(static_cast<int>(i), 0.0f);
  }
  return f;
}

// One evaluated formula, kept with its content and bars.
struct Evaluated {
  std::unique_ptr<CFormularContent> formula;
  std::vector<KLineBar> bars;
  std::unique_ptr<CFormularCompute> fc;

  const ARRAY_BE* Line(const char* name) const {
    // This is a linear search where the first output with the name wins; no match gives null,
    // which Values turns into an empty vector.
    for (int k = 0; k < fc->m_nOutCount; ++k)
      if (fc->m_strOutName[k] == name) return &fc->m_lineOut[k];
    return nullptr;
  }
  // The values of [first, end) of the named line.
  std::vector<float> Values(const char* name) const {
    const ARRAY_BE* line = Line(name);
    std::vector<float> v;
    if (!line) return v;
    // The loop also stops at the stored size and skips negative indices. For example, first 2 and
    // end 4 over four values give the values of bars 2 and 3.
    for (int i = line->m_nFirst; i < line->m_nEnd && i < static_cast<int>(line->m_values.size()); ++i)
      if (i >= 0) v.push_back(line->m_values[i]);
    return v;
  }
};

inline Evaluated Evaluate(const std::string& text, std::vector<KLineBar> bars, const std::vector<Param>& params = {}) {
  Evaluated e;
  e.formula = MakeFormula(text, params);
  // The bars are moved in before the compute object is built from data(). Moving a vector keeps
  // its buffer, so returning e keeps that pointer valid.
  e.bars = std::move(bars);
  e.fc = std::make_unique<CFormularCompute>(static_cast<int>(e.bars.size()), e.bars.data(), e.formula.get(), nullptr,
                                            nullptr);
  e.fc->Evaluate();
  return e;
}

// Every output of two evaluated objects, to the bit: names, colours, styles, ranges, values of every
// bar, texts and points.
inline void ExpectSameOutputs(const CFormularCompute& got, const CFormularCompute& want, const std::string& what) {
  // The count check comes first, so the loop never indexes a line the other object lacks.
  ASSERT_EQ(got.m_nOutCount, want.m_nOutCount) << what;
  for (int k = 0; k < want.m_nOutCount; ++k) {
    const ARRAY_BE& a = got.m_lineOut[k];
    const ARRAY_BE& b = want.m_lineOut[k];
    const std::string line = what + " line " + want.m_strOutName[k].GetString();
    EXPECT_EQ(got.m_strOutName[k], want.m_strOutName[k]) << line;
    EXPECT_EQ(a.m_color, b.m_color) << line;
    EXPECT_EQ(a.m_nStyle, b.m_nStyle) << line;
    EXPECT_EQ(a.m_nThick, b.m_nThick) << line;
    EXPECT_EQ(a.m_nAttr2, b.m_nAttr2) << line;
    EXPECT_EQ(a.m_nFirst, b.m_nFirst) << line;
    EXPECT_EQ(a.m_nEnd, b.m_nEnd) << line;
    EXPECT_EQ(a.m_strText, b.m_strText) << line;
    ASSERT_EQ(a.m_values.size(), b.m_values.size()) << line;
    for (size_t i = 0; i < a.m_values.size(); ++i)
      EXPECT_EQ(std::memcmp(&a.m_values[i], &b.m_values[i], sizeof(float)), 0) << line << " bar " << i;
    ASSERT_EQ(a.m_loose.size(), b.m_loose.size()) << line;
    for (size_t i = 0; i < a.m_loose.size(); ++i) {
      EXPECT_EQ(a.m_loose[i].nIndex, b.m_loose[i].nIndex) << line;
      EXPECT_EQ(std::memcmp(&a.m_loose[i].fValue, &b.m_loose[i].fValue, sizeof(float)), 0) << line;
    }
  }
}
