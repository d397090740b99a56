/*
 * Holds one formula record of the library: a raw 240-byte header read through offset helpers, an
 * optional 72-byte style block, one set of eleven floats per parameter and 21 strings. Serialize
 * loads or stores a record in a fixed order: header, marker, style flag and block, value-set count
 * and sets, then the strings. After loading, NormaliseParams makes the value sets agree with the
 * parameter count and pulls current values back inside their bounds.
 */
#include "formula/FormularContent.h"

#include <cstdio>
#include <cstring>

#include "platform/mfc/AfxArchive.h"

IMPLEMENT_SERIAL(CFormularContent, CObject, 1)

namespace {
// Written after the header of every record; readers skip it without checking.
constexpr int kRecordMarker = 0x03B71E1A;
// The number of strings RecordStrings returns.
constexpr int kStringCount = 21;
// A new object holds this float (bits 0xE258D727, about -1.0e21) in each of the eight settings
// floats at bytes 128-159.
constexpr uint32_t kUnsetBits = 0xE258D727u;
constexpr int kUnsetOffset = 128;
}  // namespace

// Zeroing the header gives a parameter count of 0, placement 0 (own pane) and a style flag of 0.
CFormularContent::CFormularContent() {
  std::memset(m_header, 0, sizeof(m_header));
  for (int i = 0; i < 8; ++i) std::memcpy(m_header + kUnsetOffset + 4 * i, &kUnsetBits, 4);
  for (float& f : m_fCurrent) f = 0.0f;
}

CFormularContent::~CFormularContent() = default;

float CFormularContent::HeaderFloat(int offset, int i) const {
  if (i < 0 || i >= kMaxParams) return 0.0f;
  float v;
  std::memcpy(&v, m_header + offset + 4 * i, 4);
  return v;
}

void CFormularContent::SetHeaderFloat(int offset, int i, float v) {
  if (i < 0 || i >= kMaxParams) return;
  std::memcpy(m_header + offset + 4 * i, &v, 4);
}

int CFormularContent::GetParamCount() const {
  // A count byte of 12 reads as 8, so loops over the parameters stay within the eight names and
  // header floats.
  int n = m_header[kParamCountOffset];
  return n > kMaxParams ? kMaxParams : n;
}

void CFormularContent::SetParamCount(int n) {
  if (n < 0) n = 0;
  if (n > kMaxParams) n = kMaxParams;
  m_header[kParamCountOffset] = static_cast<unsigned char>(n);
}

int CFormularContent::GetPlacement() const {
  int p = m_header[kPlacementOffset];
  return p <= kPaneWithBars ? p : kOwnPane;
}

void CFormularContent::SetPlacement(int placement) {
  if (placement < kOwnPane || placement > kPaneWithBars) placement = kOwnPane;
  m_header[kPlacementOffset] = static_cast<unsigned char>(placement);
  m_header[kMainChartOffset] = placement == kMainChart ? 1 : 0;
}

// snprintf returns the length a piece would need, and used is capped at nSize - 1, after which
// later pieces are skipped. With nSize 8 and name "MACD", the pieces "MACD", "(" and "12" bring
// used to 7, and the buffer holds "MACD(12".
void CFormularContent::GetTitleText(char* pszBuffer, size_t nSize) const {
  if (pszBuffer == nullptr || nSize == 0) return;
  // snprintf cuts every piece at the buffer's end; a name longer than the buffer gives a cut name.
  size_t used = 0;
  auto append = [&](const char* format, auto value) {
    if (used >= nSize - 1) return;
    int n = std::snprintf(pszBuffer + used, nSize - used, format, value);
    if (n > 0) used += static_cast<size_t>(n) < nSize - used ? static_cast<size_t>(n) : nSize - 1 - used;
  };
  pszBuffer[0] = '\0';
  append("%s", m_strName.GetString());
  int n = GetParamCount();
  for (int i = 0; i < n; ++i) {
    append("%s", i == 0 ? "(" : ",");
    append("%.0f", static_cast<double>(GetDefault(i)));
  }
  if (n > 0) append("%s", ")");
}

CString CFormularContent::GetTitleText() const {
  char buffer[256];
  GetTitleText(buffer, sizeof(buffer));
  return CString(buffer);
}

void CFormularContent::NormaliseParams(int nValueSets) {
  int n = GetParamCount();
  // When the count read differs from the parameter count, the sets are rebuilt: one per parameter,
  // with all eleven values set to its default.
  if (nValueSets != n) {
    m_aParamValues.assign(static_cast<size_t>(n), FLOAT11{});
    for (int i = 0; i < n; ++i)
      for (float& f : m_aParamValues[static_cast<size_t>(i)].f) f = GetDefault(i);
  }
  for (int i = 0; i < n; ++i)
    if (m_fCurrent[i] > GetMax(i) || m_fCurrent[i] < GetMin(i)) m_fCurrent[i] = GetDefault(i);
}

namespace {

// The 21 strings of a record, in file order.
std::array<CString*, kStringCount> RecordStrings(CFormularContent& f) {
  // The order is the file order; changing it changes what every record reads and writes.
  return {&f.m_strName, &f.m_strText2, &f.m_strText3, &f.m_strText4,
          &f.m_strParamName[0], &f.m_strParamName[1], &f.m_strParamName[2], &f.m_strParamName[3],
          &f.m_strParamName[4], &f.m_strParamName[5], &f.m_strParamName[6], &f.m_strParamName[7],
          &f.m_strFormula, &f.m_strText14, &f.m_strText15, &f.m_strText16, &f.m_strText17, &f.m_strText18,
          &f.m_strCategory, &f.m_strText20, &f.m_strText21};
}

}  // namespace

void CFormularContent::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The style flag follows m_pStyle and goes into header byte 199 as well as after the marker.
    BYTE styleFlag = m_pStyle ? 1 : 0;
    m_header[kStyleFlagOffset] = styleFlag;
    ar.Write(m_header, kHeaderSize);
    ar << kRecordMarker;
    ar << styleFlag;
    if (m_pStyle) ar.Write(m_pStyle->data(), kStyleSize);
    bool matches = static_cast<int>(m_aParamValues.size()) == GetParamCount();
    // Value sets are written only when there is one per parameter; otherwise 0 is written, and
    // loading rebuilds them from the defaults.
    ar << static_cast<BYTE>(matches ? m_aParamValues.size() : 0);
    if (matches)
      for (const FLOAT11& set : m_aParamValues)
        for (float f : set.f) ar << f;
    for (CString* text : RecordStrings(*this)) ar << *text;
    return;
  }
  ar.Read(m_header, kHeaderSize);
  int marker = 0;
  // The marker is read and not checked.
  ar >> marker;
  BYTE styleFlag = 0;
  ar >> styleFlag;
  // The flag after the marker replaces whatever byte 199 held in the header just read.
  m_header[kStyleFlagOffset] = styleFlag;
  if (styleFlag != 0) {
    if (!m_pStyle) m_pStyle = std::make_unique<std::array<unsigned char, kStyleSize>>();
    ar.Read(m_pStyle->data(), kStyleSize);
  }
  BYTE sets = 0;
  ar >> sets;
  m_aParamValues.clear();
  // Only when ar.CheckCount accepts sets records of sizeof(FLOAT11) bytes are they read; otherwise
  // the list stays empty.
  if (ar.CheckCount(sets, sizeof(FLOAT11))) {
    m_aParamValues.resize(sets);
    for (FLOAT11& set : m_aParamValues)
      for (float& f : set.f) ar >> f;
  }
  NormaliseParams(sets);
  for (CString* text : RecordStrings(*this)) ar >> *text;
}
