#pragma once
// A memory DC with a bitmap of its own selected into it, for the benchmarks that paint through the
// GDI layer. Header only: the benchmarks that use it link the GDI library themselves.
#include "platform/gdi/AfxDC.h"
#include "platform/gdi/AfxGdi.h"

namespace krvbench {

class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    m_old = dc.SelectObject(&bitmap);
  }
  ~MemoryCanvas() { dc.SelectObject(m_old); }
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  CDC dc;
  CBitmap bitmap;

 private:
  CBitmap* m_old = nullptr;
};

}  // namespace krvbench
