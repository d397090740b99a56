/*
 * Keeps menus as heap trees of items, where each item is a command, a separator or a link to a
 * sub-menu, and records every live menu in one set so handles are checked before use. Each public
 * call takes the mutex once and then uses the unlocked helpers, which expect it held. Destroying a
 * menu frees its sub-menus too. LoadMenuFromScript builds such a tree from resource-script text,
 * which LoadMenuA takes from the "MENU" resources.
 */
#include "platform/win/WinMenu.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/Encoding.h"
#include "platform/win/Resources.h"

struct HMENU__ {
  struct Item {
    UINT flags = 0;
    UINT_PTR id = 0;
    std::string text;
    HMENU sub = nullptr;
  };
  std::vector<Item> items;
};

namespace {

std::mutex g_menuMutex;
std::set<HMENU> g_menus;

// A handle counts only while it is in g_menus, so a destroyed or unknown pointer is refused by a
// set lookup.
bool Valid(HMENU menu) { return menu && g_menus.count(menu); }

HMENU NewMenu() {
  HMENU menu = new HMENU__;
  g_menus.insert(menu);
  return menu;
}

void Destroy(HMENU menu) {
  if (!Valid(menu)) return;
  // Children go first, recursively, so deleting a bar frees every popup reachable from it.
  for (auto& item : menu->items) Destroy(item.sub);
  g_menus.erase(menu);
  delete menu;
}

// The item that a position or a command id names; with a command id, sub-menus are searched too.
HMENU__::Item* Find(HMENU menu, UINT item, UINT flags, HMENU* owner = nullptr, size_t* index = nullptr) {
  if (!Valid(menu)) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= menu->items.size()) return nullptr;
    if (owner) *owner = menu;
    if (index) *index = item;
    return &menu->items[item];
  }
  // The search is depth-first in item order and the first match wins; popup items and separators
  // never match by id, and owner and index report the sub-menu that holds the match.
  for (size_t i = 0; i < menu->items.size(); ++i) {
    auto& it = menu->items[i];
    if (!it.sub && !(it.flags & MF_SEPARATOR) && it.id == item) {
      if (owner) *owner = menu;
      if (index) *index = i;
      return &it;
    }
    if (it.sub)
      if (auto* found = Find(it.sub, item, flags, owner, index)) return found;
  }
  return nullptr;
}

bool MakeItem(UINT flags, UINT_PTR idOrSub, LPCSTR text, HMENU__::Item* out) {
  // MF_BYPOSITION only tells how a call addresses an item, so it is not stored and GetMenuState
  // never reports it.
  out->flags = flags & ~static_cast<UINT>(MF_BYPOSITION);
  if (flags & MF_POPUP) {
    out->sub = reinterpret_cast<HMENU>(idOrSub);
    // A popup must link to a live menu, or the item is refused.
    if (!Valid(out->sub)) return false;
  } else {
    out->id = idOrSub;
  }
  out->text = (text && !(flags & MF_SEPARATOR)) ? text : "";
  return true;
}

std::string Trim(const std::string& s) {
  // CR is trimmed as well, for script text with CRLF line ends.
  size_t b = s.find_first_not_of(" \t\r");
  size_t e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Takes the text between the first two double quotes, passed through Utf8ToGbk, and puts what
// follows the closing quote in rest; without a pair of quotes the answer is false.
bool Quoted(const std::string& line, std::string* text, std::string* rest) {
  size_t b = line.find('"');
  size_t e = line.find('"', b + 1);
  if (b == std::string::npos || e == std::string::npos) return false;
  *text = Utf8ToGbk(line.substr(b + 1, e - b - 1));
  *rest = line.substr(e + 1);
  return true;
}

// These are plain substring tests, so the words may stand in any order; INACTIVE maps to
// MF_DISABLED.
UINT ItemFlags(const std::string& rest) {
  UINT flags = 0;
  if (rest.find("GRAYED") != std::string::npos) flags |= MF_GRAYED;
  if (rest.find("INACTIVE") != std::string::npos) flags |= MF_DISABLED;
  if (rest.find("CHECKED") != std::string::npos) flags |= MF_CHECKED;
  return flags;
}

}  // namespace

