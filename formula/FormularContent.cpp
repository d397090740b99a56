#include "formula/FormularContent.h"

#include <cstdio>
#include <cstring>

namespace {
// A new object holds this float (bits 0xE258D727, about -1.0e21) in each of the eight settings
// floats at bytes 128-159.
constexpr uint32_t kUnsetBits = 0xE258D727u;
constexpr int kUnsetOffset = 128;
}  // namespace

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
  if (nValueSets != n) {
    m_aParamValues.assign(static_cast<size_t>(n), FLOAT11{});
    for (int i = 0; i < n; ++i)
      for (float& f : m_aParamValues[static_cast<size_t>(i)].f) f = GetDefault(i);
  }
  for (int i = 0; i < n; ++i)
    if (m_fCurrent[i] > GetMax(i) || m_fCurrent[i] < GetMin(i)) m_fCurrent[i] = GetDefault(i);
}
