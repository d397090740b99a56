/*
 * Keeps the recently viewed codes, newest last and capped at kMaxCodes; the archive holds only the
 * code array.
 */
#include "selflist/RecentlyListContent.h"

#include "platform/mfc/AfxArchive.h"

IMPLEMENT_SERIAL(CRecentlyListContent, CObject, 1)

bool CRecentlyListContent::AddRecent(const CString& code) {
  const int count = m_arrCodes.GetSize();
  // A loaded list longer than kMaxCodes skips this early return, so the loop below still trims it.
  if (count > 0 && count <= kMaxCodes && m_arrCodes[count - 1] == code) return false;
  RemoveFirstCode(m_arrCodes, code);
  m_arrCodes.Add(code);
  while (m_arrCodes.GetSize() > kMaxCodes) m_arrCodes.RemoveAt(0);
  return true;
}

void CRecentlyListContent::Serialize(CArchive& ar) { SerializeCodes(ar, m_arrCodes); }