HMENU CreateMenu() {
  std::lock_guard<std::mutex> lock(g_menuMutex);
  return NewMenu();
}

HMENU CreatePopupMenu() { return CreateMenu(); }

BOOL DestroyMenu(HMENU menu) {
  std::lock_guard<std::mutex> lock(g_menuMutex);
  if (!Valid(menu)) return FALSE;
  Destroy(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  std::lock_guard<std::mutex> lock(g_menuMutex);
  return Valid(menu) ? TRUE : FALSE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, LPCSTR text) {
  std::lock_guard<std::mutex> lock(g_menuMutex);
  HMENU__::Item item;
  if (!Valid(menu) || !MakeItem(flags, idOrSubMenu, text, &item)) return FALSE;
  menu->items.push_back(item);
  return TRUE;
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCSTR text) {
  std::lock_guard<std::mutex> lock(g_menuMutex);
  HMENU__::Item item;
  if (!Valid(menu) || !MakeItem(flags, idOrSubMenu, text, &item)) return FALSE;
  HMENU owner = menu;
  size_t index = menu->items.size();
  // Position -1 appends. With MF_BYPOSITION a position past the end also appends, e.g. 7 on a
  // three-item menu adds a fourth item, while an unknown command id fails. By command, the new
  // item goes before the match in whichever sub-menu holds it.
  if (position != static_cast<UINT>(-1) && !Find(menu, position, flags, &owner, &index)) {
    if (!(flags & MF_BYPOSITION)) return FALSE;
  }
  owner->items.insert(owner->items.begin() + static_cast<long>(std::min(index, owner->items.size())), item);
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  std::lock_guard<std::mutex> lock(g_menuMutex);
  HMENU owner = nullptr;
  size_t index = 0;
  if (!Find(menu, position, flags, &owner, &index)) return FALSE;
  // This only detaches the item: a linked sub-menu stays alive and is still the caller's to
  // destroy.
  owner->items.erase(owner->items.begin() + static_cast<long>(index));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  std::lock_guard<std::mutex> lock(g_menuMutex);
  HMENU owner = nullptr;
  size_t index = 0;
  auto* item = Find(menu, position, flags, &owner, &index);
  if (!item) return FALSE;
  // Unlike RemoveMenu, a popup item's sub-menu is destroyed along with it.
  Destroy(item->sub);
  owner->items.erase(owner->items.begin() + static_cast<long>(index));
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  std::lock_guard<std::mutex> lock(g_menuMutex);
  return Valid(menu) ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  std::lock_guard<std::mutex> lock(g_menuMutex);
  if (!Valid(menu) || position < 0 || position >= static_cast<int>(menu->items.size())) return static_cast<UINT>(-1);
  const auto& item = menu->items[position];
  // Popup items have no id, so they answer -1, as an out-of-range position does.
  return item.sub ? static_cast<UINT>(-1) : static_cast<UINT>(item.id);
}

HMENU GetSubMenu(HMENU menu, int position) {
  std::lock_guard<std::mutex> lock(g_menuMutex);
  if (!Valid(menu) || position < 0 || position >= static_cast<int>(menu->items.size())) return nullptr;
  return menu->items[position].sub;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::mutex> lock(g_menuMutex);
  auto* it = Find(menu, item, flags);
  if (!it) return static_cast<UINT>(-1);
  // Only the grayed and disabled bits change; the answer is their old value, or -1 when no item is
  // found.
  UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
  it->flags = (it->flags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::mutex> lock(g_menuMutex);
  auto* it = Find(menu, item, flags);
  if (!it) return static_cast<DWORD>(-1);
  DWORD old = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~static_cast<UINT>(MF_CHECKED)) | (flags & MF_CHECKED);
  return old;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  std::lock_guard<std::mutex> lock(g_menuMutex);
  auto* it = Find(menu, item, flags);
  if (!it) return 0;
  int n = static_cast<int>(it->text.size());
  // A null buffer or a size of zero asks for the full length; otherwise the text is cut to size -
  // 1, e.g. "Open" with size 3 gives "Op" and returns 2.
  if (!buffer || size <= 0) return n;
  n = std::min(n, size - 1);
  std::copy(it->text.begin(), it->text.begin() + n, buffer);
  buffer[n] = 0;
  return n;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::mutex> lock(g_menuMutex);
  auto* it = Find(menu, item, flags);
  return it ? it->flags : static_cast<UINT>(-1);
}

int GetMenuItems(HMENU menu, MenuItemInfo* items, int capacity) {
  std::lock_guard<std::mutex> lock(g_menuMutex);
  if (!Valid(menu)) return -1;
  int n = 0;
  for (const auto& item : menu->items) {
    if (n >= capacity) break;
    // text points into the menu's own string, so it holds only until the menu is next changed or
    // destroyed; at most capacity items are copied.
    items[n++] = MenuItemInfo{item.flags, item.id, item.text.c_str(), item.sub};
  }
  return n;
}

HMENU LoadMenuFromScript(const char* text, size_t length) {
  if (!text) return nullptr;
  std::stringstream lines(std::string(text, length));
  std::string line;
  std::vector<HMENU> stack;
  HMENU root = nullptr;
  HMENU pendingPopup = nullptr;  // a POPUP whose BEGIN comes next
  bool ok = true;
  bool header = false;
  while (ok && std::getline(lines, line)) {
    line = Trim(line);
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    // The first line that is neither blank nor a // comment must contain MENU. The root then
    // becomes the pending popup, so the following BEGIN opens it.
    if (!header) {
      header = line.find("MENU") != std::string::npos;
      ok = header;
      if (ok) {
        root = CreateMenu();
        pendingPopup = root;
      }
      continue;
    }
    // stack holds the menus whose BEGIN is still open, and items go to the innermost one; a BEGIN
    // with no pending popup fails the parse.
    if (line == "BEGIN" || line == "{") {
      if (!pendingPopup) { ok = false; break; }
      stack.push_back(pendingPopup);
      pendingPopup = nullptr;
    } else if (line == "END" || line == "}") {
      if (stack.empty()) { ok = false; break; }
      stack.pop_back();
    } else if (stack.empty()) {
      ok = false;
    } else if (line.rfind("POPUP", 0) == 0) {
      std::string caption, rest;
      ok = Quoted(line, &caption, &rest);
      HMENU sub = CreatePopupMenu();
      ok = ok && AppendMenuA(stack.back(), MF_POPUP | ItemFlags(rest), reinterpret_cast<UINT_PTR>(sub), caption.c_str());
      pendingPopup = sub;
    } else if (line.rfind("MENUITEM", 0) == 0) {
      std::string body = Trim(line.substr(8));
      if (body == "SEPARATOR") {
        AppendMenuA(stack.back(), MF_SEPARATOR, 0, nullptr);
        continue;
      }
      std::string caption, rest;
      ok = Quoted(body, &caption, &rest);
      size_t comma = rest.find(',');
      if (!ok || comma == std::string::npos) { ok = false; break; }
      char* end = nullptr;
      // For MENUITEM "E&xit", 101, GRAYED the caption is E&xit, rest is ", 101, GRAYED" and the id
      // is 101; base 0 also accepts hex such as 0x65.
      unsigned long id = std::strtoul(rest.c_str() + comma + 1, &end, 0);
      AppendMenuA(stack.back(), MF_STRING | ItemFlags(rest.substr(comma + 1)), id, caption.c_str());
    } else {
      ok = false;
    }
  }
  // A failure, an unclosed block or a POPUP still waiting for its BEGIN discards the whole tree,
  // and DestroyMenu frees the appended sub-menus along with the root.
  if (!ok || !stack.empty() || pendingPopup) {
    DestroyMenu(root);
    return nullptr;
  }
  return root;
}

HMENU LoadMenuA(HINSTANCE, LPCSTR name) {
  // Only integer ids are accepted; the script text need not end in a NUL, since its size is passed
  // along.
  if (!IS_INTRESOURCE(name)) return nullptr;
  const void* data = nullptr;
  size_t size = 0;
  if (!KrvFindResource("MENU", static_cast<UINT>(reinterpret_cast<uintptr_t>(name)), &data, &size)) return nullptr;
  return LoadMenuFromScript(static_cast<const char*>(data), size);
}
