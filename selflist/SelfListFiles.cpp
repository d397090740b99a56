#include "selflist/SelfListFiles.h"

#include "common/AppDirectory.h"
#include "common/Log.h"
#include "platform/mfc/AfxArchive.h"
#include "platform/mfc/AfxFile.h"
#include "platform/win/FileSystem.h"

namespace {

// The smallest plate a file can hold: three empty strings and the code count behind a two-byte tag.
constexpr ULONGLONG kMinPlateBytes = 2 + 3 + 4;

SelfListLoad Damaged(const std::string& path, const char* what, size_t kept) {
  WriteLog(LOG_WARN, "%s is damaged; %d %s kept\n", path.c_str(), static_cast<int>(kept), what);
  std::string bytes;
  if (!ReadWholeFile(path, bytes) || !ReplaceFileContents(path + ".bad", bytes))
    WriteLog(LOG_ERROR, "could not keep a copy of the damaged %s\n", path.c_str());
  return SelfListLoad::Damaged;
}

// Stores through the crash-safe save: the file is replaced only once every byte was written.
template <typename StoreFn>
bool StoreFile(const std::string& path, StoreFn store) {
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite)) return false;
  CArchive ar(&file, CArchive::store, 4096);
  store(ar);
  const bool written = ar.Close() && !ar.IsError();
  if (!written) {
    file.Abort();
    return false;
  }
  return file.Close() != FALSE;
}

}  // namespace

std::string SelfListFilePath(const char* name) { return std::string(GetAppDirectory().GetString()) + name; }

SelfListLoad LoadPlateFile(const std::string& path, std::vector<std::unique_ptr<CMyPlateContent>>* out) {
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeRead)) return SelfListLoad::Missing;
  CArchive ar(&file, CArchive::load, 4096);
  int count = 0;
  ar >> count;
  bool ok = !ar.IsError() && count >= 0 && ar.CheckCount(static_cast<ULONGLONG>(count), kMinPlateBytes);
  for (int i = 0; ok && i < count; ++i) {
    CObject* object = ar.ReadObject(RUNTIME_CLASS(CMyPlateContent));
    if (object == nullptr || ar.IsError()) {
      delete object;
      ok = false;
      break;
    }
    out->emplace_back(static_cast<CMyPlateContent*>(object));
  }
  ar.Close();
  file.Close();
  return ok ? SelfListLoad::Ok : Damaged(path, "plates", out->size());
}

bool SavePlateFile(const std::string& path, const std::vector<CMyPlateContent*>& plates) {
  return StoreFile(path, [&](CArchive& ar) {
    ar << static_cast<int>(plates.size());
    for (const CMyPlateContent* plate : plates) ar.WriteObject(plate);
  });
}

SelfListLoad LoadRecentFile(const std::string& path, std::unique_ptr<CRecentlyListContent>* out) {
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeRead)) return SelfListLoad::Missing;
  CArchive ar(&file, CArchive::load, 4096);
  CObject* object = ar.ReadObject(RUNTIME_CLASS(CRecentlyListContent));
  const bool ok = object != nullptr && !ar.IsError();
  if (ok) {
    out->reset(static_cast<CRecentlyListContent*>(object));
  } else {
    delete object;
  }
  ar.Close();
  file.Close();
  return ok ? SelfListLoad::Ok : Damaged(path, "recently viewed lists", 0);
}

bool SaveRecentFile(const std::string& path, const CRecentlyListContent& content) {
  return StoreFile(path, [&](CArchive& ar) { ar.WriteObject(&content); });
}
