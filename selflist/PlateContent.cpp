#include "selflist/PlateContent.h"

#include <time.h>

#include <ctime>

#include "platform/mfc/AfxArchive.h"

IMPLEMENT_SERIAL(CMyPlateContent, CObject, 1)

namespace {

// Milliseconds since the machine started, as the identifier's last number.
unsigned TickCountMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<unsigned>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

}  // namespace

CMyPlateContent* CMyPlateContent::MakeNew(const CString& name) {
  auto* plate = new CMyPlateContent;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  plate->m_strName = name;
  plate->m_strId.Format("%d%d%d%d%d%d%u", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec, TickCountMs());
  plate->m_strThird = plate->m_strId;
  return plate;
}

bool CMyPlateContent::AddCode(const CString& code) {
  if (FindCode(m_arrCodes, code) >= 0) return false;
  m_arrCodes.Add(code);
  return true;
}

void CMyPlateContent::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_strName << m_strId << m_strThird;
  } else {
    ar >> m_strName >> m_strId >> m_strThird;
    if (ar.IsError()) return;
  }
  SerializeCodes(ar, m_arrCodes);
}
