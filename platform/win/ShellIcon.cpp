/*
 * Hands out icon handles over the "ICON" resources. Each LoadIconA allocates a new record of the
 * bytes' address and size, even for an id already loaded. A shared set of live handles, guarded by
 * one mutex, lets DestroyIcon and GetIconBytes refuse handles never issued or already destroyed,
 * so a second DestroyIcon of the same handle returns FALSE.
 */
#include <mutex>
#include <set>

#include "platform/win/Resources.h"
#include "platform/win/ShellApi.h"

struct HICON__ {
  const void* data;
  size_t size;
};

namespace {
std::mutex g_iconMutex;
std::set<HICON> g_icons;
}  // namespace

HICON LoadIconA(HINSTANCE, LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  const void* data = nullptr;
  size_t size = 0;
  if (!KrvFindResource("ICON", static_cast<UINT>(reinterpret_cast<uintptr_t>(name)), &data, &size)) return nullptr;
  std::lock_guard<std::mutex> lock(g_iconMutex);
  HICON icon = new HICON__{data, size};
  g_icons.insert(icon);
  return icon;
}

BOOL DestroyIcon(HICON icon) {
  std::lock_guard<std::mutex> lock(g_iconMutex);
  if (!g_icons.erase(icon)) return FALSE;
  delete icon;
  return TRUE;
}

bool GetIconBytes(HICON icon, const void** data, size_t* size) {
  std::lock_guard<std::mutex> lock(g_iconMutex);
  if (!g_icons.count(icon)) return false;
  *data = icon->data;
  *size = icon->size;
  return true;
}
