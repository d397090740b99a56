/*
 * Keeps a process-wide table from skin tag to page maker and builds pages from it, falling back to
 * the empty page of the main tab. The table and its mutex are function-local statics, created on
 * first use. Registration, clearing and lookup all take the mutex.
 */
#include "market/PageSlots.h"

#include <strings.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "app/EmptyPage.h"

namespace {

// Tags are keys regardless of case, so "cnindexdlg" and "CNIndexDlg" name one slot, and
// registering either one replaces the maker already there.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

std::mutex& SlotMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, PageSlotMaker, NoCaseLess>& Slots() {
  static std::map<std::string, PageSlotMaker, NoCaseLess> slots;
  return slots;
}

}  // namespace

void RegisterPageSlot(const char* tag, PageSlotMaker maker) {
  if (!tag) return;
  std::lock_guard<std::mutex> hold(SlotMutex());
  if (maker) {
    Slots()[tag] = maker;
  } else {
    Slots().erase(tag);
  }
}

void ClearPageSlots() {
  std::lock_guard<std::mutex> hold(SlotMutex());
  Slots().clear();
}

// The lock is held only for the lookup, and the maker runs outside it. A null tag skips the lookup
// and yields the empty page.
CWnd* MakeSlotPage(const char* tag, int mainTab, CWnd* host) {
  PageSlotMaker maker = nullptr;
  if (tag) {
    std::lock_guard<std::mutex> hold(SlotMutex());
    auto it = Slots().find(tag);
    if (it != Slots().end()) maker = it->second;
  }
  if (maker) return maker(host);
  std::unique_ptr<CEmptyPage> page(new CEmptyPage(mainTab, host));
  // The empty page object is deleted here when its window cannot be made.
  if (!page->CreatePage(host)) return nullptr;
  return page.release();
}
