/*
 * Implements the binary archive. Bytes pass through a fixed buffer to or from a CFile; PutLE and
 * GetLE pack scalars little-endian, and strings and objects are built on those. When storing, each
 * new class and object is numbered from m_nMapCount in the order WriteClass and WriteObject meet
 * them. Loading rebuilds the same numbering by appending to m_loadArray in the same order, so a
 * tag read later can name an earlier entry. Every public path first checks the sticky error
 * through CanStore or CanLoad, and loading bounds every length by GetRemaining.
 */
#include "platform/mfc/AfxArchive.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr WORD kNullTag = 0x0000;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
// kBigObjectTag escapes to a following 32-bit tag, in which the top bit kBigClassTag marks a class
// rather than an object.
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000u;
// Classes and objects of one archive share this many numbers at most.
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;
// The program's longest texts are formulas and lists of codes; nothing near this size.
constexpr ULONGLONG kMaxStringLength = 64u * 1024 * 1024;

}  // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize)
    : m_pFile(pFile),
      m_bLoading((nMode & load) != 0),
      m_bFlushOnDelete((nMode & bNoFlushOnDelete) == 0),
      m_buf(static_cast<size_t>(std::max(nBufSize, 64))) {
  // Entry 0 stands for the null object, so the vector's size is always the next number a loaded
  // class or object gets, just as m_nMapCount starts at 1 when storing.
  m_loadArray.push_back({nullptr, nullptr});
  // The start position and length let GetRemaining count the bytes left even when the archive is
  // attached partway into a file; a storing archive leaves both at 0.
  if (m_pFile && m_bLoading) {
    m_fileStart = m_pFile->GetPosition();
    m_fileLength = m_pFile->GetLength();
  }
}

CArchive::~CArchive() {
  // Buffered bytes reach the file on destruction unless bNoFlushOnDelete was given.
  if (m_pFile && IsStoring() && m_bFlushOnDelete) Flush();
}

void CArchive::SetError(int nError) {
  // Only the first error is kept; a later error, or a call with none, leaves it unchanged.
  if (m_nError != none || nError == none) return;
  m_nError = nError;
  // A save that went wrong must not replace the previous file.
  if (IsStoring() && m_pFile) m_pFile->MarkFailed();
}

bool CArchive::CanStore() {
  if (IsError()) return false;
  if (!m_pFile) return false;
  if (IsLoading()) {
    SetError(wrongMode);
    return false;
  }
  return true;
}

bool CArchive::CanLoad() {
  if (IsError()) return false;
  if (!m_pFile) return false;
  if (IsStoring()) {
    SetError(wrongMode);
    return false;
  }
  return true;
}

// ---- raw bytes -------------------------------------------------------------------------------

void CArchive::Flush() {
  if (!m_pFile || IsLoading() || m_bufPos == 0) return;
  // After an error the buffered bytes are dropped instead of written, and the buffer is emptied
  // either way.
  if (!IsError() && !m_pFile->Write(m_buf.data(), static_cast<UINT>(m_bufPos))) SetError(writeFault);
  m_bufPos = 0;
}

BOOL CArchive::Close() {
  if (IsStoring()) Flush();
  // The file is only detached, not closed; closing it stays with its owner, and for a replacing
  // save that close is what commits.
  m_pFile = nullptr;
  return IsError() ? FALSE : TRUE;
}

void CArchive::Abort() {
  // Marking the file failed makes its own Close or destructor discard a replacing save instead of
  // committing it.
  if (m_pFile && IsStoring()) m_pFile->MarkFailed();
  m_bufPos = 0;
  m_pFile = nullptr;
}

