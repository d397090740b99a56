#pragma once
// CPngImage: a PNG image from the program's resources, drawn with GDI+ (scaled, part of it, or as a
// nine-part grid whose corners keep their size).
#include <string>

#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/AfxString.h"

namespace Gdiplus {
class Bitmap;
}
class CDC;

class CPngImage {
 public:
  CPngImage() = default;
  ~CPngImage();
  CPngImage(const CPngImage&) = delete;
  CPngImage& operator=(const CPngImage&) = delete;

  // Decodes the "PNG" resource of that id; false (and nothing held) when it is missing or bad.
  bool LoadFromResource(UINT resId);
  // Draws the source rectangle scaled into the destination; false without an image.
  bool Draw(CDC* dc, int x, int y, int cx, int cy, int srcX, int srcY, int srcCx, int srcCy);
  // Nine parts with margins l, t, r, b; only parts whose destination and source are not empty.
  bool DrawNineGrid(CDC* dc, int x, int y, int cx, int cy, int l, int t, int r, int b);
  int GetWidth() const;
  int GetHeight() const;
  bool IsNull() const { return m_pBitmap == nullptr; }

  Gdiplus::Bitmap* m_pBitmap = nullptr;
  char m_szName[260] = {};
  CString m_strName;
  RECT m_rc{0, 0, 0, 0};  // nine-part margins left, top, right, bottom
};
