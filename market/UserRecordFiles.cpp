/*
 * Shared helpers for the user's record files: searching and removing codes, reading code lists
 * with bounds, making record ids, and loading and saving archived objects. Both loaders return
 * Missing when the file cannot be opened and Ok when everything was read. Otherwise they go
 * through Damaged, which logs the damage and copies the file's bytes to <path>.bad, while the
 * caller keeps whatever objects were read first. StoreRecordFile writes through the caller's
 * callback and aborts the file when the archive fails.
 */
#include "market/UserRecordFiles.h"

#include <time.h>

#include <ctime>

#include "common/Log.h"
#include "common/StockCode.h"
#include "platform/mfc/AfxArchive.h"
#include "platform/mfc/AfxFile.h"
#include "platform/mfc/AfxObject.h"
#include "platform/win/FileSystem.h"

namespace {

// A copy that cannot be made is only logged, and the result is still Damaged. The copy replaces
// any earlier .bad file.
RecordFileLoad Damaged(const std::string& path, const char* what, size_t kept) {
  WriteLog(LOG_WARN, "%s is damaged; %d %s kept\n", path.c_str(), static_cast<int>(kept), what);
  std::string bytes;
  if (!ReadWholeFile(path, bytes) || !ReplaceFileContents(path + ".bad", bytes))
    WriteLog(LOG_ERROR, "could not keep a copy of the damaged %s\n", path.c_str());
  return RecordFileLoad::Damaged;
}

}  // namespace

// Linear search with exact CString equality, so "sh600519" does not match "SH600519".
int FindCode(const CCodeArray& codes, const CString& code) {
  for (int i = 0; i < codes.GetSize(); ++i) {
    if (codes[i] == code) return i;
  }
  return -1;
}

bool RemoveFirstCode(CCodeArray& codes, const CString& code) {
  const int at = FindCode(codes, code);
  if (at < 0) return false;
  codes.RemoveAt(at);
  return true;
}

// A round trip through StockCode, whose limits decide what is kept.
CString BoundedCode(const CString& text) { return CString(StockCode(text.GetString()).c_str()); }

void SerializeCodes(CArchive& ar, CCodeArray& codes) {
  if (ar.IsStoring()) {
    ar << codes.GetSize();
    for (int i = 0; i < codes.GetSize(); ++i) ar << codes[i];
    return;
  }
  int count = 0;
  ar >> count;
  codes.RemoveAll();
  // Each code is at least its one length byte: a count the rest of the file cannot hold is damage.
  if (ar.IsError() || count < 0 || !ar.CheckCount(static_cast<ULONGLONG>(count), 1)) {
    // badCount is set only when no read error came first, so an earlier error stays the reported
    // one. For example, a count of 1000 with 20 bytes left fails CheckCount.
    if (!ar.IsError()) ar.SetError(CArchive::badCount);
    return;
  }
  // Stops at the first failed read and keeps the codes before it: a count of 3 whose second read
  // fails leaves one code.
  for (int i = 0; i < count && !ar.IsError(); ++i) {
    CString code;
    ar >> code;
    if (!ar.IsError()) codes.Add(BoundedCode(code));
  }
}

CString MakeRecordId() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The date fields are not padded, so ids can share text across times: month 1 with day 12 and
  // month 11 with day 2 both give "112". tickMs wraps as a 32-bit unsigned value after 2^32 ms,
  // about 49.7 days of uptime.
  localtime_r(&now, &local);
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const unsigned tickMs = static_cast<unsigned>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
  CString id;
  id.Format("%d%d%d%d%d%d%u", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
            local.tm_sec, tickMs);
  return id;
}

RecordFileLoad LoadRecordList(const std::string& path, const CRuntimeClass* pClass, ULONGLONG minRecordBytes,
                              const char* what, std::vector<std::unique_ptr<CObject>>* out) {
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeRead)) return RecordFileLoad::Missing;
  CArchive ar(&file, CArchive::load, 4096);
  int count = 0;
  ar >> count;
  // The count is checked against the bytes left before any object is read, so a huge count fails
  // at once without allocating.
  bool ok = !ar.IsError() && count >= 0 && ar.CheckCount(static_cast<ULONGLONG>(count), minRecordBytes);
  for (int i = 0; ok && i < count; ++i) {
    CObject* object = ar.ReadObject(pClass);
    // The object that failed is deleted, and the ones before it stay in out. Objects are appended,
    // so the kept count in the log includes anything out already held.
    if (object == nullptr || ar.IsError()) {
      delete object;
      ok = false;
      break;
    }
    out->emplace_back(object);
  }
  ar.Close();
  file.Close();
  return ok ? RecordFileLoad::Ok : Damaged(path, what, out->size());
}

RecordFileLoad LoadRecordObject(const std::string& path, const CRuntimeClass* pClass, std::unique_ptr<CObject>* out) {
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeRead)) return RecordFileLoad::Missing;
  CArchive ar(&file, CArchive::load, 4096);
  std::unique_ptr<CObject> object(ar.ReadObject(pClass));
  const bool ok = object && !ar.IsError();
  if (ok) *out = std::move(object);
  ar.Close();
  file.Close();
  // A single object is read whole or not at all, so a damaged file keeps 0 objects.
  return ok ? RecordFileLoad::Ok : Damaged(path, "records", 0);
}

bool StoreRecordFile(const std::string& path, const std::function<void(CArchive&)>& store) {
  CFile file;
  // modeCreate truncates an existing file before the callback writes anything.
  if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite)) return false;
  CArchive ar(&file, CArchive::store, 4096);
  store(ar);
  // Closing the archive flushes its buffer. Any failure there or during the callback aborts the
  // file instead of closing it.
  const bool written = ar.Close() && !ar.IsError();
  if (!written) {
    file.Abort();
    return false;
  }
  return file.Close() != FALSE;
}
