#include "selflist/RecentlyListContent.h"

#include "platform/mfc/AfxArchive.h"

IMPLEMENT_SERIAL(CRecentlyListContent, CObject, 1)

void CRecentlyListContent::AddRecent(const CString& code) {
  RemoveFirstCode(m_arrCodes, code);
  m_arrCodes.Add(code);
  while (m_arrCodes.GetSize() > kMaxCodes) m_arrCodes.RemoveAt(0);
}

void CRecentlyListContent::Serialize(CArchive& ar) { SerializeCodes(ar, m_arrCodes); }
