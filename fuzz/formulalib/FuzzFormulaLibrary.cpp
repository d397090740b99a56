// Any bytes as a formula library file (self/formular/indexdata.dat): reading the records into
// CFormularContent never crashes, a damaged file keeps the records before the damage, and every
// formula read is looked up by name and evaluated over a small bar series as a chart pane would.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formula/FormularCompute.h"
#include "formula/FormularContent.h"
#include "formula/FormularLibrary.h"
#include "fuzz/support/FuzzBars.h"
#include "fuzz/support/FuzzScratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string& folder = fuzzscratch::ScratchFolder("formulalib");
  setenv("KRV_APP_DIR", folder.c_str(), 1);
  mkdir((folder + "self").c_str(), 0700);
  mkdir((folder + "self/formular").c_str(), 0700);
  AfxRegisterClass(RUNTIME_CLASS(CFormularContent));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  static const std::vector<KLineBar> bars = fuzzbars::Bars();
  fuzzscratch::WriteScratchFile("formulalib", "self/formular/indexdata.dat", data, size);
  CFormularLibrary library;
  for (int i = 0; i < library.GetCount(CFormularLibrary::kIndex) && i < 4; ++i) {
    CFormularContent* formula = library.GetAt(CFormularLibrary::kIndex, i);
    const CString& name = formula->m_strName;
    // A name with a NUL inside cannot be asked for by its text.
    const bool plainName = std::strlen(name.GetString()) == static_cast<size_t>(name.GetLength());
    if (plainName && library.FindByName(name.GetString()) == nullptr) __builtin_trap();
    if (formula->m_strFormula.GetLength() > 2048) continue;
    CFormularCompute fc(static_cast<int>(bars.size()), bars.data(), formula, nullptr, nullptr);
    fc.Evaluate();
  }
  return 0;
}
