/*
 * Reads and writes the watch records as one MFC archive holding an int count followed by that many
 * serialized objects. Load keeps every record read before a failure and marks the result damaged.
 * That mark also sets m_bKeepBad, which makes the next Save copy the file to BadPath() first. Save
 * refuses to overwrite the file until that copy succeeds.
 */
#include "watch/WatchFile.h"

#include <cstdio>

#include "common/AppDirectory.h"
#include "common/Log.h"
#include "platform/mfc/AfxArchive.h"
#include "platform/mfc/AfxFile.h"

namespace {
// The smallest record the file can hold: an object tag, two empty strings, five ints, an empty string.
constexpr ULONGLONG kMinRecordBytes = 2 + 1 + 1 + 5 * 4 + 1;
}  // namespace

std::string CWatchFile::DefaultPath() { return std::string(GetAppDirectory().GetString()) + "WatchData.dat"; }

CWatchFile::LoadResult CWatchFile::Load() {
  LoadResult result;
  CFile file;
  if (!file.Open(m_path.c_str(), CFile::modeRead | CFile::typeBinary)) return result;
  result.opened = true;
  CArchive ar(&file, CArchive::load);
  int count = 0;
  ar >> count;
  // A negative count, or one that CheckCount rejects when each record takes at least
  // kMinRecordBytes (25 bytes), is treated as damage before any record is read.
  if (ar.IsError() || count < 0 || !ar.CheckCount(static_cast<ULONGLONG>(count), kMinRecordBytes)) {
    result.damaged = true;
  } else {
    for (int i = 0; i < count; ++i) {
      CObject* object = ar.ReadObject(RUNTIME_CLASS(CWatchingContent));
      auto* record = dynamic_cast<CWatchingContent*>(object);
      // An object of another class or an archive error stops reading, and the records read so far
      // stay in the result.
      if (ar.IsError() || !record) {
        if (!record) delete object;
        else delete record;
        result.damaged = true;
        break;
      }
      result.records.emplace_back(record);
    }
  }
  // Abort ends the loading archive without throwing, which also holds after a failed read.
  ar.Abort();
  file.Close();
  if (result.damaged) {
    m_bKeepBad = true;
    WriteLog(LOG_WARN, "WatchData.dat is damaged; %d watch record(s) were read\n",
             static_cast<int>(result.records.size()));
  }
  return result;
}

bool CWatchFile::KeepDamagedCopy() {
  CFile in;
  if (!in.Open(m_path.c_str(), CFile::modeRead | CFile::typeBinary)) return true;  // nothing left to keep
  CFile out;
  if (!out.Open(BadPath().c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return false;
  char buffer[4096];
  // Copies in reads of at most 4096 bytes until Read returns 0: a 10000-byte file takes reads of
  // 4096, 4096 and 1808 bytes.
  for (;;) {
    const UINT n = in.Read(buffer, sizeof buffer);
    if (n == 0) break;
    if (!out.Write(buffer, n)) return false;
  }
  return out.Close() != FALSE;
}

bool CWatchFile::Save(const std::vector<const CWatchingContent*>& records) {
  if (m_bKeepBad) {
    if (!KeepDamagedCopy()) {
      // Replacing the damaged file without its copy would lose what could still be rescued from it.
      WriteLog(LOG_ERROR, "WatchData.dat.bad could not be written; the watch list is not saved\n");
      return false;
    }
    // Cleared only once the copy is written, so a failed copy is tried again, and the save
    // refused, at each later save.
    m_bKeepBad = false;
  }
  CFile file;
  if (!file.Open(m_path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return false;
  CArchive ar(&file, CArchive::store);
  ar << static_cast<int>(records.size());
  for (const CWatchingContent* record : records) ar.WriteObject(record);
  const bool archived = ar.Close() && !ar.IsError();
  if (!archived) {
    file.Abort();
    return false;
  }
  return file.Close() != FALSE;
}
