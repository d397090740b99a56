#pragma once
// CWatchingContent: the settings of one watched stock, one record of WatchData.dat.
//
// File layout of a record (after the archive's object tag): m_strName, m_strId (strings), int32
// m_nRunning, int32 m_nPeriods, int32 m_nConditions, int32 m_nOrMode, int32 m_nFirstDay, m_strCode
// (string). The conditions come before the mode, unlike the members' order.
#include "platform/mfc/AfxObject.h"
#include "platform/mfc/AfxString.h"

class CWatchingContent : public CObject {
  DECLARE_SERIAL(CWatchingContent)

 public:
  CWatchingContent() = default;

  // A record as the watch page makes it for a newly added stock: name "watching", a fresh id, day
  // bars, Tamsel + Vorrick + Pellaro, AND, not running, first day 1.
  static CWatchingContent* NewDefault(const CString& code);
  // The id of a record made now: local year, month, day, hour, minute, second and the tick count,
  // each without leading zeros.
  static CString MakeId();

  void Serialize(CArchive& ar) override;

  CString m_strName;
  CString m_strId;
  int m_nRunning = 0;
  int m_nPeriods = 0;
  int m_nOrMode = 0;
  int m_nConditions = 0;
  int m_nFirstDay = 1;
  CString m_strCode;
};
