#include "screening/ScreenerFile.h"

#include "common/AppDirectory.h"
#include "common/Log.h"
#include "platform/mfc/AfxArchive.h"
#include "platform/mfc/AfxFile.h"
#include "platform/win/FileSystem.h"

namespace {

// The smallest record a file can hold: three empty strings, seven ints and the code count, behind a
// two-byte class tag.
constexpr ULONGLONG kMinRecordBytes = 2 + 3 + 8 * 4;

void KeepDamagedCopy(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return;
  if (!ReplaceFileContents(path + ".bad", bytes))
    WriteLog(LOG_ERROR, "screener file: could not keep a copy of the damaged %s\n", path.c_str());
}

}  // namespace

std::string ScreenerFilePath() { return std::string(GetAppDirectory().GetString()) + kScreenerFileName; }

ScreenerLoad LoadScreenerFile(const std::string& path, std::vector<std::unique_ptr<CStockFilterContent>>* out) {
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeRead)) return ScreenerLoad::Missing;
  CArchive ar(&file, CArchive::load);
  int count = 0;
  ar >> count;
  bool ok = !ar.IsError() && count >= 0 && ar.CheckCount(static_cast<ULONGLONG>(count), kMinRecordBytes);
  for (int i = 0; ok && i < count; ++i) {
    CObject* object = ar.ReadObject(RUNTIME_CLASS(CStockFilterContent));
    if (object == nullptr || ar.IsError()) {
      delete object;
      ok = false;
      break;
    }
    std::unique_ptr<CStockFilterContent> record(static_cast<CStockFilterContent*>(object));
    record->m_bSaved = true;
    out->push_back(std::move(record));
  }
  ar.Close();
  file.Close();
  if (ok) return ScreenerLoad::Ok;
  WriteLog(LOG_WARN, "screener file %s is damaged; %d screeners kept\n", path.c_str(), static_cast<int>(out->size()));
  KeepDamagedCopy(path);
  return ScreenerLoad::Damaged;
}

bool SaveScreenerFile(const std::string& path, const std::vector<CStockFilterContent*>& records) {
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite)) return false;
  CArchive ar(&file, CArchive::store);
  int count = 0;
  for (const CStockFilterContent* record : records) count += record->m_bSaved ? 1 : 0;
  ar << count;
  for (const CStockFilterContent* record : records) {
    if (record->m_bSaved) ar.WriteObject(record);
  }
  const bool written = ar.Close() && !ar.IsError();
  if (!written) {
    file.Abort();
    return false;
  }
  return file.Close() != FALSE;
}
