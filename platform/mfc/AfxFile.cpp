/*
 * Implements CFile on POSIX descriptors and CMemFile over an in-memory string. A replacing save
 * (write and create without modeNoTruncate) writes to a temporary file from CreateSaveTemporary
 * instead of the target. Close commits that file with CommitSaveTemporary, while Abort, a failed
 * commit, or the destructor after a failure unlinks it. The shared state is m_bFailed: a failed
 * write or sync, or MarkFailed from an archive, sets it, after which Write and Flush refuse and
 * Close reports failure without replacing the target.
 */
#include "platform/mfc/AfxFile.h"

#include "platform/win/SaveTemporary.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Loops because write may accept fewer bytes than asked; an interrupted call is retried, and any
// other error fails.
bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

CFile::~CFile() {
  if (!IsOpen()) return;
  // After a failure the temporary is discarded; otherwise Close commits a pending replacing save.
  if (m_bFailed) {
    Abort();
  } else {
    Close();
  }
}

BOOL CFile::Open(const char* lpszFileName, UINT nOpenFlags) {
  // An already open file, or a null or empty name, is refused; the failure flag is reset for the
  // new file.
  if (IsOpen() || !lpszFileName || !*lpszFileName) return FALSE;
  m_bFailed = false;
  m_strPath = lpszFileName;
  // The low two bits select read, write or read-write.
  const UINT access = nOpenFlags & 0x3;
  const bool create = (nOpenFlags & modeCreate) != 0;
  const bool keep = (nOpenFlags & modeNoTruncate) != 0;

  if (access == modeWrite && create && !keep) {
    // A replacing save: write beside the target and rename over it in Close().
    // The temporary file is private and locked until Close() renames it; leftovers of saves that
    // were killed are removed here.
    std::string tmpl;
    int fd = CreateSaveTemporary(lpszFileName, SaveTempName::Suffix, tmpl);
    if (fd < 0) return FALSE;
    m_fd = fd;
    m_tempPath = tmpl;
    return TRUE;
  }

  int flags = O_CLOEXEC;
  flags |= access == modeWrite ? O_WRONLY : access == modeReadWrite ? O_RDWR : O_RDONLY;
  if (create) flags |= O_CREAT;
  if (create && !keep) flags |= O_TRUNC;
  int fd = ::open(lpszFileName, flags, 0644);
  if (fd < 0) return FALSE;
  struct stat st;
  // Directories and other non-regular files are refused after opening.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return FALSE;
  }
  m_fd = fd;
  return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  if (!IsOpen() || !lpBuf) return 0;
  char* p = static_cast<char*>(lpBuf);
  UINT done = 0;
  // Loops until nCount bytes arrive, the file ends, or an error other than an interruption occurs.
  while (done < nCount) {
    ssize_t r = ::read(m_fd, p + done, nCount - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<UINT>(r);
  }
  return done;
}

BOOL CFile::Write(const void* lpBuf, UINT nCount) {
  // Failure is sticky: once set, every later write is refused.
  if (!IsOpen() || m_bFailed) return FALSE;
  if (nCount == 0) return TRUE;
  if (!lpBuf || !WriteAll(m_fd, static_cast<const char*>(lpBuf), nCount)) {
    m_bFailed = true;
    return FALSE;
  }
  return TRUE;
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
  if (!IsOpen()) return static_cast<ULONGLONG>(-1);
  int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
  off_t pos = ::lseek(m_fd, static_cast<off_t>(lOff), whence);
  return pos < 0 ? static_cast<ULONGLONG>(-1) : static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const {
  struct stat st;
  if (!IsOpen() || ::fstat(m_fd, &st) != 0) return 0;
  return static_cast<ULONGLONG>(st.st_size);
}

ULONGLONG CFile::GetPosition() const {
  if (!IsOpen()) return 0;
  off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
  return pos < 0 ? 0 : static_cast<ULONGLONG>(pos);
}

BOOL CFile::Flush() {
  if (!IsOpen() || m_bFailed) return FALSE;
  // A descriptor that cannot be synced reports EINVAL, which is not counted as a failure.
  if (::fsync(m_fd) != 0 && errno != EINVAL) {
    m_bFailed = true;
    return FALSE;
  }
  return TRUE;
}

BOOL CFile::Close() {
  if (!IsOpen()) return FALSE;
  if (!m_tempPath.empty()) return CommitReplacement() ? TRUE : FALSE;
  bool ok = !m_bFailed;
  if (::close(m_fd) != 0) ok = false;
  m_fd = -1;
  return ok ? TRUE : FALSE;
}

void CFile::Abort() {
  if (!IsOpen()) return;
  ::close(m_fd);
  m_fd = -1;
  DiscardTemporary();
}

bool CFile::CommitReplacement() {
  // Renamed while still open, so its lock covers it until it is the target.
  const bool ok = !m_bFailed && CommitSaveTemporary(m_fd, m_tempPath, m_strPath.str());
  ::close(m_fd);
  m_fd = -1;
  // The descriptor is already closed here, so on failure the temporary is only unlinked and the
  // target keeps its previous contents.
  if (!ok) {
    m_bFailed = true;
    DiscardTemporary();
    return false;
  }
  m_tempPath.clear();
  return true;
}

void CFile::DiscardTemporary() {
  if (m_tempPath.empty()) return;
  ::unlink(m_tempPath.c_str());
  m_tempPath.clear();
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
  // A position at or past the end, which Seek allows, reads nothing.
  if (!lpBuf || m_pos >= m_data.size()) return 0;
  size_t n = std::min<size_t>(nCount, m_data.size() - m_pos);
  std::memcpy(lpBuf, m_data.data() + m_pos, n);
  m_pos += n;
  return static_cast<UINT>(n);
}

BOOL CMemFile::Write(const void* lpBuf, UINT nCount) {
  if (m_bFailed) return FALSE;
  if (nCount == 0) return TRUE;
  if (!lpBuf) {
    m_bFailed = true;
    return FALSE;
  }
  // A Seek past the end leaves a gap, which is filled with zeros before writing.
  if (m_pos > m_data.size()) m_data.resize(m_pos, '\0');
  size_t overlap = std::min<size_t>(nCount, m_data.size() - m_pos);
  // Overwrites what lies under the position and appends the rest. Example: "abcdef" at position 4,
  // writing "XYZ" replaces 2 bytes, giving "abcdXYZ" with the position at 7.
  m_data.replace(m_pos, overlap, static_cast<const char*>(lpBuf), nCount);
  m_pos += nCount;
  return TRUE;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
  LONGLONG base = nFrom == current ? static_cast<LONGLONG>(m_pos)
                  : nFrom == end   ? static_cast<LONGLONG>(m_data.size())
                                   : 0;
  LONGLONG pos = 0;
  // An overflowing or negative target is refused and leaves the position unchanged; a position
  // past the end is allowed.
  if (__builtin_add_overflow(base, lOff, &pos) || pos < 0) return static_cast<ULONGLONG>(-1);
  m_pos = static_cast<size_t>(pos);
  return static_cast<ULONGLONG>(pos);
}
