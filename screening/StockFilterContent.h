#pragma once
// CStockFilterContent: one screener, a named and saved set of screening settings with the codes its
// last run selected. Serialised into SelectStockData.dat (ScreenerFile.h); the screener tab that shows
// a record owns it.
//
// Archive bytes of one record, after its object tag: m_strName, m_strId, m_strState (strings), then
// int32 m_nPeriods, m_nConditions, m_nLogic, m_nMarkets, m_nFirstDay, m_nModes, m_nDate (conditions
// before logic, unlike the members), then int32 n and n code strings. m_bSaved is not in the file.
#include "platform/mfc/AfxColl.h"
#include "platform/mfc/AfxObject.h"
#include "platform/mfc/AfxString.h"

class CStockFilterContent : public CObject {
  DECLARE_SERIAL(CStockFilterContent)

 public:
  CStockFilterContent();
  ~CStockFilterContent() override;
  CStockFilterContent(const CStockFilterContent&) = delete;
  CStockFilterContent& operator=(const CStockFilterContent&) = delete;

  void Serialize(CArchive& ar) override;

  CString m_strName;     // the screener's name, also its tab text
  CString m_strId;       // made at creation; stored, never read
  CString m_strState;    // "未执行" until a run finishes, then its finishing time
  int m_nPeriods = 0;    // KlinePeriodMask
  int m_nLogic = 0;      // 0 AND, 1 OR: kept and shown; every run combines with AND
  int m_nConditions = 0; // IndexCondMask
  int m_nMarkets = 0;    // MarketScopeMask
  int m_nFirstDay = 1;   // stored, never used by a run
  bool m_bSaved = false; // written to the file; not part of it
  CArray<CString, const CString&> m_arrCodes;  // the last run's matches, full codes ("SH600519")
  int m_nModes = 0;      // IndexModeMask
  int m_nDate = 0;       // screening date, yyyymmdd
};

// The state text of a screener that has not finished a run.
extern const char* const kScreenerNotRun;
