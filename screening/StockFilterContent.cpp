/*
 * Stores and loads one screener record through an MFC archive, with the fields in a fixed order
 * and the codes through SerializeCodes.
 */
#include "screening/StockFilterContent.h"

#include "market/UserRecordFiles.h"
#include "platform/mfc/AfxArchive.h"

const char* const kScreenerNotRun = "未执行";

IMPLEMENT_SERIAL(CStockFilterContent, CObject, 1)

CStockFilterContent::CStockFilterContent() : m_strState(kScreenerNotRun) {}

CStockFilterContent::~CStockFilterContent() = default;

void CStockFilterContent::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_strName << m_strId << m_strState;
    ar << m_nPeriods << m_nConditions << m_nLogic << m_nMarkets << m_nFirstDay << m_nModes << m_nDate;
    SerializeCodes(ar, m_arrCodes);
    return;
  }
  ar >> m_strName >> m_strId >> m_strState;
  ar >> m_nPeriods >> m_nConditions >> m_nLogic >> m_nMarkets >> m_nFirstDay >> m_nModes >> m_nDate;
  // A damaged header stops loading before the code list, and the archive's error is left for the
  // caller.
  if (ar.IsError()) return;
  SerializeCodes(ar, m_arrCodes);
}
