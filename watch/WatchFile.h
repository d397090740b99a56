#pragma once
// WatchData.dat: the watch page's records, as an archive of a count and that many CWatchingContent
// objects. The file is replaced through the crash-safe save. A file that breaks off part-way keeps
// the records read before the damage, and the damaged file is kept as WatchData.dat.bad before the
// next save replaces it, so nothing the user had is silently lost.
#include <memory>
#include <string>
#include <vector>

#include "watch/WatchingContent.h"

class CWatchFile {
 public:
  explicit CWatchFile(std::string path) : m_path(std::move(path)) {}
  // GetAppDirectory() + "WatchData.dat".
  static std::string DefaultPath();

  struct LoadResult {
    std::vector<std::unique_ptr<CWatchingContent>> records;  // in file order
    bool opened = false;   // false: no file (or unreadable), read as empty
    bool damaged = false;  // the file ended or broke before its count of records
  };
  LoadResult Load();
  // Writes the count and every record. False when the file could not be written (the old one stays).
  bool Save(const std::vector<const CWatchingContent*>& records);

  const std::string& Path() const { return m_path; }
  std::string BadPath() const { return m_path + ".bad"; }

 private:
  bool KeepDamagedCopy();

  std::string m_path;
  bool m_bKeepBad = false;  // the last load met a damaged file not yet copied aside
};