CArchive& CArchive::Put(const void* p, UINT n) {
  if (!CanStore() || n == 0) return *this;
  // Example with a 4096-byte buffer holding 4000 bytes: a 200-byte Put flushes the 4000 and
  // buffers the 200, while a 5000-byte Put flushes and then writes the 5000 straight to the file.
  if (m_bufPos + n > m_buf.size()) {
    Flush();
    if (n >= m_buf.size()) {
      if (!IsError() && !m_pFile->Write(p, n)) SetError(writeFault);
      return *this;
    }
  }
  std::memcpy(m_buf.data() + m_bufPos, p, n);
  m_bufPos += n;
  return *this;
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
  // A null pointer with a nonzero count is recorded as writeFault instead of being copied from.
  if (!lpBuf && nMax) {
    SetError(writeFault);
    return;
  }
  Put(lpBuf, nMax);
}

bool CArchive::FillBuffer() {
  m_bufPos = 0;
  // Zero bytes means the file ended or failed; the caller treats both as the end.
  m_bufEnd = m_pFile->Read(m_buf.data(), static_cast<UINT>(m_buf.size()));
  m_consumedFromFile += m_bufEnd;
  return m_bufEnd > 0;
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
  char* out = static_cast<char*>(lpBuf);
  if (!out) return 0;
  if (!CanLoad()) {
    // Zero-filled so the caller's buffer holds zeros rather than its previous contents.
    std::memset(out, 0, nMax);
    return 0;
  }
  UINT done = 0;
  while (done < nMax) {
    if (m_bufPos == m_bufEnd) {
      UINT want = nMax - done;
      // This path is taken only when the buffer is empty and the rest of the request fills at
      // least a whole buffer. A single file read is tried, and any shortfall is handled below as
      // end of file.
      if (want >= m_buf.size()) {
        // Large blocks go straight from the file.
        UINT got = m_pFile->Read(out + done, want);
        m_consumedFromFile += got;
        done += got;
        break;
      }
      if (!FillBuffer()) break;
    }
    size_t n = std::min<size_t>(nMax - done, m_bufEnd - m_bufPos);
    std::memcpy(out + done, m_buf.data() + m_bufPos, n);
    m_bufPos += n;
    done += static_cast<UINT>(n);
  }
  // A short read zero-fills the rest and sets endOfFile; done still reports the bytes actually
  // read.
  if (done < nMax) {
    std::memset(out + done, 0, nMax - done);
    SetError(endOfFile);
  }
  return done;
}

CArchive& CArchive::Get(void* p, UINT n) {
  Read(p, n);
  return *this;
}

ULONGLONG CArchive::GetRemaining() const {
  if (IsStoring() || !m_pFile) return 0;
  // Example: attached at position 10 of a 110-byte file, with 64 bytes pulled into the buffer and
  // 20 of them used. That leaves 110 - 74 = 36 in the file plus 44 in the buffer, so 80 remain.
  ULONGLONG taken = m_fileStart + m_consumedFromFile;
  ULONGLONG inFile = m_fileLength > taken ? m_fileLength - taken : 0;
  return inFile + (m_bufEnd - m_bufPos);
}

bool CArchive::CheckCount(ULONGLONG count, ULONGLONG minBytesEach) {
  if (IsError()) return false;
  if (minBytesEach == 0) minBytesEach = 1;
  // Dividing instead of multiplying avoids overflow. With 100 bytes left and 4 bytes each, a count
  // of 25 is accepted and 26 sets badCount; a minimum of 0 is counted as 1.
  if (count > GetRemaining() / minBytesEach) {
    SetError(badCount);
    return false;
  }
  return true;
}

// ---- scalars ---------------------------------------------------------------------------------

template <typename T>
CArchive& CArchive::PutLE(T value) {
  unsigned char bytes[sizeof(T)];
  // Byte i holds bits 8i to 8i+7, lowest first, so the WORD 0x1234 is written as 0x34 then 0x12.
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
  return Put(bytes, sizeof(T));
}

template <typename T>
CArchive& CArchive::GetLE(T& value) {
  unsigned char bytes[sizeof(T)];
  // A failed read yields 0 rather than a partly assembled value.
  if (Read(bytes, sizeof(T)) != sizeof(T)) {
    value = 0;  // never half a value
    return *this;
  }
  T v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v = static_cast<T>(v | (static_cast<T>(bytes[i]) << (8 * i)));
  value = v;
  return *this;
}

