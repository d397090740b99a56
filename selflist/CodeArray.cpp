/*
 * Helpers over code arrays: a linear, case-sensitive search, removal of the first match, bounding
 * of codes read from files, and the count-prefixed archive form used by the plate and screener
 * records.
 */
#include "selflist/CodeArray.h"

#include "common/StockCode.h"
#include "platform/mfc/AfxArchive.h"

int FindCode(const CCodeArray& codes, const CString& code) {
  for (int i = 0; i < codes.GetSize(); ++i) {
    if (codes[i] == code) return i;
  }
  return -1;
}

bool RemoveFirstCode(CCodeArray& codes, const CString& code) {
  const int at = FindCode(codes, code);
  if (at < 0) return false;
  codes.RemoveAt(at);
  return true;
}

CString BoundedCode(const CString& text) { return CString(StockCode(text.GetString()).c_str()); }

void SerializeCodes(CArchive& ar, CCodeArray& codes) {
  if (ar.IsStoring()) {
    ar << codes.GetSize();
    for (int i = 0; i < codes.GetSize(); ++i) ar << codes[i];
    return;
  }
  int count = 0;
  ar >> count;
  codes.RemoveAll();
  // Each code is at least its one length byte: a count the rest of the file cannot hold is damage.
  if (ar.IsError() || count < 0 || !ar.CheckCount(static_cast<ULONGLONG>(count), 1)) {
    // A bad count that has not already set an error is marked badCount, so the caller can tell the
    // load failed.
    if (!ar.IsError()) ar.SetError(CArchive::badCount);
    return;
  }
  for (int i = 0; i < count && !ar.IsError(); ++i) {
    CString code;
    ar >> code;
    // A code that failed to read is not added, and the loop ends there.
    if (!ar.IsError()) codes.Add(BoundedCode(code));
  }
}
