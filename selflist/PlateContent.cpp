/*
 * Makes, extends and serialises one plate, archiving its three texts before the shared code-list
 * form.
 */
#include "selflist/PlateContent.h"

#include "platform/mfc/AfxArchive.h"

IMPLEMENT_SERIAL(CMyPlateContent, CObject, 1)

CMyPlateContent* CMyPlateContent::MakeNew(const CString& name) {
  auto* plate = new CMyPlateContent;
  plate->m_strName = name;
  plate->m_strId = MakeRecordId();
  plate->m_strThird = plate->m_strId;
  return plate;
}

bool CMyPlateContent::AddCode(const CString& code) {
  // Duplicates are found by exact text, so codes that differ only in case are both kept.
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
