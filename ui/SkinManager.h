#pragma once
// CSkinManager: the process-wide holder of the painted windows' default font and of their PNG
// images, each loaded once from the program's "PNG" resources and kept to the end of the process.
// UI thread only.
#include <map>

#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/AfxString.h"

class CPngImage;

struct SkinImageEntry {
  CPngImage* pImage = nullptr;
  int nRefCount = 0;
};

class CSkinManager {
 public:
  static CSkinManager* GetInstance();

  // The cached image of that name, loaded from PNG resource resId on first use. Null for an empty
  // name or when the resource is missing or does not decode (a later call tries again).
  CPngImage* GetImage(const char* name, UINT resId, int reserved = 0);
  HFONT GetDefaultFont() const { return m_hDefaultFont; }
  // Number of requests of a cached name (0 when not cached).
  int GetRefCount(const char* name) const;

 private:
  CSkinManager();
  ~CSkinManager();

  HFONT m_hDefaultFont = nullptr;
  DWORD m_dwReserved = 0;
  std::map<CString, SkinImageEntry*> m_mapImages;
};
