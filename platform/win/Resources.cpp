/*
 * Keeps one process-wide map from (upper-cased type name, id) to registered bytes, guarded by one
 * mutex. KrvFindResource reads the map by type name. FindResourceA, LoadResource, LockResource and
 * SizeofResource give the Windows handle chain over the same map, after first turning a numeric
 * type into its name. The bytes are held by pointer and are never copied.
 */
#include "platform/win/Resources.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace {

struct Entry {
  const void* data;
  size_t size;
};

struct Registry {
  std::mutex mutex;
  std::map<std::pair<std::string, UINT>, Entry> entries;
};

// Registration runs from static initialisers of other files: the registry must exist before them.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Upper-casing lets "png" and "PNG" name the same type, and a null type becomes the empty name;
// the unsigned char cast keeps toupper defined for bytes above 127.
std::string TypeKey(const char* type) {
  std::string key = type ? type : "";
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return key;
}

std::string TypeKeyOf(LPCSTR type) {
  if (!IS_INTRESOURCE(type)) return TypeKey(type);
  switch (reinterpret_cast<uintptr_t>(type)) {
    case 2: return "BITMAP";
    // RT_ICON and RT_GROUP_ICON both reach the "ICON" entries; an unlisted number gives "#" and
    // its digits, e.g. 7 gives "#7".
    case 3: case 14: return "ICON";
    case 4: return "MENU";
    case 5: return "DIALOG";
    case 10: return "RCDATA";
    default: return "#" + std::to_string(reinterpret_cast<uintptr_t>(type));
  }
}

}  // namespace

struct HRSRC__ {
  Entry entry;
};

void KrvRegisterResource(const char* type, UINT id, const void* data, size_t size) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // A second registration of the same type and id replaces the first.
  r.entries[{TypeKey(type), id}] = Entry{data, size};
}

bool KrvFindResource(const char* type, UINT id, const void** data, size_t* size) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.entries.find({TypeKey(type), id});
  if (it == r.entries.end()) return false;
  if (data) *data = it->second.data;
  if (size) *size = it->second.size;
  return true;
}

HRSRC FindResourceA(HMODULE, LPCSTR name, LPCSTR type) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  UINT id = static_cast<UINT>(reinterpret_cast<uintptr_t>(name));
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.entries.find({TypeKeyOf(type), id});
  if (it == r.entries.end()) return nullptr;
  // Handles stay valid for the life of the process, as resource handles do.
  static std::map<std::pair<std::string, UINT>, HRSRC__> handles;
  // There is one handle per resource, so repeated lookups return the same pointer; map nodes never
  // move, so handles given earlier stay where they are.
  HRSRC__& handle = handles[it->first];
  handle.entry = it->second;
  return &handle;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) { return resource; }

LPVOID LockResource(HGLOBAL data) {
  return data ? const_cast<void*>(static_cast<HRSRC__*>(data)->entry.data) : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  return resource ? static_cast<DWORD>(resource->entry.size) : 0;
}
