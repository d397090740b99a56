/*
 * Keeps the global formula library: three files in the program's self/formular/ folder, each
 * loaded at construction into owned records and a sorted list of distinct category names. A file
 * holds a record count, optionally preceded by -1, then that many serialized records.
 * LoadFormularLibrary registers the record class and replaces the global library with a fresh one.
 */
#include "formula/FormularLibrary.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "common/Log.h"
#include "platform/mfc/AfxArchive.h"
#include "platform/mfc/AfxFile.h"
#include "platform/win/AppPath.h"

CFormularLibrary* g_pFormularLibrary = nullptr;

namespace {
// The least bytes a record takes: header, marker, style flag, value-set count and 21 empty strings.
constexpr ULONGLONG kMinRecordBytes = CFormularContent::kHeaderSize + 4 + 1 + 1 + 21;
}  // namespace

// An unknown type gives an empty name.
const char* CFormularLibrary::FileName(int nType) {
  switch (nType) {
    case kIndex: return "indexdata.dat";
    case kScreen: return "screendata.dat";
    case kKlineGroup: return "klinegroup.dat";
    default: return "";
  }
}

CFormularLibrary::CFormularLibrary() {
  std::string folder = GetAppFolder() + "self/formular/";
  for (int type = 0; type < kFileTypes; ++type) m_strPath[type] = CString(folder + FileName(type));
  for (int type = 0; type < kFileTypes; ++type) LoadFile(type);
}

CFormularLibrary::~CFormularLibrary() = default;

// A leading -1 marks the newer layout, and the real count follows it. m_bNewLayout is true only
// while the records are read. The records read before a bad one are kept, and the warning gives
// how many.
bool CFormularLibrary::LoadFile(int nType) {
  if (nType < 0 || nType >= kFileTypes) return false;
  CFile file;
  if (!file.Open(m_strPath[nType], CFile::modeRead)) return false;
  CArchive ar(&file, CArchive::load);
  int count = 0;
  ar >> count;
  m_bNewLayout = count == -1;
  if (m_bNewLayout) ar >> count;
  m_categories[nType].clear();
  // Before any record is read, ar.CheckCount tests the count against kMinRecordBytes per record.
  bool ok = !ar.IsError() && count >= 0 && ar.CheckCount(static_cast<ULONGLONG>(count), kMinRecordBytes);
  for (int i = 0; ok && i < count; ++i) {
    CObject* object = ar.ReadObject(RUNTIME_CLASS(CFormularContent));
    if (object == nullptr || ar.IsError()) {
      delete object;
      ok = false;
      break;
    }
    // The library owns the record from here on.
    std::unique_ptr<CFormularContent> formula(static_cast<CFormularContent*>(object));
    AddCategory(formula->m_strCategory, nType);
    m_formulas[nType].push_back(std::move(formula));
  }
  m_bNewLayout = false;
  ar.Close();
  file.Close();
  if (!ok)
    WriteLog(LOG_WARN, "formula library %s is damaged; %d formulas kept\n", m_strPath[nType].GetString(),
             static_cast<int>(m_formulas[nType].size()));
  return ok;
}

// A binary search with strcmp keeps the names sorted. Empty and duplicate names are skipped.
void CFormularLibrary::AddCategory(const CString& strName, int nType) {
  if (strName.IsEmpty() || nType < 0 || nType > kFileTypes) return;
  std::vector<CString>& names = m_categories[nType];
  auto at = std::lower_bound(names.begin(), names.end(), strName,
                             [](const CString& a, const CString& b) { return std::strcmp(a, b) < 0; });
  if (at != names.end() && *at == strName) return;
  names.insert(at, strName);
}

// Searches only the index file's formulas, and the first exact name match wins.
CFormularContent* CFormularLibrary::FindByName(const char* pszName) const {
  if (pszName == nullptr) return nullptr;
  for (const auto& formula : m_formulas[kIndex])
    if (formula->m_strName == pszName) return formula.get();
  return nullptr;
}

int CFormularLibrary::GetCount(int nType) const {
  return (nType >= 0 && nType < kFileTypes) ? static_cast<int>(m_formulas[nType].size()) : 0;
}

CFormularContent* CFormularLibrary::GetAt(int nType, int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount(nType)) return nullptr;
  return m_formulas[nType][static_cast<size_t>(nIndex)].get();
}

const std::vector<CString>& CFormularLibrary::GetCategories(int nType) const {
  // A type outside the range reads the entry at kFileTypes.
  return m_categories[(nType >= 0 && nType <= kFileTypes) ? nType : kFileTypes];
}

const CString& CFormularLibrary::GetPath(int nType) const {
  // A type outside the range gives the path of type 0.
  return m_strPath[(nType >= 0 && nType < kFileTypes) ? nType : 0];
}

void LoadFormularLibrary() {
  // The class is registered before the library is built, because LoadFile reads records by runtime
  // class.
  AfxRegisterClass(RUNTIME_CLASS(CFormularContent));
  mkdir("self", 0755);  // in the current directory; an existing folder or a failure changes nothing
  // Any earlier library is deleted, so pointers taken from its GetAt or FindByName no longer point
  // at live records.
  delete g_pFormularLibrary;
  g_pFormularLibrary = new CFormularLibrary();
}
