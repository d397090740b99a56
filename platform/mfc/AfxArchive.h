#pragma once
// CArchive: the persistent-object stream of the program's data files.
//
// Byte format (all integers little-endian):
// - Scalars as their fixed-width bytes (int and LONG 32-bit, BYTE 8-bit, WORD 16-bit, float, double,
//   LONGLONG 64-bit).
// - A CString is its byte length followed by the bytes, no terminator. The length is one byte when
//   below 255; else 0xFF and a 16-bit length when below 0xFFFE; else 0xFF, the 16-bit 0xFFFF and a
//   32-bit length.
// - An object written with WriteObject starts with a 16-bit tag. Classes and objects share one
//   numbering that starts at 1 (0 is the null object):
//     0x0000            a null object;
//     0xFFFF            a new class: 16-bit schema, 16-bit name length, the name's bytes, then the
//                       object's own Serialize bytes;
//     0x8000 | n        a class seen before as number n, then the object's bytes;
//     n (below 0x7FFF)  the object seen before as number n (a back reference, nothing follows);
//     0x7FFF            a 32-bit tag follows: 0x80000000 | n for class n, else object n.
//   So the first object of a file written in a row is 0xFFFF schema name ..., the next 0x8001 ....
//
// A back reference is refused unless EnableSharedObjects(true) (see there).
//
// Reading never trusts the file: every length and count is checked against the bytes that remain
// before anything is allocated, class names are looked up in the registry, the schema must match,
// and a tag that names no earlier class or object is refused. The first failure puts the archive
// into a sticky error state: later reads return zeros, empty strings and null objects, later writes
// do nothing. Callers test IsError() after reading or writing a record.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/mfc/AfxFile.h"
#include "platform/mfc/AfxObject.h"
#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"

class CArchive {
 public:
  enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

  enum Error : int {
    none = 0,
    endOfFile,      // the file ended inside a value
    badClass,       // unknown, unserialisable or unexpected class
    badSchema,      // the class's schema in the file is not the program's
    badIndex,       // a tag names no earlier class or object
    badString,      // a string length form this program never writes
    badCount,       // a count larger than the bytes that remain could hold
    tooDeep,        // objects nested deeper than any file of the program nests them
    writeFault,     // the file refused bytes
    wrongMode,      // storing into a loading archive or loading from a storing one
    sharedObject,   // a back reference to an object while shared objects are not enabled
  };

  // Longest class name accepted in a file; longer names cannot belong to a registered class.
  static constexpr UINT kMaxClassNameLength = 64;
  // Deepest nesting of objects inside objects accepted while loading.
  static constexpr int kMaxObjectDepth = 64;

  CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096);
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsLoading() const { return m_bLoading; }
  bool IsStoring() const { return !m_bLoading; }
  bool IsError() const { return m_nError != none; }
  int GetError() const { return m_nError; }
  // Records a failure found by a Serialize function (for instance a value out of its range).
  void SetError(int nError);
  CFile* GetFile() const { return m_pFile; }

  // Writes buffered bytes to the file (storing).
  void Flush();
  // Flushes and detaches from the file, which stays open. FALSE when anything failed.
  BOOL Close();
  // Detaches without flushing; a replacing save of the file is abandoned.
  void Abort();

  // Raw bytes. Read returns the count read; a short read sets endOfFile and zero-fills the rest.
  UINT Read(void* lpBuf, UINT nMax);
  void Write(const void* lpBuf, UINT nMax);

  // Bytes left to read: the file's length less what has been consumed.
  ULONGLONG GetRemaining() const;
  // Before reading count elements of at least minBytesEach bytes each: true when the remaining bytes
  // can hold them; otherwise sets badCount and returns false. Keeps a hostile count from driving a
  // loop or an allocation.
  bool CheckCount(ULONGLONG count, ULONGLONG minBytesEach);

  // Objects. ReadObject returns null for a null object or on an error; the returned object is new
  // unless the file refers back to one read earlier in this archive (the same pointer is returned).
  void WriteObject(const CObject* pOb);
  CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
  // A back reference hands out a pointer that the caller already owns, and record lists delete each
  // record they read; so a reference back to an earlier object is refused (sharedObject) unless the
  // caller, knowing how to own shared objects, enables it. The program's own files never share.
  void EnableSharedObjects(bool bEnable) { m_bSharedObjects = bEnable; }
  // The schema in the file of the object now being loaded; (UINT)-1 outside a load.
  UINT GetObjectSchema() const { return m_nObjectSchema; }

  CArchive& operator<<(BYTE by) { return Put(&by, 1); }
  CArchive& operator<<(char ch) { return Put(&ch, 1); }
  CArchive& operator<<(WORD w) { return PutLE(w); }
  CArchive& operator<<(short n) { return PutLE(static_cast<WORD>(n)); }
  CArchive& operator<<(int n) { return PutLE(static_cast<uint32_t>(n)); }
  CArchive& operator<<(unsigned int n) { return PutLE(static_cast<uint32_t>(n)); }
  CArchive& operator<<(LONGLONG n) { return PutLE(static_cast<uint64_t>(n)); }
  CArchive& operator<<(ULONGLONG n) { return PutLE(static_cast<uint64_t>(n)); }
  CArchive& operator<<(float f);
  CArchive& operator<<(double d);
  CArchive& operator<<(const CString& str);

  CArchive& operator>>(BYTE& by) { return Get(&by, 1); }
  CArchive& operator>>(char& ch) { return Get(&ch, 1); }
  CArchive& operator>>(WORD& w) { return GetLE(w); }
  CArchive& operator>>(short& n);
  CArchive& operator>>(int& n);
  CArchive& operator>>(unsigned int& n) { return GetLE(n); }
  CArchive& operator>>(LONGLONG& n);
  CArchive& operator>>(ULONGLONG& n) { return GetLE(n); }
  CArchive& operator>>(float& f);
  CArchive& operator>>(double& d);
  CArchive& operator>>(CString& str);

 private:
  struct LoadEntry {
    CRuntimeClass* pClass;  // set for a class entry
    CObject* pObject;       // set for an object entry (null once a failed load deleted it)
  };

  CArchive& Put(const void* p, UINT n);
  CArchive& Get(void* p, UINT n);
  template <typename T>
  CArchive& PutLE(T value);
  template <typename T>
  CArchive& GetLE(T& value);
  bool CanStore();
  bool CanLoad();
  bool FillBuffer();

  void WriteClass(const CRuntimeClass* pClass);
  void WriteIndexTag(DWORD nIndex, bool bClass);
  // Reads a tag; returns the class of a new object, or null with *pObTag set for a reference.
  CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested, DWORD* pObTag);
  CRuntimeClass* LoadNewClass();
  CObject* LoadReference(DWORD nObTag, const CRuntimeClass* pClassRefRequested);
  bool MapFull(size_t nCount);

  CFile* m_pFile;
  bool m_bLoading;
  bool m_bFlushOnDelete;
  int m_nError = none;
  std::vector<char> m_buf;
  size_t m_bufPos = 0;
  size_t m_bufEnd = 0;
  ULONGLONG m_consumedFromFile = 0;  // bytes taken from the file into the buffer
  ULONGLONG m_fileStart = 0;         // the file position when the archive was attached
  ULONGLONG m_fileLength = 0;

  std::unordered_map<const void*, DWORD> m_storeMap;
  std::vector<LoadEntry> m_loadArray;  // index 0 is the null object
  DWORD m_nMapCount = 1;
  UINT m_nObjectSchema = static_cast<UINT>(-1);
  int m_nDepth = 0;
  bool m_bSharedObjects = false;
};

inline CArchive& operator<<(CArchive& ar, const CObject* pOb) {
  ar.WriteObject(pOb);
  return ar;
}
