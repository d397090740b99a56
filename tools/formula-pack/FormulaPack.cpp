// formula-pack: writes one formula library file (indexdata.dat, screendata.dat or klinegroup.dat)
// from its readable source. Every formula is compiled first; one that does not compile stops the
// build, so the program never ships a formula that draws nothing.
//
//   formula-pack <source.txt> <output.dat>
#include <cstdio>
#include <memory>
#include <vector>

#include "formula/FormularCompute.h"
#include "formula/FormularContent.h"
#include "platform/mfc/AfxArchive.h"
#include "platform/mfc/AfxFile.h"
#include "platform/win/Encoding.h"
#include "tools/formula-pack/FormulaManifest.h"

namespace {

// Converts every UTF-8 string to a GBK CString and sets the parameter count before filling the
// parameters. Each parameter also gets one FLOAT11 with every slot set to its default.
std::unique_ptr<CFormularContent> MakeContent(const ManifestFormula& m) {
  auto f = std::make_unique<CFormularContent>();
  f->m_strName = CString(Utf8ToGbk(m.name));
  f->m_strCategory = CString(Utf8ToGbk(m.category));
  f->m_strFormula = CString(Utf8ToGbk(m.text));
  f->SetPlacement(m.placement);
  f->SetParamCount(static_cast<int>(m.params.size()));
  for (size_t i = 0; i < m.params.size(); ++i) {
    int k = static_cast<int>(i);
    f->m_strParamName[i] = CString(Utf8ToGbk(m.params[i].name));
    f->SetDefault(k, m.params[i].value);
    f->SetMin(k, m.params[i].lowest);
    f->SetMax(k, m.params[i].highest);
    FLOAT11 set;
    for (float& v : set.f) v = m.params[i].value;
    f->m_aParamValues.push_back(set);
  }
  return f;
}

bool Compiles(const CFormularContent& f, const ManifestFormula& m) {
  // With zero bars and no bar data, this only compiles the text. A negative m_nErrorPos means
  // success.
  CFormularCompute fc(0, nullptr, &f, nullptr, nullptr);
  fc.CompileStatements();
  if (fc.m_nErrorPos < 0) return true;
  // The error text is converted back to UTF-8 and printed with the block's line in the manifest.
  std::fprintf(stderr, "formula-pack: %s (line %d) does not compile: %s at %d\n", m.name.c_str(), m.line,
               GbkToUtf8(fc.m_strError.str()).c_str(), fc.m_nErrorPos);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: formula-pack <source.txt> <output.dat>\n");
    return 2;
  }
  std::vector<ManifestFormula> manifest;
  std::string error;
  if (!ReadManifest(argv[1], manifest, error)) {
    std::fprintf(stderr, "formula-pack: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::unique_ptr<CFormularContent>> formulas;
  for (const ManifestFormula& m : manifest) {
    formulas.push_back(MakeContent(m));
    // The first formula that fails stops the run before the output file is opened, so a failed
    // build leaves any existing output untouched.
    if (!Compiles(*formulas.back(), m)) return 1;
  }
  CFile file;
  // modeCreate truncates an existing file.
  if (!file.Open(argv[2], CFile::modeCreate | CFile::modeWrite)) {
    std::fprintf(stderr, "formula-pack: cannot write %s\n", argv[2]);
    return 1;
  }
  CArchive ar(&file, CArchive::store);
  ar << -1 << static_cast<int>(formulas.size());  // the newer layout: -1, then the count
  for (const auto& f : formulas) ar.WriteObject(f.get());
  // The archive is closed first so its buffer reaches the file.
  bool ok = ar.Close() && !ar.IsError();
  // file.Close() is evaluated before ok, so the file is closed even when the archive failed.
  ok = file.Close() && ok;
  if (!ok) {
    std::fprintf(stderr, "formula-pack: writing %s failed\n", argv[2]);
    return 1;
  }
  return 0;
}
