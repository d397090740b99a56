#pragma once
// CRecentlyListContent: the last stocks the stock page showed, oldest first and newest last, at most
// 30, each code once (compared case-sensitively). Serialised as the one object of RecentlyList.dat
// (SelfListFiles.h): int32 n and n code strings.
#include "platform/mfc/AfxObject.h"
#include "market/UserRecordFiles.h"

class CRecentlyListContent : public CObject {
  DECLARE_SERIAL(CRecentlyListContent)

 public:
  static constexpr int kMaxCodes = 30;

  CRecentlyListContent() = default;
  ~CRecentlyListContent() override = default;
  CRecentlyListContent(const CRecentlyListContent&) = delete;
  CRecentlyListContent& operator=(const CRecentlyListContent&) = delete;

  void Serialize(CArchive& ar) override;

  // A stock was viewed: it moves to the end (or is appended), and the oldest codes go while there
  // are more than 30. False when that changes nothing: it was the newest already, in a list of at
  // most 30.
  bool AddRecent(const CString& code);
  // Removes the first code equal to it; false when there is none.
  bool RemoveCode(const CString& code) { return RemoveFirstCode(m_arrCodes, code); }

  CCodeArray m_arrCodes;
};
