#pragma once
// What the window layer needs of the drawing layer: a DC over a painter it owns (a widget's paint
// event, a capture image), the Qt form of regions and the pixels of bitmaps.
#include <QImage>
#include <QRegion>

#include "platform/gdi/GdiTypes.h"
#include "platform/qt/QtApplication.h"

class QPainter;
class QPaintDevice;

// A DC that draws through the caller's active painter. The painter's state is saved here and put
// back by KrvDeletePainterDC, which must come before the painter ends; the painter's clip (the
// region being repainted) stays in force under every clip the program selects. When the device is
// a QImage, GetPixel and BitBlt from this DC read its pixels.
HDC KrvCreatePainterDC(QPainter* painter, QPaintDevice* device);
void KrvDeletePainterDC(HDC hdc);

// The region in device pixels (empty for a null or unknown handle).
QRegion KrvRegionToQt(HRGN region);

// The pixels of a bitmap, owned by the bitmap; null for a null or unknown handle.
QImage* KrvBitmapImage(HBITMAP bitmap);

// A bitmap holding a copy of the image (icons, bitmap resources decoded by the window layer).
HBITMAP KrvBitmapFromImage(const QImage& image);

// The painter behind a DC (null for a memory DC without a bitmap), for code that must draw with Qt
// directly on a program DC.
QPainter* KrvDcPainter(HDC hdc);
