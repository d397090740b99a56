// Bitmap resources decoded by Qt into GDI bitmaps.
#include <QImage>

#include "platform/qt/QtGdiBridge.h"
#include "platform/win/Resources.h"
#include "platform/win/UiThread.h"

// Only integer resource ids are handled; a name string gives null. The bytes found under "BITMAP"
// are decoded by QImage and converted to premultiplied ARGB, and any failure along the way gives
// null.
HBITMAP LoadBitmapA(HINSTANCE, LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  const void* data = nullptr;
  size_t size = 0;
  if (!KrvFindResource("BITMAP", static_cast<UINT>(reinterpret_cast<uintptr_t>(name)), &data, &size)) return nullptr;
  QImage image = QImage::fromData(static_cast<const uchar*>(data), static_cast<int>(size));
  if (image.isNull()) return nullptr;
  return KrvBitmapFromImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}
