/*
 * Keeps the watched stocks' records as owned pointers in adding order and judges whether a watch
 * may start. Codes are matched without regard to case. Adopt does not check for duplicates, so a
 * file can bring in two records of one code; Find and Remove then scan from the front and reach
 * only the first.
 */
#include "watch/WatchBook.h"

#include "screening/ScreenMasks.h"

CWatchingContent* CWatchBook::Find(const CString& code) const {
  for (const auto& record : m_records) {
    if (record->m_strCode.CompareNoCase(code) == 0) return record.get();
  }
  return nullptr;
}

WatchAddResult CWatchBook::Add(const CString& code, CWatchingContent** added) {
  // Duplicate is tested before the limit, so with ten watched a code already in the list answers
  // Duplicate, not Full.
  if (Find(code)) return WatchAddResult::Duplicate;
  if (Count() >= kMaxWatches) return WatchAddResult::Full;
  m_records.emplace_back(CWatchingContent::NewDefault(code));
  if (added) *added = m_records.back().get();
  return WatchAddResult::Added;
}

void CWatchBook::Adopt(std::unique_ptr<CWatchingContent> record) {
  if (record) m_records.push_back(std::move(record));
}

bool CWatchBook::Remove(const CString& code) {
  for (auto it = m_records.begin(); it != m_records.end(); ++it) {
    if ((*it)->m_strCode.CompareNoCase(code) == 0) {
      m_records.erase(it);
      return true;
    }
  }
  return false;
}

std::vector<const CWatchingContent*> CWatchBook::All() const {
  std::vector<const CWatchingContent*> all;
  for (const auto& record : m_records) all.push_back(record.get());
  return all;
}

std::vector<CString> CWatchBook::Codes() const {
  std::vector<CString> codes;
  for (const auto& record : m_records) codes.push_back(record->m_strCode);
  return codes;
}

// The checks run in this order and the first that fails gives the message: with no records and no
// period, the first message is answered.
const char* WatchStartRefusal(int recordCount, const CString& periodUserData, int conditionMask, bool codeFound) {
  if (recordCount == 0) return "请添加盯盘股票";
  if (periodUserData.IsEmpty()) return "请添加选股周期";
  if ((conditionMask & COND_ALL) == 0) return "请选择选股条件";
  if (!codeFound) return "启动失败";
  return nullptr;
}
