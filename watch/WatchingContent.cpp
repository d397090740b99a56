/*
 * Creates and persists the settings record of one watched stock. NewDefault returns a new heap
 * record with the page's defaults and a fresh id, and the caller owns that record. Serialize
 * writes or reads the fields in one fixed order.
 */
#include "watch/WatchingContent.h"

#include <chrono>
#include <cstdint>
#include <ctime>

#include "platform/mfc/AfxArchive.h"
#include "watch/WatchMasks.h"

IMPLEMENT_SERIAL(CWatchingContent, CObject, 1)

CWatchingContent* CWatchingContent::NewDefault(const CString& code) {
  auto* record = new CWatchingContent;
  record->m_strName = "watching";
  record->m_strId = MakeId();
  record->m_nPeriods = kWatchDefaultPeriods;
  record->m_nConditions = kWatchDefaultConditions;
  record->m_nOrMode = 0;
  record->m_nRunning = 0;
  record->m_nFirstDay = 1;
  record->m_strCode = code;
  return record;
}

CString CWatchingContent::MakeId() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const auto ticks = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now().time_since_epoch())
                                               .count());
  CString id;
  // The fields have no padding or separator, so the digits cannot be split back into fields. Ids
  // made within the same second differ only through the steady-clock tick count, truncated to 32
  // bits.
  id.Format("%d%d%d%d%d%d%u", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
            local.tm_sec, ticks);
  return id;
}

void CWatchingContent::Serialize(CArchive& ar) {
  // Both branches must list the fields in the same order for a stored record to read back.
  if (ar.IsStoring()) {
    ar << m_strName << m_strId << m_nRunning << m_nPeriods << m_nConditions << m_nOrMode << m_nFirstDay
       << m_strCode;
  } else {
    ar >> m_strName >> m_strId >> m_nRunning >> m_nPeriods >> m_nConditions >> m_nOrMode >> m_nFirstDay >>
        m_strCode;
  }
}
