#pragma once
// The watch page's records and the rules of its list without the page's window: at most ten
// watched stocks, one record per code (codes compared without regard to case), in adding or file
// order. The page holds it under its lock.
#include <memory>
#include <vector>

#include "watch/WatchingContent.h"

enum class WatchAddResult { Added, Duplicate, Full };

class CWatchBook {
 public:
  static constexpr int kMaxWatches = 10;

  // The first record of that code, or null.
  CWatchingContent* Find(const CString& code) const;
  // A new record with the defaults for code, unless the code is watched already or the list is full.
  WatchAddResult Add(const CString& code, CWatchingContent** added = nullptr);
  // Takes a record read from the file (the file's order is kept; the limit is the page's rule for
  // adding, not a reason to drop what the user had).
  void Adopt(std::unique_ptr<CWatchingContent> record);
  // Deletes the first record of that code; false when there is none.
  bool Remove(const CString& code);

  int Count() const { return static_cast<int>(m_records.size()); }
  CWatchingContent* At(int i) const { return m_records[static_cast<size_t>(i)].get(); }
  CWatchingContent* First() const { return m_records.empty() ? nullptr : m_records.front().get(); }
  std::vector<const CWatchingContent*> All() const;
  std::vector<CString> Codes() const;

 private:
  std::vector<std::unique_ptr<CWatchingContent>> m_records;
};

// The message "启动盯盘" answers with, or null when the watch may start: no watched stock, no period,
// no condition, or the shown code not in the list.
const char* WatchStartRefusal(int recordCount, const CString& periodUserData, int conditionMask,
                              bool codeFound);
