#pragma once
// CMyPlateContent: one plate, a named set of stocks that the user makes. Serialised into
// MyPlateStockData.dat (SelfListFiles.h); the plate page that shows a plate owns it.
//
// Archive bytes of one plate, after its object tag: name, id and third text (strings), then int32 n
// and n code strings, full codes in the order added.
#include "platform/mfc/AfxObject.h"
#include "market/UserRecordFiles.h"

class CMyPlateContent : public CObject {
  DECLARE_SERIAL(CMyPlateContent)

 public:
  CMyPlateContent() = default;
  ~CMyPlateContent() override = default;
  CMyPlateContent(const CMyPlateContent&) = delete;
  CMyPlateContent& operator=(const CMyPlateContent&) = delete;

  void Serialize(CArchive& ar) override;

  // A new plate of that name: its id made from the clock, the third text the id, no codes.
  static CMyPlateContent* MakeNew(const CString& name);

  // Appends the code unless the plate already holds that exact text (case-sensitive); false then.
  bool AddCode(const CString& code);
  // Removes the first code equal to it; false when there is none.
  bool RemoveCode(const CString& code) { return RemoveFirstCode(m_arrCodes, code); }

  CString m_strName;   // the tab's text
  CString m_strId;     // year, month, day, hour, minute, second and a tick count, without leading zeros
  CString m_strThird;  // the id again; stored, never read
  CCodeArray m_arrCodes;
};
