#include "screening/StockFilterContent.h"

#include "platform/mfc/AfxArchive.h"

const char* const kScreenerNotRun = "未执行";

IMPLEMENT_SERIAL(CStockFilterContent, CObject, 1)

CStockFilterContent::CStockFilterContent() : m_strState(kScreenerNotRun) {}

CStockFilterContent::~CStockFilterContent() = default;

void CStockFilterContent::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_strName << m_strId << m_strState;
    ar << m_nPeriods << m_nConditions << m_nLogic << m_nMarkets << m_nFirstDay << m_nModes << m_nDate;
    ar << m_arrCodes.GetSize();
    for (int i = 0; i < m_arrCodes.GetSize(); ++i) ar << m_arrCodes[i];
    return;
  }
  ar >> m_strName >> m_strId >> m_strState;
  ar >> m_nPeriods >> m_nConditions >> m_nLogic >> m_nMarkets >> m_nFirstDay >> m_nModes >> m_nDate;
  int count = 0;
  ar >> count;
  m_arrCodes.RemoveAll();
  // Each code is at least its one length byte: a count the rest of the file cannot hold is damage.
  if (ar.IsError() || count < 0 || !ar.CheckCount(static_cast<ULONGLONG>(count), 1)) {
    if (!ar.IsError()) ar.SetError(CArchive::badCount);
    return;
  }
  for (int i = 0; i < count && !ar.IsError(); ++i) {
    CString code;
    ar >> code;
    if (!ar.IsError()) m_arrCodes.Add(code);
  }
}
