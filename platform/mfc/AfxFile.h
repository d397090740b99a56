#pragma once
// CFile: a binary file on disk; CMemFile: the same interface over bytes in memory (archives in tests
// and tools, data that arrive in a buffer).
//
// A file opened with modeCreate | modeWrite (without modeNoTruncate) is written to a temporary file
// beside the target; Close() flushes it to the disk and renames it over the target, so a crash or a
// failed write in the middle of a save never loses the previous contents. Abort(), a failed write, or
// destroying the object after a failed write discard the temporary file and keep the old one.
//
// Failures are return values: Open and Close return FALSE, Read returns fewer bytes, Write returns
// FALSE and leaves the file failed (HasFailed), after which Close does not replace the target.
#include <string>

#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile() = default;
  virtual ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Opens the file. Sharing and type flags are accepted and have no effect (every file is binary).
  virtual BOOL Open(const char* lpszFileName, UINT nOpenFlags);

  // Reads up to nCount bytes; returns the number read (0 at the end or on an error).
  virtual UINT Read(void* lpBuf, UINT nCount);
  // Writes all nCount bytes or fails.
  virtual BOOL Write(const void* lpBuf, UINT nCount);
  // Moves the position; returns the new position, or (ULONGLONG)-1 on a failure.
  virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
  virtual ULONGLONG GetLength() const;
  virtual ULONGLONG GetPosition() const;
  // Pushes written bytes to the disk.
  virtual BOOL Flush();
  // Closes the file; a replacing save is committed here. FALSE when anything failed (the target is
  // then unchanged).
  virtual BOOL Close();
  // Closes without committing a replacing save.
  virtual void Abort();

  bool IsOpen() const { return m_fd >= 0; }
  bool HasFailed() const { return m_bFailed; }
  void MarkFailed() { m_bFailed = true; }
  const CString& GetFilePath() const { return m_strPath; }

 protected:
  bool m_bFailed = false;

 private:
  bool CommitReplacement();
  void DiscardTemporary();

  int m_fd = -1;
  CString m_strPath;
  std::string m_tempPath;  // non-empty while a replacing save is in progress
};

class CMemFile : public CFile {
 public:
  CMemFile() = default;
  // A file holding a copy of the bytes, positioned at the start.
  CMemFile(const void* data, size_t size) : m_data(static_cast<const char*>(data), size) {}
  explicit CMemFile(std::string bytes) : m_data(std::move(bytes)) {}

  BOOL Open(const char*, UINT) override { return FALSE; }
  UINT Read(void* lpBuf, UINT nCount) override;
  BOOL Write(const void* lpBuf, UINT nCount) override;
  ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
  ULONGLONG GetLength() const override { return m_data.size(); }
  ULONGLONG GetPosition() const override { return m_pos; }
  BOOL Flush() override { return !m_bFailed; }
  BOOL Close() override { return !m_bFailed; }
  void Abort() override {}

  const std::string& GetData() const { return m_data; }

 private:
  std::string m_data;
  size_t m_pos = 0;
};
