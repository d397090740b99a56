#include "platform/win/SaveTemporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr size_t kRandomPart = 6;  // the XXXXXX of mkstemp

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string Prefix(const std::string& name, SaveTempName naming) {
  return naming == SaveTempName::Hidden ? "." + name + ".krvsave-" : name + ".krvsave-";
}

// mkstemp's random part: letters and digits.
bool IsRandomPart(const std::string& text) {
  if (text.size() != kRandomPart) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// A temporary file of any target under either naming: "<name>.krvsave-XXXXXX" or
// ".<name>.krvsave-XXXXXX", the name not empty.
bool IsAnySaveTemporary(const std::string& entry) {
  static const std::string kMarker = ".krvsave-";
  if (entry.size() <= kMarker.size() + kRandomPart) return false;
  const size_t marker = entry.size() - kRandomPart - kMarker.size();
  return entry.compare(marker, kMarker.size(), kMarker) == 0 && entry.substr(0, marker) != "." &&
         IsRandomPart(entry.substr(marker + kMarker.size()));
}

bool IsTemporaryOf(const std::string& entry, const std::string& name) {
  for (SaveTempName naming : {SaveTempName::Hidden, SaveTempName::Suffix}) {
    const std::string prefix = Prefix(name, naming);
    if (entry.size() > prefix.size() && entry.compare(0, prefix.size(), prefix) == 0 &&
        IsRandomPart(entry.substr(prefix.size())))
      return true;
  }
  return false;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Removes one leftover when nobody holds its lock. The lock is kept while unlinking, and the name is
// checked to still be the file that was locked, so a running save never loses its file.
bool RemoveIfStale(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat held, named;
  bool removed = false;
  if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == geteuid() &&
      flock(fd, LOCK_EX | LOCK_NB) == 0 && lstat(path.c_str(), &named) == 0 && SameFile(held, named)) {
    removed = unlink(path.c_str()) == 0;
  }
  close(fd);
  return removed;
}

// The rename is only durable once the folder entry itself has reached the disk.
void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool CommitSaveTemporary(int fd, const std::string& tempPath, const std::string& target) {
  struct stat old;
  const mode_t mode = stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  if (fsync(fd) != 0 || rename(tempPath.c_str(), target.c_str()) != 0) {
    unlink(tempPath.c_str());
    return false;
  }
  // The mode only now: under its temporary name the file stays 0600, so whatever a kill leaves of it
  // is nobody else's to read. A kill just before this line leaves the target private, never more open
  // than it was; the contents are saved either way.
  fchmod(fd, mode);
  SyncFolder(FolderOf(target));
  return true;
}

namespace {

// Removes the stale entries of folder whose names `matches` takes.
template <class Match>
int RemoveStaleEntries(const std::string& folder, Match matches) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const struct dirent* entry = readdir(dir)) {
    const std::string entryName = entry->d_name;
    if (matches(entryName) && RemoveIfStale(Joined(folder, entryName))) ++removed;
  }
  closedir(dir);
  return removed;
}

}  // namespace

int RemoveStaleSaveTemporaries(const std::string& target) {
  const std::string name = NameOf(target);
  if (name.empty()) return 0;
  return RemoveStaleEntries(FolderOf(target), [&](const std::string& entry) { return IsTemporaryOf(entry, name); });
}

int RemoveStaleSaveTemporariesIn(const std::string& folder) {
  if (folder.empty()) return 0;
  return RemoveStaleEntries(folder, IsAnySaveTemporary);
}

int CreateSaveTemporary(const std::string& target, SaveTempName naming, std::string& tempPath) {
  const std::string folder = FolderOf(target);
  const std::string name = NameOf(target);
  if (name.empty()) return -1;
  RemoveStaleSaveTemporaries(target);
  // A cleaner of another process may take a fresh file between its creation and its lock for a
  // leftover; the file is then gone from its name, and a new one is made.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string path = Joined(folder, Prefix(name, naming) + std::string(kRandomPart, 'X'));
    int fd = mkostemp(path.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) return -1;
    struct stat held, named;
    if (flock(fd, LOCK_EX) == 0 && fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 &&
        SameFile(held, named)) {
      tempPath = path;
      return fd;
    }
    close(fd);
  }
  return -1;
}
