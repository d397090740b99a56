// Formula text from the fuzzer, compiled and evaluated over a small fixed bar series with two
// parameters. Nothing may crash, hang or read outside its lines, whatever the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "formula/FormularCompute.h"
#include "formula/FormularContent.h"
#include "fuzz/support/FuzzBars.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;  // longer texts only repeat what shorter ones reach
  static const std::vector<KLineBar> bars = fuzzbars::Bars();
  CFormularContent formula;
  formula.m_strFormula = CString(reinterpret_cast<const char*>(data), static_cast<int>(size));
  formula.SetParamCount(2);
  formula.m_strParamName[0] = "N";
  formula.m_strParamName[1] = "M";
  formula.SetDefault(0, 5.0f);
  formula.SetDefault(1, 3.0f);
  CFormularCompute fc(static_cast<int>(bars.size()), bars.data(), &formula, nullptr, nullptr);
  fc.Evaluate();
  for (int k = 0; k < fc.m_nOutCount; ++k) {
    const ARRAY_BE& line = fc.m_lineOut[static_cast<size_t>(k)];
    if (line.m_values.size() != bars.size() && !line.m_values.empty()) __builtin_trap();
  }
  return 0;
}
