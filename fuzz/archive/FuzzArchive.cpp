// Feeds arbitrary bytes to the archive reader the way the program's record files are read: a leading
// count (or -1 and a count), then objects, whose records hold fixed blocks, flags, strings, counted
// lists and nested objects. Any input must end in records or a reported error, never a crash, a leak
// or an allocation driven by a length field.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/mfc/AfxArchive.h"

namespace {

class CFuzzRecord : public CObject {
  DECLARE_SERIAL(CFuzzRecord)
 public:
  ~CFuzzRecord() override { delete m_pChild; }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) return;
    ar.Read(m_header, sizeof m_header);
    ar >> m_flag;
    if (m_flag & 1) ar.Read(m_style, sizeof m_style);
    int n = 0;
    ar >> m_strName >> n;
    if (n < 0 || !ar.CheckCount(static_cast<ULONGLONG>(n), 1)) return;
    for (int i = 0; i < n && !ar.IsError(); ++i) {
      CString s;
      ar >> s;
      m_texts.push_back(s);
    }
    if (m_flag & 2) ar >> m_pChild;
  }
  char m_header[16] = {};
  BYTE m_flag = 0;
  char m_style[8] = {};
  CString m_strName;
  std::vector<CString> m_texts;
  CFuzzRecord* m_pChild = nullptr;  // owned; shared objects stay disabled here
};
IMPLEMENT_SERIAL(CFuzzRecord, CObject, 1)

class CFuzzLeaf : public CObject {
  DECLARE_SERIAL(CFuzzLeaf)
 public:
  void Serialize(CArchive& ar) override {
    if (ar.IsLoading()) ar >> m_n >> m_d >> m_ll;
  }
  int m_n = 0;
  double m_d = 0;
  LONGLONG m_ll = 0;
};
IMPLEMENT_SERIAL(CFuzzLeaf, CObject, 2)

void ReadRecordFile(const uint8_t* data, size_t size) {
  CMemFile file(data, size);
  CArchive ar(&file, CArchive::load, 256);
  int count = 0;
  ar >> count;
  if (count == -1) ar >> count;
  if (count < 0 || !ar.CheckCount(static_cast<ULONGLONG>(count), 2)) return;
  std::vector<std::unique_ptr<CObject>> records;
  for (int i = 0; i < count && !ar.IsError(); ++i) {
    CObject* p = ar.ReadObject(nullptr);
    if (p) records.emplace_back(p);
  }
}

// Shared references enabled: the same pointer may come back; keep each one once.
void ReadSharedObjects(const uint8_t* data, size_t size) {
  CMemFile file(data, size);
  CArchive ar(&file, CArchive::load);
  ar.EnableSharedObjects(true);
  std::vector<std::unique_ptr<CObject>> owned;
  for (int i = 0; i < 64 && !ar.IsError() && ar.GetRemaining() > 0; ++i) {
    CObject* p = ar.ReadObject(RUNTIME_CLASS(CFuzzLeaf));
    bool seen = false;
    for (auto& o : owned) seen = seen || o.get() == p;
    if (p && !seen) owned.emplace_back(p);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadRecordFile(data, size);
  ReadSharedObjects(data, size);
  return 0;
}
