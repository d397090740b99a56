// kline-eval: runs one proprietary indicator or one formula over bars from a CSV file and prints the
// result as CSV, one row per bar. A developer's tool; not part of the program.
//
//   kline-eval BARS.csv --index N
//   kline-eval BARS.csv --formula NAME [--app-dir FOLDER]
//   kline-eval BARS.csv --text 'FORMULA' [--param NAME=VALUE ...]
//
// The library is read from self/formular/ in the application folder: FOLDER, else KRV_APP_DIR, else
// the executable's folder. Values a line does not have on a bar are left empty.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formula/FormularCompute.h"
#include "formula/FormularContent.h"
#include "formula/FormularLibrary.h"
#include "formula/IndexBase.h"
#include "platform/win/Encoding.h"
#include "tools/kline-eval/BarCsv.h"
#include "tools/kline-eval/IndicatorLines.h"

namespace {

// Exactly one of index >= 0, formula or text chooses the mode. An index of -1 means --index was
// not given.
struct Options {
  std::string bars, formula, text, appDir;
  int index = -1;
  std::vector<std::pair<std::string, float>> params;
};

int Usage() {
  std::fprintf(stderr,
               "usage: kline-eval BARS.csv --index N\n"
               "       kline-eval BARS.csv --formula NAME [--app-dir FOLDER]\n"
               "       kline-eval BARS.csv --text FORMULA [--param NAME=VALUE ...]\n");
  return 2;
}

bool ParseOptions(int argc, char** argv, Options& o) {
  // The minimum is the bars file plus one option and its value.
  if (argc < 4) return false;
  o.bars = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    // Every option takes a value, so an option given last on the line fails.
    if (i + 1 >= argc) return false;
    std::string value = argv[++i];
    if (arg == "--index") {
      char* end = nullptr;
      o.index = static_cast<int>(std::strtol(value.c_str(), &end, 10));
      // strtol must consume the whole value, so "3x" is refused.
      if (!end || *end) return false;
    } else if (arg == "--formula") {
      o.formula = value;
    } else if (arg == "--text") {
      o.text = value;
    } else if (arg == "--app-dir") {
      o.appDir = value;
    } else if (arg == "--param") {
      size_t eq = value.find('=');
      if (eq == std::string::npos || eq == 0) return false;
      // The text after = is read with strtof, so text that is not a number gives 0.
      o.params.emplace_back(value.substr(0, eq), std::strtof(value.c_str() + eq + 1, nullptr));
    } else {
      return false;
    }
  }
  int modes = (o.index >= 0) + !o.formula.empty() + !o.text.empty();
  // --param is allowed only with --text, and at most 8 times.
  return modes == 1 && (o.params.empty() || !o.text.empty()) && o.params.size() <= 8;
}

// Each value is printed with its leading comma, in six significant digits.
void PrintNumber(double v) { std::printf(",%.6g", v); }

int RunIndicator(const std::vector<KLineBar>& bars, int type) {
  std::unique_ptr<CIndexBase> index(CreateIndex(type));
  // CreateIndex gives null for an unknown type.
  if (!index) {
    std::fprintf(stderr, "kline-eval: no indicator %d (0 to 6)\n", type);
    return 1;
  }
  // The bars and their count are set before Calculate. Any line shorter than the bars prints empty
  // cells for the missing values.
  index->m_pBars->assign(bars.begin(), bars.end());
  index->m_nBarCount = static_cast<int>(bars.size());
  index->Calculate();
  std::vector<IndicatorLine> lines = IndicatorLinesOf(type, *index);
  std::printf("time,state");
  for (const IndicatorLine& line : lines) std::printf(",%s", line.name);
  std::printf("\n");
  for (size_t i = 0; i < bars.size(); ++i) {
    std::printf("%lld,%d", static_cast<long long>(bars[i].time), index->GetState(static_cast<int>(i)));
    for (const IndicatorLine& line : lines) {
      if (i < line.values->size()) PrintNumber((*line.values)[i]);
      else std::printf(",");
    }
    std::printf("\n");
  }
  return 0;
}

int RunFormula(const std::vector<KLineBar>& bars, const CFormularContent& formula) {
  CFormularCompute fc(static_cast<int>(bars.size()), bars.data(), &formula, nullptr, nullptr);
  fc.Evaluate();
  // A compile or evaluation error is reported, but the outputs are still printed. The exit code is
  // then 1.
  if (fc.m_nErrorPos >= 0)
    std::fprintf(stderr, "kline-eval: %s at %d (statements before it are evaluated)\n",
                 GbkToUtf8(fc.m_strError.str()).c_str(), fc.m_nErrorPos);
  std::printf("time");
  for (int k = 0; k < fc.m_nOutCount; ++k) std::printf(",%s", GbkToUtf8(fc.m_strOutName[k].str()).c_str());
  std::printf("\n");
  for (size_t i = 0; i < bars.size(); ++i) {
    std::printf("%lld", static_cast<long long>(bars[i].time));
    int bar = static_cast<int>(i);
    for (int k = 0; k < fc.m_nOutCount; ++k) {
      const ARRAY_BE& line = fc.m_lineOut[k];
      // A bar before m_nFirst, at or after m_nEnd, or beyond the stored values gets an empty cell.
      if (bar >= line.m_nFirst && bar < line.m_nEnd && i < line.m_values.size()) PrintNumber(line.m_values[i]);
      else std::printf(",");
    }
    std::printf("\n");
  }
  return fc.m_nErrorPos >= 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) return Usage();
  std::vector<KLineBar> bars;
  std::string error;
  if (!ReadBarCsv(o.bars, bars, error)) {
    std::fprintf(stderr, "kline-eval: %s\n", error.c_str());
    return 1;
  }
  if (o.index >= 0) return RunIndicator(bars, o.index);
  if (!o.text.empty()) {
    CFormularContent formula;
    // The text formula gets parameter names and defaults only, with no minimum or maximum.
    formula.m_strName = "TEXT";
    formula.m_strFormula = CString(Utf8ToGbk(o.text));
    formula.SetParamCount(static_cast<int>(o.params.size()));
    for (size_t i = 0; i < o.params.size(); ++i) {
      formula.m_strParamName[i] = CString(Utf8ToGbk(o.params[i].first));
      formula.SetDefault(static_cast<int>(i), o.params[i].second);
    }
    return RunFormula(bars, formula);
  }
  if (!o.appDir.empty()) {
    // A trailing slash is added. The folder is exported as KRV_APP_DIR, replacing any value
    // already set, before the library object below is built.
    if (o.appDir.back() != '/') o.appDir += '/';
    setenv("KRV_APP_DIR", o.appDir.c_str(), 1);
  }
  AfxRegisterClass(RUNTIME_CLASS(CFormularContent));
  CFormularLibrary library;
  // The name is converted to GBK because the library's names are stored in GBK, as formula-pack
  // writes them.
  const CFormularContent* formula = library.FindByName(Utf8ToGbk(o.formula).c_str());
  if (!formula) {
    std::fprintf(stderr, "kline-eval: no formula %s in %s\n", o.formula.c_str(), library.GetPath(0).GetString());
    return 1;
  }
  return RunFormula(bars, *formula);
}
