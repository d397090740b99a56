/*
 * Holds one process-wide font and an image cache keyed by name. GetImage loads an image on a miss
 * and counts requests on a hit. The destructor frees every cached image and the font at exit.
 */
#include "ui/SkinManager.h"

#include <cstring>

#include "common/Log.h"
#include "platform/gdi/Gdi.h"
#include "ui/PngImage.h"

CSkinManager* CSkinManager::GetInstance() {
  static CSkinManager instance;
  return &instance;
}

CSkinManager::CSkinManager() {
  LOGFONTA log{};
  GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof log, &log);
  std::strncpy(log.lfFaceName, "宋体", LF_FACESIZE - 1);
  log.lfFaceName[LF_FACESIZE - 1] = 0;
  log.lfCharSet = DEFAULT_CHARSET;
  // A negative height asks for a character height of 12 logical units rather than a cell height.
  log.lfHeight = -12;
  m_hDefaultFont = CreateFontIndirectA(&log);
  // Painting goes on without a default font; the text then falls back to the DC's font.
  if (!m_hDefaultFont) WriteLog(LOG_ERROR, "%s\n", "创建字体失败");
}

CSkinManager::~CSkinManager() {
  // Runs at process exit, after the windows are gone.
  for (auto& [name, entry] : m_mapImages) {
    if (entry) delete entry->pImage;
    delete entry;
  }
  m_mapImages.clear();
  if (m_hDefaultFont) DeleteObject(m_hDefaultFont);
}

CPngImage* CSkinManager::GetImage(const char* name, UINT resId, int) {
  if (!name || !*name) return nullptr;
  auto it = m_mapImages.find(name);
  if (it != m_mapImages.end()) {
    if (!it->second) return nullptr;
    // A hit ignores resId: after GetImage("a", 101), a call to GetImage("a", 202) returns the same
    // image and raises the count to 2.
    ++it->second->nRefCount;
    return it->second->pImage;
  }
  auto* entry = new SkinImageEntry;
  auto* image = new CPngImage;
  m_mapImages[name] = entry;
  if (!image->LoadFromResource(resId)) {
    // The entry made before loading is removed again, so the name is not cached as a failure.
    m_mapImages.erase(name);
    delete entry;
    delete image;
    return nullptr;
  }
  entry->pImage = image;
  entry->nRefCount = 1;
  return image;
}

int CSkinManager::GetRefCount(const char* name) const {
  auto it = m_mapImages.find(name ? name : "");
  return it != m_mapImages.end() && it->second ? it->second->nRefCount : 0;
}
