#include "platform/win/FileSystem.h"

#include "platform/win/SaveTemporary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The file a write should land in: the target of a symbolic link rather than the link itself, so
// that a settings file linked from elsewhere stays linked.
std::string ResolveTarget(const std::string& path) {
  char resolved[PATH_MAX];
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && realpath(path.c_str(), resolved)) return resolved;
  return path;
}

}  // namespace

BOOL CreateDirectoryA(LPCSTR path, void* /*securityAttributes*/) {
  if (!path || !*path) return FALSE;
  return mkdir(path, 0755) == 0 ? TRUE : FALSE;
}

bool CreatePrivateFolders(const std::string& path) {
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // EEXIST also answers for a file of that name: only a folder is what the caller asked for.
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

BOOL DeleteFileA(LPCSTR path) {
  if (!path || !*path) return FALSE;
  struct stat st;
  if (lstat(path, &st) != 0 || S_ISDIR(st.st_mode)) return FALSE;
  return unlink(path) == 0 ? TRUE : FALSE;
}

BOOL PathFileExistsA(LPCSTR path) {
  struct stat st;
  return path && *path && stat(path, &st) == 0 ? TRUE : FALSE;
}

BOOL PathIsDirectoryA(LPCSTR path) {
  struct stat st;
  return path && *path && stat(path, &st) == 0 && S_ISDIR(st.st_mode) ? TRUE : FALSE;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  char chunk[65536];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof(chunk));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      bytes.clear();
      close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
  if (path.empty()) return false;
  const std::string target = ResolveTarget(path);
  std::string temp;
  int fd = CreateSaveTemporary(target, SaveTempName::Hidden, temp);
  if (fd < 0) return false;
  // The temporary file stays private (0600) and locked until it has become the target, and only then
  // takes the target's mode: a copy left by a kill is readable by nobody else, and any copy left is
  // removed by the next save.
  bool ok = false;
  if (WriteAll(fd, bytes)) {
    ok = CommitSaveTemporary(fd, temp, target);
  } else {
    unlink(temp.c_str());
  }
  close(fd);
  return ok;
}
