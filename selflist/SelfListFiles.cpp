/*
 * Builds the paths of the self-list files and turns the generic record load and store calls into
 * typed calls for the plates and for the recently viewed list.
 */
#include "selflist/SelfListFiles.h"

#include "common/AppDirectory.h"
#include "platform/mfc/AfxArchive.h"

namespace {
// The smallest plate a file can hold: three empty strings and the code count behind a two-byte tag.
constexpr ULONGLONG kMinPlateBytes = 2 + 3 + 4;
}  // namespace

std::string SelfListFilePath(const char* name) { return std::string(GetAppDirectory().GetString()) + name; }

RecordFileLoad LoadPlateFile(const std::string& path, std::vector<std::unique_ptr<CMyPlateContent>>* out) {
  std::vector<std::unique_ptr<CObject>> objects;
  const RecordFileLoad result = LoadRecordList(path, RUNTIME_CLASS(CMyPlateContent), kMinPlateBytes, "plates", &objects);
  // out is appended to, not cleared first, and ownership moves from the generic vector into it.
  for (auto& object : objects) out->emplace_back(static_cast<CMyPlateContent*>(object.release()));
  return result;
}

bool SavePlateFile(const std::string& path, const std::vector<CMyPlateContent*>& plates) {
  return StoreRecordFile(path, [&](CArchive& ar) {
    // The count goes first, so a reader knows how many plate objects follow.
    ar << static_cast<int>(plates.size());
    for (const CMyPlateContent* plate : plates) ar.WriteObject(plate);
  });
}

RecordFileLoad LoadRecentFile(const std::string& path, std::unique_ptr<CRecentlyListContent>* out) {
  std::unique_ptr<CObject> object;
  const RecordFileLoad result = LoadRecordObject(path, RUNTIME_CLASS(CRecentlyListContent), &object);
  // When no object comes back, *out keeps whatever it already held.
  if (object) out->reset(static_cast<CRecentlyListContent*>(object.release()));
  return result;
}

bool SaveRecentFile(const std::string& path, const CRecentlyListContent& content) {
  return StoreRecordFile(path, [&](CArchive& ar) { ar.WriteObject(&content); });
}