// The header's inline operators use these widths.
template CArchive& CArchive::PutLE<uint8_t>(uint8_t);
template CArchive& CArchive::PutLE<uint16_t>(uint16_t);
template CArchive& CArchive::PutLE<uint32_t>(uint32_t);
template CArchive& CArchive::PutLE<uint64_t>(uint64_t);
template CArchive& CArchive::GetLE<uint8_t>(uint8_t&);
template CArchive& CArchive::GetLE<uint16_t>(uint16_t&);
template CArchive& CArchive::GetLE<uint32_t>(uint32_t&);
template CArchive& CArchive::GetLE<uint64_t>(uint64_t&);

CArchive& CArchive::operator<<(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return PutLE(bits);
}

CArchive& CArchive::operator<<(double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return PutLE(bits);
}

CArchive& CArchive::operator>>(short& n) {
  WORD w;
  GetLE(w);
  // The bits are reinterpreted, so a stored 0xFFFF reads back as -1.
  n = static_cast<short>(w);
  return *this;
}

CArchive& CArchive::operator>>(int& n) {
  uint32_t u;
  GetLE(u);
  n = static_cast<int>(u);
  return *this;
}

CArchive& CArchive::operator>>(LONGLONG& n) {
  uint64_t u;
  GetLE(u);
  n = static_cast<LONGLONG>(u);
  return *this;
}

CArchive& CArchive::operator>>(float& f) {
  uint32_t bits;
  GetLE(bits);
  std::memcpy(&f, &bits, sizeof f);
  return *this;
}

CArchive& CArchive::operator>>(double& d) {
  uint64_t bits;
  GetLE(bits);
  std::memcpy(&d, &bits, sizeof d);
  return *this;
}

// ---- strings ---------------------------------------------------------------------------------

CArchive& CArchive::operator<<(const CString& str) {
  const ULONGLONG len = static_cast<ULONGLONG>(str.GetLength());
  // Example: length 10 takes one byte, and 300 takes 0xFF then 0x012C as a WORD. From 0xFFFE up
  // the length takes 0xFF, 0xFFFF and a DWORD, because the WORDs 0xFFFE and 0xFFFF are the markers
  // the reader tests.
  if (len < 0xFF) {
    PutLE(static_cast<BYTE>(len));
  } else if (len < 0xFFFE) {
    PutLE(static_cast<BYTE>(0xFF));
    PutLE(static_cast<WORD>(len));
  } else {
    PutLE(static_cast<BYTE>(0xFF));
    PutLE(static_cast<WORD>(0xFFFF));
    PutLE(static_cast<DWORD>(len));
  }
  return Put(str.GetString(), static_cast<UINT>(len));
}

CArchive& CArchive::operator>>(CString& str) {
  // Emptied first so that any error leaves an empty string.
  str.Empty();
  BYTE b = 0;
  GetLE(b);
  ULONGLONG len = b;
  if (b == 0xFF) {
    WORD w = 0;
    GetLE(w);
    len = w;
    if (w == 0xFFFE) {
      // The wide-character marker: this program writes only byte strings.
      SetError(badString);
    } else if (w == 0xFFFF) {
      DWORD d = 0;
      GetLE(d);
      len = d;
      if (d == 0xFFFFFFFFu) SetError(badString);  // the 64-bit form, never written here
    }
  }
  // The length is used only if all of its bytes arrived without error.
  if (IsError()) return *this;
  if (len > kMaxStringLength) {
    SetError(badString);
    return *this;
  }
  // Checked against the remaining bytes before the allocation below, so a huge length in a short
  // file fails without allocating it.
  if (len > GetRemaining()) {
    SetError(endOfFile);
    return *this;
  }
  std::string bytes(static_cast<size_t>(len), '\0');
  Read(bytes.data(), static_cast<UINT>(len));
  if (!IsError()) str = bytes;
  return *this;
}

