// The shipped library: the files the build packs load, every formula compiles, the panes find every
// name they list, and each indicator matches reference series computed independently with pandas
// (tests/formula/reference/make_reference.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "formula/FormularLibrary.h"
#include "tests/formula/FormulaTestSupport.h"
#include "tests/support/TempAppDir.h"
#include "tools/kline-eval/BarCsv.h"

namespace {

// A fresh application folder holding the files the build packed.
class ShippedLibrary : public ::testing::Test {
 protected:
  // Copies the three packed files into a fresh application folder and registers CFormularContent.
  // Only then does it build the library, which reads the files when it is constructed.
  void SetUp() override {
    std::filesystem::create_directories(m_dir.path() + "self/formular");
    for (const char* name : {"indexdata.dat", "screendata.dat", "klinegroup.dat"})
      std::filesystem::copy_file(std::string(KRV_FORMULA_LIBRARY_DIR) + "/" + name,
                                 m_dir.path() + "self/formular/" + name);
    AfxRegisterClass(RUNTIME_CLASS(CFormularContent));
    m_library = std::make_unique<CFormularLibrary>();
  }

  TempAppDir m_dir;
  std::unique_ptr<CFormularLibrary> m_library;
};

// Every name a chart pane lists. The reference file must hold exactly this many formulas, as the
// size check below requires.
const char* const kPaneNames[] = {"MA",  "BBI", "CDP", "BBIBOLL", "MIKE", "VOL", "AMOUNT", "VSTD", "VOSC", "PVT",
                                  "ASI", "WVAD", "MACD", "DMI", "W&R", "BOLL", "KDJ", "OBV", "RSI", "PSY"};
// The names placed on the main chart. Every other pane name must report a placement other than the
// main chart.
const char* const kMainChart[] = {"MA", "BBI", "CDP", "BBIBOLL", "MIKE"};

TEST_F(ShippedLibrary, EveryFormulaCompiles) {
  for (int type = 0; type < CFormularLibrary::kFileTypes; ++type) {
    ASSERT_GT(m_library->GetCount(type), 0) << type;
    for (int i = 0; i < m_library->GetCount(type); ++i) {
      CFormularContent* f = m_library->GetAt(type, i);
      // With zero bars and no data, the compute still compiles the formula, so its error position
      // and output count are known.
      CFormularCompute fc(0, nullptr, f, nullptr, nullptr);
      fc.Evaluate();
      // An error position of -1 means the formula compiled without error.
      EXPECT_EQ(fc.m_nErrorPos, -1) << f->m_strName.GetString() << ": " << fc.m_strError.GetString();
      EXPECT_GT(fc.m_nOutCount, 0) << f->m_strName.GetString();
      EXPECT_FALSE(f->m_strCategory.IsEmpty());
      // The stored value sets were kept or rebuilt so that there is exactly one per parameter.
      EXPECT_EQ(static_cast<int>(f->m_aParamValues.size()), f->GetParamCount());
    }
  }
}

TEST_F(ShippedLibrary, PanesFindEveryNameTheyListWithAMatchingPlacement) {
  for (const char* name : kPaneNames) {
    CFormularContent* f = m_library->FindByName(name);
    ASSERT_NE(f, nullptr) << name;
    bool main = std::find_if(std::begin(kMainChart), std::end(kMainChart),
                             [&](const char* m) { return std::strcmp(m, name) == 0; }) != std::end(kMainChart);
    EXPECT_EQ(f->IsMainChart(), main) << name;
    EXPECT_EQ(f->GetPlacement() == CFormularContent::kMainChart, main) << name;
  }
  EXPECT_EQ(m_library->FindByName("MACD")->GetTitleText(), "MACD(12,26,9)");
  EXPECT_EQ(m_library->FindByName("CDP")->GetTitleText(), "CDP");
}

struct ReferencePoint {
  int bar;
  double value;
};
using Reference = std::map<std::string, std::map<std::string, std::vector<ReferencePoint>>>;

// Reads rows of formula, line, bar and value into a map from formula to line to points, in file
// order, after skipping the header row. A malformed number makes stoi or stod throw.
Reference ReadReference(const std::string& path) {
  Reference ref;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string formula, name, bar, value;
    std::getline(row, formula, ',');
    std::getline(row, name, ',');
    std::getline(row, bar, ',');
    std::getline(row, value, ',');
    ref[formula][name].push_back({std::stoi(bar), std::stod(value)});
  }
  return ref;
}

TEST_F(ShippedLibrary, IndicatorsMatchTheReferenceSeries) {
  const std::string folder = KRV_FORMULA_REFERENCE_DIR;
  std::vector<KLineBar> bars;
  std::string error;
  ASSERT_TRUE(ReadBarCsv(folder + "/bars.csv", bars, error)) << error;
  Reference reference = ReadReference(folder + "/expected.csv");
  ASSERT_EQ(reference.size(), std::size(kPaneNames));
  const int n = static_cast<int>(bars.size());
  for (const auto& [formulaName, lines] : reference) {
    CFormularContent* formula = m_library->FindByName(formulaName.c_str());
    ASSERT_NE(formula, nullptr) << formulaName;
    // Each formula is run over all bars of the fixture.
    CFormularCompute fc(n, bars.data(), formula, nullptr, nullptr);
    fc.Evaluate();
    // Each output line must have a reference series, and the reference must have no extra lines.
    ASSERT_EQ(fc.m_nOutCount, static_cast<int>(lines.size())) << formulaName;
    for (int k = 0; k < fc.m_nOutCount; ++k) {
      CString name = fc.m_strOutName[k];
      // Output names are upper-cased before the look-up, so the reference keys must be upper case.
      name.MakeUpper();
      auto it = lines.find(name.str());
      ASSERT_NE(it, lines.end()) << formulaName << " has no reference line " << name.GetString();
      const std::vector<ReferencePoint>& want = it->second;
      const ARRAY_BE& got = fc.m_lineOut[k];
      // The warm-up is part of the definition: the first valid bar must be the reference's.
      EXPECT_EQ(got.m_nFirst, want.front().bar) << formulaName << "." << name.GetString();
      // Every line must run to the last bar.
      EXPECT_EQ(got.m_nEnd, n) << formulaName << "." << name.GetString();
      double scale = 0;
      for (const ReferencePoint& p : want) scale = std::max(scale, std::fabs(p.value));
      // Lines are 32-bit floats; a thousandth of the line's size is far below any wrong period or term.
      const double tolerance = 1e-3 * scale + 1e-9;
      int bad = 0;
      for (const ReferencePoint& p : want) {
        double value = got.m_values[static_cast<size_t>(p.bar)];
        // Only the first three mismatches of a line are reported, while bad keeps counting the
        // rest.
        if (std::fabs(value - p.value) > tolerance && ++bad <= 3)
          ADD_FAILURE() << formulaName << "." << name.GetString() << " bar " << p.bar << ": " << value
                        << " against " << p.value;
      }
    }
  }
}

}  // namespace
