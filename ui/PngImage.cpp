/*
 * Wraps one GDI+ bitmap decoded from a PNG resource and owns it. LoadFromResource must succeed
 * before Draw or DrawNineGrid put anything on a DC. The destructor frees the bitmap.
 */
#include "ui/PngImage.h"

#include "platform/gdi/AfxDC.h"
#include "platform/gdi/GdiPlus.h"
#include "platform/win/Resources.h"

CPngImage::~CPngImage() { delete m_pBitmap; }

bool CPngImage::LoadFromResource(UINT resId) {
  // The previous image is dropped first, so a failed load leaves the object empty.
  delete m_pBitmap;
  m_pBitmap = nullptr;
  const void* data = nullptr;
  size_t size = 0;
  if (!KrvFindResource("PNG", resId, &data, &size) || size == 0) return false;
  auto* bitmap = new Gdiplus::Bitmap(data, size);
  // A bitmap that failed to decode is deleted rather than kept.
  if (bitmap->GetLastStatus() != Gdiplus::Ok) {
    delete bitmap;
    return false;
  }
  m_pBitmap = bitmap;
  return true;
}

int CPngImage::GetWidth() const {
  return m_pBitmap && m_pBitmap->GetLastStatus() == Gdiplus::Ok ? static_cast<int>(m_pBitmap->GetWidth()) : 0;
}

int CPngImage::GetHeight() const {
  return m_pBitmap && m_pBitmap->GetLastStatus() == Gdiplus::Ok ? static_cast<int>(m_pBitmap->GetHeight()) : 0;
}

bool CPngImage::Draw(CDC* dc, int x, int y, int cx, int cy, int srcX, int srcY, int srcCx, int srcCy) {
  if (!m_pBitmap || !dc) return false;
  Gdiplus::Graphics graphics(dc->GetSafeHdc());
  graphics.DrawImage(m_pBitmap, Gdiplus::Rect(x, y, cx, cy), srcX, srcY, srcCx, srcCy, Gdiplus::UnitPixel);
  return true;
}

bool CPngImage::DrawNineGrid(CDC* dc, int x, int y, int cx, int cy, int l, int t, int r, int b) {
  const int W = GetWidth(), H = GetHeight();
  struct Part {
    RECT dest, src;
  };
  // Corners and edges are listed first and the centre last. Example: with a 30x30 image, margins 5
  // and a 100x50 destination at 0,0, the top-left corner copies 0,0,5,5 unscaled, and the centre
  // stretches source 5,5,25,25 into 5,5,95,45.
  const Part parts[] = {
      {{x, y, x + l, y + t}, {0, 0, l, t}},
      {{x, y + t, x + l, y + cy - b}, {0, t, l, H - b}},
      {{x + l, y, x + cx - r, y + t}, {l, 0, W - r, t}},
      {{x + cx - r, y, x + cx, y + t}, {W - r, 0, W, t}},
      {{x + cx - r, y + t, x + cx, y + cy - b}, {W - r, t, W, H - b}},
      {{x + l, y + cy - b, x + cx - r, y + cy}, {l, H - b, W - r, H}},
      {{x + cx - r, y + cy - b, x + cx, y + cy}, {W - r, H - b, W, H}},
      {{x, y + cy - b, x + l, y + cy}, {0, H - b, l, H}},
      {{x + l, y + t, x + cx - r, y + cy - b}, {l, t, W - r, H - b}},
  };
  auto empty = [](const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; };
  for (const Part& p : parts) {
    // A destination narrower than l + r, or shorter than t + b, makes its middle parts empty, and
    // those parts are skipped.
    if (empty(p.dest) || empty(p.src)) continue;
    Draw(dc, p.dest.left, p.dest.top, p.dest.right - p.dest.left, p.dest.bottom - p.dest.top, p.src.left, p.src.top,
         p.src.right - p.src.left, p.src.bottom - p.src.top);
  }
  // Answers true even when no part was drawn, for instance when there is no image.
  return true;
}