// ---- objects: storing ------------------------------------------------------------------------

bool CArchive::MapFull(size_t nCount) {
  // Classes and objects draw their numbers from one counter, so this limit covers both together.
  if (nCount < kMaxMapCount) return false;
  SetError(badIndex);
  return true;
}

void CArchive::WriteIndexTag(DWORD nIndex, bool bClass) {
  // Example: class 1 is written as 0x8001 and object 3 as 0x0003. A number of 0x7FFF or more is
  // written as 0x7FFF followed by the 32-bit tag.
  if (nIndex < kBigObjectTag) {
    PutLE(static_cast<WORD>(bClass ? (kClassTag | nIndex) : nIndex));
  } else {
    PutLE(kBigObjectTag);
    PutLE(static_cast<DWORD>(bClass ? (kBigClassTag | nIndex) : nIndex));
  }
}

void CArchive::WriteClass(const CRuntimeClass* pClass) {
  auto it = m_storeMap.find(pClass);
  if (it != m_storeMap.end()) {
    WriteIndexTag(it->second, true);
    return;
  }
  // A class is numbered the first time it is written; later objects of the same class write only
  // its index tag.
  if (MapFull(m_nMapCount)) return;
  const size_t nameLength = std::strlen(pClass->m_lpszClassName);
  PutLE(kNewClassTag);
  PutLE(static_cast<WORD>(pClass->m_wSchema));
  PutLE(static_cast<WORD>(nameLength));
  Put(pClass->m_lpszClassName, static_cast<UINT>(nameLength));
  m_storeMap[pClass] = m_nMapCount++;
}

void CArchive::WriteObject(const CObject* pOb) {
  if (!CanStore()) return;
  if (!pOb) {
    PutLE(kNullTag);
    return;
  }
  // An object already written is sent as a back reference, which the reader refuses unless shared
  // objects are enabled.
  auto it = m_storeMap.find(pOb);
  if (it != m_storeMap.end()) {
    WriteIndexTag(it->second, false);
    return;
  }
  CRuntimeClass* pClass = pOb->GetRuntimeClass();
  // A schema of 0xFFFF, or a name longer than LoadNewClass accepts, would produce a file that
  // cannot be loaded, so it is refused here.
  if (pClass->m_wSchema == 0xFFFF || std::strlen(pClass->m_lpszClassName) > kMaxClassNameLength) {
    SetError(badClass);
    return;
  }
  WriteClass(pClass);
  if (IsError() || MapFull(m_nMapCount)) return;
  // The object is numbered after its class and before its Serialize runs, so objects written
  // inside Serialize get later numbers; this is the same order in which LoadNewClass and
  // ReadObject append entries.
  m_storeMap[pOb] = m_nMapCount++;
  const_cast<CObject*>(pOb)->Serialize(*this);
}

// ---- objects: loading ------------------------------------------------------------------------

