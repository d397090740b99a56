// Pens, brushes, fonts, bitmaps and regions: creation, stock objects, GetObject and deletion.
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/gdi/Gdi.h"
#include "platform/qt/QtGdiBridge.h"
#include "platform/qt/QtGdiObjects.h"

namespace krv::gdi {

namespace {

// Larger bitmaps are refused rather than risking an allocation failure inside Qt.
constexpr qint64 kMaxBitmapPixels = 16384LL * 16384LL;

// ToObject checks the magic first, so a handle of the wrong type, or no object at all, gives null.
template <typename T>
T* Checked(HGDIOBJ handle, DWORD type) {
  KrvGdiObject* object = ToObject(handle);
  return object && object->type == type ? static_cast<T*>(object) : nullptr;
}

// Windows draws styled cosmetic pens with these dash and gap lengths, in pixels.
QList<qreal> DashPattern(UINT style) {
  switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

// Widths below 1 become 1.
QPen MakeQPen(UINT style, int width, COLORREF color) {
  if (style == PS_NULL) return QPen(Qt::NoPen);
  const int w = width < 1 ? 1 : width;
  QPen pen(ToQColor(color));
  pen.setWidth(w);
  // Styles other than solid exist only for one-pixel pens; wider ones are drawn solid, as GDI does.
  if (w == 1 && DashPattern(style).size() > 0) {
    pen.setDashPattern(DashPattern(style));
  }
  // One-pixel pens get flat caps so a line ends short of its last point; wider pens get round caps
  // and joins.
  if (w == 1) {
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
  } else {
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
  }
  return pen;
}

// log keeps the width as passed, even 0 or negative, so GetObjectA reports what the caller gave
// while the QPen uses the clamped width.
HPEN NewPen(UINT style, int width, COLORREF color) {
  auto* pen = new HPEN__;
  pen->log.lopnStyle = style;
  pen->log.lopnWidth = POINT{width, 0};
  pen->log.lopnColor = color & 0x00FFFFFF;
  pen->pen = MakeQPen(style, width, color & 0x00FFFFFF);
  return pen;
}

// Every style other than BS_NULL becomes a solid brush of the colour.
HBRUSH NewBrush(UINT style, COLORREF color) {
  auto* brush = new HBRUSH__;
  brush->log.lbStyle = style;
  brush->log.lbColor = color & 0x00FFFFFF;
  brush->brush = style == BS_NULL ? QBrush(Qt::NoBrush) : QBrush(ToQColor(color));
  return brush;
}

HFONT NewFont(const LOGFONTA& log) {
  auto* font = new HFONT__;
  font->log = log;
  // The last byte of the face name is forced to zero, so a name without a terminator cannot run
  // past the array.
  font->log.lfFaceName[LF_FACESIZE - 1] = 0;
  return font;
}

HBITMAP NewBitmap(int width, int height) {
  if (width < 0 || height < 0) return nullptr;
  // A zero dimension gives a 1x1 bitmap.
  if (width == 0 || height == 0) width = height = 1;
  // The product is taken in 64 bits: 20000 x 20000 = 400,000,000 is over the 268,435,456 cap, and
  // it is rejected without int overflow.
  if (static_cast<qint64>(width) * height > kMaxBitmapPixels) return nullptr;
  auto* bitmap = new HBITMAP__;
  bitmap->image = QImage(width, height, QImage::Format_RGB32);
  if (bitmap->image.isNull()) {
    delete bitmap;
    return nullptr;
  }
  // New bitmaps start black.
  bitmap->image.fill(Qt::black);
  return bitmap;
}

template <typename T>
T* MakeStock(T* object) {
  object->stock = true;
  return object;
}

LOGFONTA StockLogFont(const char* face, LONG height) {
  LOGFONTA log{};
  log.lfHeight = height;
  log.lfWeight = FW_NORMAL;
  log.lfCharSet = DEFAULT_CHARSET;
  // Copying at most LF_FACESIZE - 1 bytes into the zeroed struct always leaves a terminator.
  std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
  return log;
}

struct StockObjects {
  // The table is indexed by the stock constants. Slots not filled below stay null, and
  // GetStockObject returns null for them.
  HGDIOBJ table[DEFAULT_GUI_FONT + 1] = {};
  HBITMAP defaultBitmap = nullptr;
  StockObjects() {
    table[WHITE_BRUSH] = MakeStock(NewBrush(BS_SOLID, RGB(255, 255, 255)));
    table[LTGRAY_BRUSH] = MakeStock(NewBrush(BS_SOLID, RGB(192, 192, 192)));
    table[GRAY_BRUSH] = MakeStock(NewBrush(BS_SOLID, RGB(128, 128, 128)));
    table[DKGRAY_BRUSH] = MakeStock(NewBrush(BS_SOLID, RGB(64, 64, 64)));
    table[BLACK_BRUSH] = MakeStock(NewBrush(BS_SOLID, RGB(0, 0, 0)));
    table[NULL_BRUSH] = MakeStock(NewBrush(BS_NULL, 0));
    table[WHITE_PEN] = MakeStock(NewPen(PS_SOLID, 1, RGB(255, 255, 255)));
    table[BLACK_PEN] = MakeStock(NewPen(PS_SOLID, 1, RGB(0, 0, 0)));
    table[NULL_PEN] = MakeStock(NewPen(PS_NULL, 1, 0));
    // "宋体" in GBK: the Windows GUI font of a Chinese system, 12 pixels high.
    const LOGFONTA gui = StockLogFont("\xCB\xCE\xCC\xE5", -12);
    // The four GUI-style fonts share one description but are separate objects.
    table[DEFAULT_GUI_FONT] = MakeStock(NewFont(gui));
    table[SYSTEM_FONT] = MakeStock(NewFont(gui));
    table[ANSI_VAR_FONT] = MakeStock(NewFont(gui));
    table[DEVICE_DEFAULT_FONT] = MakeStock(NewFont(gui));
    LOGFONTA fixed = StockLogFont("Monospace", -12);
    fixed.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    table[OEM_FIXED_FONT] = MakeStock(NewFont(fixed));
    table[ANSI_FIXED_FONT] = MakeStock(NewFont(fixed));
    table[SYSTEM_FIXED_FONT] = MakeStock(NewFont(fixed));
    // A 1x1 black stock bitmap stands in for memory DCs that have no bitmap selected.
    defaultBitmap = MakeStock(NewBitmap(1, 1));
  }
};

// Stock objects live until the process ends; they are never freed, as in Windows.
StockObjects& Stock() {
  // The local static is initialised once, even with several threads, and the object is never
  // deleted.
  static StockObjects* stock = new StockObjects;
  return *stock;
}

}  // namespace

KrvGdiObject* ToObject(HGDIOBJ handle) {
  // Small integers used as handles are rejected before the magic field is read.
  if (reinterpret_cast<uintptr_t>(handle) < 0x10000) return nullptr;
  auto* object = static_cast<KrvGdiObject*>(handle);
  return object->magic == kObjectMagic ? object : nullptr;
}
HPEN__* ToPen(HGDIOBJ handle) { return Checked<HPEN__>(handle, OBJ_PEN); }
HBRUSH__* ToBrush(HGDIOBJ handle) { return Checked<HBRUSH__>(handle, OBJ_BRUSH); }
HFONT__* ToFont(HGDIOBJ handle) { return Checked<HFONT__>(handle, OBJ_FONT); }
HBITMAP__* ToBitmap(HGDIOBJ handle) { return Checked<HBITMAP__>(handle, OBJ_BITMAP); }
HRGN__* ToRegion(HGDIOBJ handle) { return Checked<HRGN__>(handle, OBJ_REGION); }

void Retain(KrvGdiObject* object) {
  // selectCount counts the holds from DC states and bitmap selections.
  if (object) ++object->selectCount;
}

void Release(KrvGdiObject* object) {
  if (!object) return;
  // An object is freed only when its last hold goes, DeleteObject has already been called and it
  // is not stock.
  if (--object->selectCount <= 0 && object->deletePending && !object->stock) delete object;
}

HBITMAP DefaultBitmap() { return Stock().defaultBitmap; }

QRegion RegionOf(HRGN region) {
  HRGN__* r = ToRegion(region);
  // An invalid handle reads as an empty region.
  return r ? r->region : QRegion();
}

}  // namespace krv::gdi

using namespace krv::gdi;

HPEN CreatePen(int style, int width, COLORREF color) {
  // Styles outside the PS_SOLID..PS_INSIDEFRAME range fall back to solid.
  if (style < PS_SOLID || style > PS_INSIDEFRAME) style = PS_SOLID;
  return NewPen(static_cast<UINT>(style), width, color);
}

HPEN CreatePenIndirect(const LOGPEN* logPen) {
  // Only lopnWidth.x is read as the width.
  return logPen ? CreatePen(static_cast<int>(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) { return NewBrush(BS_SOLID, color); }

HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush) {
  if (!logBrush) return nullptr;
  // Any style but BS_NULL gives a solid brush of lbColor.
  return NewBrush(logBrush->lbStyle == BS_NULL ? BS_NULL : BS_SOLID, logBrush->lbColor);
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
  LOGFONTA log{};
  log.lfHeight = height;
  log.lfWidth = width;
  log.lfEscapement = escapement;
  log.lfOrientation = orientation;
  log.lfWeight = weight;
  // The three flags become 0 or 1; the other numeric fields are truncated to a byte.
  log.lfItalic = static_cast<BYTE>(italic ? 1 : 0);
  log.lfUnderline = static_cast<BYTE>(underline ? 1 : 0);
  log.lfStrikeOut = static_cast<BYTE>(strikeOut ? 1 : 0);
  log.lfCharSet = static_cast<BYTE>(charSet);
  log.lfOutPrecision = static_cast<BYTE>(outPrecision);
  log.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  log.lfQuality = static_cast<BYTE>(quality);
  log.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // A null face name leaves the name empty.
  if (faceName) std::strncpy(log.lfFaceName, faceName, LF_FACESIZE - 1);
  return NewFont(log);
}

HFONT CreateFontIndirectA(const LOGFONTA* logFont) { return logFont ? NewFont(*logFont) : nullptr; }

// The DC is not used; every bitmap is 32-bit RGB.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) { return NewBitmap(width, height); }

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  HBITMAP bitmap = NewBitmap(width, height);
  // 32-bit pixels in BGRA order, rows top-down, are the only initial contents this layer reads.
  if (bitmap && bits && planes == 1 && bitsPerPixel == 32) {
    QImage& image = bitmap->image;
    const auto* src = static_cast<const uchar*>(bits);
    for (int y = 0; y < image.height(); ++y) {
      // Source rows are read with a stride of width * 4 and no padding, so bits must hold width *
      // height * 4 bytes.
      std::memcpy(image.scanLine(y), src + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
    }
  }
  return bitmap;
}

HGDIOBJ GetStockObject(int index) {
  // Out-of-range indexes give null, as do in-range slots with no stock object.
  if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
  return Stock().table[index];
}

BOOL DeleteObject(HGDIOBJ handle) {
  KrvGdiObject* object = ToObject(handle);
  if (!object) return FALSE;
  // Stock objects report success but are never freed.
  if (object->stock) return TRUE;
  if (object->selectCount > 0) {
    // A selected object is only marked; the last Release frees it.
    object->deletePending = true;
    return TRUE;
  }
  delete object;
  return TRUE;
}

int GetObjectA(HGDIOBJ handle, int size, LPVOID buffer) {
  KrvGdiObject* object = ToObject(handle);
  if (!object) return 0;
  auto copy = [&](const void* data, int needed) {
    // A null buffer asks for the size needed. A buffer that is too small gets nothing and returns
    // 0.
    if (!buffer) return needed;
    if (size < needed) return 0;
    std::memcpy(buffer, data, static_cast<size_t>(needed));
    return needed;
  };
  switch (object->type) {
    case OBJ_PEN: return copy(&static_cast<HPEN__*>(object)->log, sizeof(LOGPEN));
    case OBJ_BRUSH: return copy(&static_cast<HBRUSH__*>(object)->log, sizeof(LOGBRUSH));
    case OBJ_FONT: return copy(&static_cast<HFONT__*>(object)->log, sizeof(LOGFONTA));
    case OBJ_BITMAP: {
      const QImage& image = static_cast<HBITMAP__*>(object)->image;
      // The BITMAP is built from the image; its remaining fields stay zero.
      BITMAP bm{};
      bm.bmWidth = image.width();
      bm.bmHeight = image.height();
      bm.bmWidthBytes = static_cast<LONG>(image.bytesPerLine());
      bm.bmPlanes = 1;
      bm.bmBitsPixel = 32;
      return copy(&bm, sizeof(BITMAP));
    }
    // Regions and any other types return 0.
    default: return 0;
  }
}

DWORD GetObjectType(HGDIOBJ handle) {
  // DCs are tested first by their own magic; any other handle is then looked up as an object, and
  // 0 means neither.
  if (HDC__* dc = ToDc(static_cast<HDC>(handle))) return dc->memory ? OBJ_MEMDC : OBJ_DC;
  KrvGdiObject* object = ToObject(handle);
  return object ? object->type : 0;
}

// Regions. Rectangles exclude their right and bottom edges.

namespace {

HRGN NewRegion(const QRegion& region) {
  auto* r = new HRGN__;
  r->region = region;
  return r;
}

QRect GdiRect(int left, int top, int right, int bottom) {
  // The corners are normalised and the right and bottom edges excluded. (0, 0, 10, 5) covers the
  // pixels 0..9 by 0..4. Equal edges give an empty rect.
  return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
               QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
}

int RegionType(const QRegion& region) {
  if (region.isEmpty()) return NULLREGION;
  return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// A rounded region covers one pixel less to the right and below than a rectangular one with the same
// corners, as GDI's does (callers add one to cover a whole window).
QRegion RoundedRegion(int left, int top, int right, int bottom, int width, int height) {
  // Passing right - 1 and bottom - 1 drops one more pixel: (0, 0, 10, 10) gives a 9x9 rect, 0..8.
  const QRect rect = GdiRect(left, top, right - 1, bottom - 1);
  if (rect.isEmpty()) return QRegion();
  QPainterPath path;
  path.addRoundedRect(QRectF(rect.left(), rect.top(), rect.width(), rect.height()), width / 2.0, height / 2.0);
  // The rounded path is flattened to an integer polygon, which becomes the region.
  return QRegion(path.toFillPolygon().toPolygon());
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  const QRect rect = GdiRect(left, top, right, bottom);
  return NewRegion(rect.isEmpty() ? QRegion() : QRegion(rect));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
  return NewRegion(RoundedRegion(left, top, right, bottom, width, height));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  const QRect rect = GdiRect(left, top, right, bottom);
  return NewRegion(rect.isEmpty() ? QRegion() : QRegion(rect, QRegion::Ellipse));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  // A null array or a negative count gives null; a count of 0 gives an empty region.
  if (!points || count < 0) return nullptr;
  QPolygon polygon;
  polygon.reserve(count);
  for (int i = 0; i < count; ++i) polygon << QPoint(points[i].x, points[i].y);
  return NewRegion(QRegion(polygon, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  HRGN__* d = ToRegion(dest);
  HRGN__* a = ToRegion(src1);
  HRGN__* b = ToRegion(src2);
  // src2 is needed for every mode except RGN_COPY.
  if (!d || !a || (mode != RGN_COPY && !b)) return ERROR;
  switch (mode) {
    // Each result is built before it is assigned, so dest may also be one of the sources.
    case RGN_AND: d->region = a->region.intersected(b->region); break;
    case RGN_OR: d->region = a->region.united(b->region); break;
    case RGN_XOR: d->region = a->region.xored(b->region); break;
    case RGN_DIFF: d->region = a->region.subtracted(b->region); break;
    case RGN_COPY: d->region = a->region; break;
    // An unknown mode returns ERROR and leaves dest unchanged.
    default: return ERROR;
  }
  return RegionType(d->region);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  HRGN__* r = ToRegion(region);
  if (!r) return FALSE;
  const QRect rect = GdiRect(left, top, right, bottom);
  r->region = rect.isEmpty() ? QRegion() : QRegion(rect);
  return TRUE;
}

int OffsetRgn(HRGN region, int dx, int dy) {
  HRGN__* r = ToRegion(region);
  if (!r) return ERROR;
  // Translates in place and reports the new type.
  r->region.translate(dx, dy);
  return RegionType(r->region);
}

int GetRgnBox(HRGN region, LPRECT rect) {
  HRGN__* r = ToRegion(region);
  if (!r || !rect) return ERROR;
  const QRect box = r->region.boundingRect();
  *rect = box.isEmpty() ? RECT{0, 0, 0, 0} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
  return RegionType(r->region);
}

BOOL PtInRegion(HRGN region, int x, int y) {
  HRGN__* r = ToRegion(region);
  return r && r->region.contains(QPoint(x, y)) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
  HRGN__* ra = ToRegion(a);
  HRGN__* rb = ToRegion(b);
  // Any invalid handle compares unequal.
  return ra && rb && ra->region == rb->region ? TRUE : FALSE;
}

// Bridge.

QRegion KrvRegionToQt(HRGN region) { return RegionOf(region); }

QImage* KrvBitmapImage(HBITMAP bitmap) {
  HBITMAP__* b = ToBitmap(bitmap);
  // The pointer is into the bitmap object and is valid only while that bitmap exists.
  return b ? &b->image : nullptr;
}

HBITMAP KrvBitmapFromImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  // NewBitmap applies the size cap, and its black image is then replaced by a copy of the source
  // converted to RGB32.
  HBITMAP bitmap = NewBitmap(image.width(), image.height());
  if (!bitmap) return nullptr;
  bitmap->image = image.convertToFormat(QImage::Format_RGB32);
  return bitmap;
}
