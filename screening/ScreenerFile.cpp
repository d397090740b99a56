/*
 * Loads and saves the screener records through the shared record-file routines, marking loaded
 * records as saved and writing only the saved ones.
 */
#include "screening/ScreenerFile.h"

#include "common/AppDirectory.h"
#include "platform/mfc/AfxArchive.h"

namespace {

// The smallest record a file can hold: three empty strings, seven ints and the code count, behind a
// two-byte class tag.
constexpr ULONGLONG kMinRecordBytes = 2 + 3 + 8 * 4;

}  // namespace

std::string ScreenerFilePath() { return std::string(GetAppDirectory().GetString()) + kScreenerFileName; }

ScreenerLoad LoadScreenerFile(const std::string& path, std::vector<std::unique_ptr<CStockFilterContent>>* out) {
  std::vector<std::unique_ptr<CObject>> objects;
  const ScreenerLoad result =
      LoadRecordList(path, RUNTIME_CLASS(CStockFilterContent), kMinRecordBytes, "screeners", &objects);
  for (auto& object : objects) {
    // The objects were requested as CStockFilterContent's runtime class, which this static_cast
    // depends on.
    std::unique_ptr<CStockFilterContent> record(static_cast<CStockFilterContent*>(object.release()));
    record->m_bSaved = true;
    out->push_back(std::move(record));
  }
  return result;
}

bool SaveScreenerFile(const std::string& path, const std::vector<CStockFilterContent*>& records) {
  return StoreRecordFile(path, [&](CArchive& ar) {
    int count = 0;
    // The count written first must match the objects that follow, so both loops filter on
    // m_bSaved.
    for (const CStockFilterContent* record : records) count += record->m_bSaved ? 1 : 0;
    ar << count;
    for (const CStockFilterContent* record : records) {
      if (record->m_bSaved) ar.WriteObject(record);
    }
  });
}