CRuntimeClass* CArchive::LoadNewClass() {
  WORD schema = 0;
  WORD nameLength = 0;
  GetLE(schema);
  GetLE(nameLength);
  if (IsError()) return nullptr;
  if (nameLength == 0 || nameLength > kMaxClassNameLength) {
    SetError(badClass);
    return nullptr;
  }
  // Zeroed with one spare byte so the name is always terminated; strlen below then differs from
  // nameLength when the name contains a zero byte.
  char name[kMaxClassNameLength + 1] = {};
  Read(name, nameLength);
  if (IsError()) return nullptr;
  CRuntimeClass* pClass = CRuntimeClass::FromName(name);
  // Refused when the name is unregistered, holds a zero byte, or belongs to a class with the
  // reserved schema or no way to create an object.
  if (!pClass || std::strlen(name) != nameLength || pClass->m_wSchema == 0xFFFF || !pClass->m_pfnCreateObject) {
    SetError(badClass);
    return nullptr;
  }
  if (schema != pClass->m_wSchema) {
    SetError(badSchema);
    return nullptr;
  }
  if (MapFull(m_loadArray.size())) return nullptr;
  m_loadArray.push_back({pClass, nullptr});
  return pClass;
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, DWORD* pObTag) {
  WORD wTag = 0;
  GetLE(wTag);
  if (IsError()) return nullptr;

  CRuntimeClass* pClass = nullptr;
  if (wTag == kNewClassTag) {
    pClass = LoadNewClass();
  } else {
    // Example: 0x8003 becomes 0x80000003, class 3; 0x0005 stays object 5; and 0x0000 stays 0,
    // which LoadReference turns into the null object.
    DWORD obTag = wTag;
    if (wTag == kBigObjectTag) {
      GetLE(obTag);
    } else if (wTag & kClassTag) {
      obTag = kBigClassTag | (wTag & ~kClassTag);
    }
    if (IsError()) return nullptr;
    if (!(obTag & kBigClassTag)) {
      *pObTag = obTag;
      return nullptr;
    }
    const DWORD index = obTag & ~kBigClassTag;
    // Index 0 and object entries have no class, so a class tag that points at them is badIndex.
    if (index == 0 || index >= m_loadArray.size() || !m_loadArray[index].pClass) {
      SetError(badIndex);
      return nullptr;
    }
    pClass = m_loadArray[index].pClass;
  }
  // The class must be the requested one or derive from it; a null request accepts any class.
  if (pClass && pClassRefRequested && !pClass->IsDerivedFrom(pClassRefRequested)) {
    SetError(badClass);
    return nullptr;
  }
  return pClass;
}

CObject* CArchive::LoadReference(DWORD nObTag, const CRuntimeClass* pClassRefRequested) {
  if (nObTag == 0) return nullptr;
  // Class entries, and objects deleted after a failed load, hold no object, so a tag naming them
  // is refused.
  if (nObTag >= m_loadArray.size() || !m_loadArray[nObTag].pObject) {
    SetError(badIndex);
    return nullptr;
  }
  if (!m_bSharedObjects) {
    SetError(sharedObject);
    return nullptr;
  }
  CObject* pOb = m_loadArray[nObTag].pObject;
  if (pClassRefRequested && !pOb->IsKindOf(pClassRefRequested)) {
    SetError(badClass);
    return nullptr;
  }
  return pOb;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
  if (!CanLoad()) return nullptr;
  DWORD obTag = 0;
  CRuntimeClass* pClass = ReadClass(pClassRefRequested, &obTag);
  if (IsError()) return nullptr;
  if (!pClass) return LoadReference(obTag, pClassRefRequested);

  // Nesting depth is counted across recursive ReadObject calls made from inside Serialize.
  if (m_nDepth >= kMaxObjectDepth) {
    SetError(tooDeep);
    return nullptr;
  }
  if (MapFull(m_loadArray.size())) return nullptr;
  CObject* pOb = pClass->CreateObject();
  if (!pOb) {
    SetError(badClass);
    return nullptr;
  }
  const size_t index = m_loadArray.size();
  // Appended before Serialize, so objects nested inside it get the later numbers the writer gave
  // them.
  m_loadArray.push_back({nullptr, pOb});

  // GetObjectSchema reports the innermost object being loaded; the outer value is restored
  // afterwards for the outer object's remaining fields.
  const UINT outerSchema = m_nObjectSchema;
  m_nObjectSchema = pClass->m_wSchema;
  ++m_nDepth;
  pOb->Serialize(*this);
  --m_nDepth;
  m_nObjectSchema = outerSchema;

  // On any error, including one raised deep inside Serialize, the new object is deleted and its
  // entry cleared so that no later tag can hand it out.
  if (IsError()) {
    delete pOb;
    m_loadArray[index].pObject = nullptr;
    return nullptr;
  }
  return pOb;
}
