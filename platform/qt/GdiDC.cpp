// Device contexts: memory DCs and DCs over a painter of the window layer, object selection, the
// text and background attributes, saved states, viewport origin and clipping.
#include <QPaintDevice>

#include "platform/gdi/Gdi.h"
#include "platform/qt/QtGdiBridge.h"
#include "platform/qt/QtGdiObjects.h"

namespace krv::gdi {

// Windows code passes small integers where handles go (system colour brushes); they are no objects.
HDC__* ToDc(HDC hdc) {
  // Values below 0x10000 are turned away before the magic field is read, so the small integers
  // Windows code passes as handles are never dereferenced; any other pointer counts as a DC only
  // if it carries kDcMagic.
  return reinterpret_cast<uintptr_t>(hdc) >= 0x10000 && hdc->magic == kDcMagic ? hdc : nullptr;
}

namespace {

// Each copy of a state (the current one and every saved one) owns its own hold on its pen, brush
// and font. A deleted object that is still referenced this way survives until the last
// ReleaseState.
void RetainState(const KrvDcState& s) {
  Retain(ToObject(s.pen));
  Retain(ToObject(s.brush));
  Retain(ToObject(s.font));
}

void ReleaseState(const KrvDcState& s) {
  Release(ToObject(s.pen));
  Release(ToObject(s.brush));
  Release(ToObject(s.font));
}

// The clip on the painter is the base clip intersected with the DC's own clip, or whichever one
// exists; with neither, clipping is turned off.
void ApplyClip(HDC__* dc) {
  QPainter* p = dc->painter;
  if (!dc->state.hasClip && !dc->hasBaseClip) {
    p->setClipping(false);
    return;
  }
  QRegion region = dc->hasBaseClip ? dc->baseClip : QRegion();
  if (dc->state.hasClip) region = dc->hasBaseClip ? region.intersected(dc->state.clip) : dc->state.clip;
  // Clip regions are in device units: set them under the DC's own base transform only.
  const QTransform current = p->transform();
  // The viewport origin is part of the painter's transform, so swapping to the base transform here
  // keeps it from shifting a clip that is already in device units.
  p->setTransform(dc->baseTransform);
  p->setClipRegion(region);
  p->setTransform(current);
}

// The viewport translation comes first and the base transform after it. With viewportOrg (10, 5),
// logical (0, 0) becomes device (10, 5), which baseTransform then maps into the painter's own
// coordinates.
void ApplyTransform(HDC__* dc) {
  dc->painter->setTransform(QTransform::fromTranslate(dc->state.viewportOrg.x(), dc->state.viewportOrg.y()) *
                            dc->baseTransform);
}

void ApplyBackground(HDC__* dc) {
  dc->painter->setBackgroundMode(dc->state.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
  dc->painter->setBackground(QBrush(ToQColor(dc->state.bkColor)));
}

// Only a painter the DC created is ended and deleted; a borrowed painter is just dropped. Clearing
// device and image stops the DC from pointing at a bitmap that is about to be deselected.
void EndPainter(HDC__* dc) {
  if (dc->ownsPainter && dc->painter) {
    dc->painter->end();
    delete dc->painter;
  }
  dc->painter = nullptr;
  dc->ownsPainter = false;
  dc->device = nullptr;
  dc->image = nullptr;
}

// image and device point at the bitmap even for the default bitmap, so it can still be read. No
// painter is opened on the default bitmap or on a null image, which leaves such a DC undrawable.
void BeginBitmapPainter(HDC__* dc, HBITMAP__* bitmap) {
  dc->image = &bitmap->image;
  dc->device = &bitmap->image;
  if (bitmap == DefaultBitmap() || bitmap->image.isNull()) return;
  dc->painter = new QPainter(&bitmap->image);
  dc->ownsPainter = true;
  dc->baseTransform = QTransform();
  dc->hasBaseClip = false;
  ApplyStateToPainter(dc);
}

// Each of the three stock objects is retained so that the Release in DeleteDC or RestoreDC is
// balanced.
void InitState(HDC__* dc) {
  dc->state.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  dc->state.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  dc->state.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  RetainState(dc->state);
}

HGDIOBJ SelectBitmap(HDC__* dc, HBITMAP__* bitmap) {
  if (!dc->memory) return nullptr;
  // A non-stock bitmap already selected into another DC is refused with a null return, so one
  // image never has two DCs painting on it.
  if (bitmap->selectedInto && bitmap->selectedInto != dc && !bitmap->stock) return nullptr;
  HBITMAP old = dc->bitmap;
  // Reselecting the current bitmap returns at once, without taking a second hold.
  if (old == bitmap) return old;
  // The painter on the old image is ended before the image is switched.
  EndPainter(dc);
  if (HBITMAP__* previous = ToBitmap(old)) {
    if (!previous->stock) previous->selectedInto = nullptr;
  }
  dc->bitmap = bitmap;
  if (!bitmap->stock) bitmap->selectedInto = dc;
  Retain(bitmap);
  BeginBitmapPainter(dc, bitmap);
  // The old bitmap is released last, after its painter is gone. If it was deleted while selected,
  // it is freed here.
  Release(ToObject(old));
  return old;
}

// The new object is retained before the old one is released. When both are the same
// deleted-pending object, the count therefore never reaches zero in between.
template <typename Handle>
HGDIOBJ Swap(HDC__* dc, Handle& slot, Handle object) {
  Handle old = slot;
  slot = object;
  Retain(ToObject(object));
  Release(ToObject(old));
  return old;
}

}  // namespace

// Pushes the whole state to the painter. A pen or brush handle that no longer resolves becomes
// NoPen or NoBrush.
void ApplyStateToPainter(HDC__* dc) {
  QPainter* p = dc->painter;
  if (!p) return;
  ApplyTransform(dc);
  HPEN__* pen = ToPen(dc->state.pen);
  p->setPen(pen ? pen->pen : QPen(Qt::NoPen));
  HBRUSH__* brush = ToBrush(dc->state.brush);
  p->setBrush(brush ? brush->brush : QBrush(Qt::NoBrush));
  ApplyBackground(dc);
  ApplyClip(dc);
  // No font is set on the painter here, so appliedFont is cleared rather than left naming a font
  // the painter may not have.
  dc->appliedFont = nullptr;
}

HFONT SelectedFont(HDC__* dc) { return dc->state.font; }

}  // namespace krv::gdi

using namespace krv::gdi;

// The hdc argument is not used. The new memory DC starts on the stock default bitmap with no
// painter, so it draws nothing until a real bitmap is selected.
HDC CreateCompatibleDC(HDC hdc) {
  auto* dc = new HDC__;
  dc->memory = true;
  InitState(dc);
  dc->bitmap = DefaultBitmap();
  dc->image = &ToBitmap(dc->bitmap)->image;
  return dc;
}

BOOL DeleteDC(HDC hdc) {
  HDC__* dc = ToDc(hdc);
  if (!dc) return FALSE;
  if (!dc->ownsPainter && dc->painter) {
    // A painter DC is ended by KrvDeletePainterDC, which puts the painter's state back.
    KrvDeletePainterDC(hdc);
    return TRUE;
  }
  // The owned painter ends before the bitmap loses its hold, so a deleted-pending bitmap is not
  // freed while it is still being painted.
  EndPainter(dc);
  if (HBITMAP__* bitmap = ToBitmap(dc->bitmap)) {
    if (!bitmap->stock) bitmap->selectedInto = nullptr;
    Release(bitmap);
  }
  for (const KrvDcState& s : dc->saved) ReleaseState(s);
  ReleaseState(dc->state);
  delete dc;
  return TRUE;
}

// Wraps a painter that stays owned by the caller. It returns null unless the painter is active.
HDC KrvCreatePainterDC(QPainter* painter, QPaintDevice* device) {
  if (!painter || !painter->isActive()) return nullptr;
  auto* dc = new HDC__;
  dc->painter = painter;
  dc->ownsPainter = false;
  dc->device = device;
  // image is set only for QImage devices, so GetPixel and copies out of this DC work only when the
  // painter draws on an image.
  if (device && device->devType() == QInternal::Image) dc->image = static_cast<QImage*>(device);
  // This save is matched by the restore in KrvDeletePainterDC, which hands the caller back its
  // pen, brush, transform and clip.
  painter->save();
  // The painter's transform and clip at this moment become the base that the viewport origin and
  // SelectClipRgn work relative to.
  dc->baseTransform = painter->transform();
  dc->hasBaseClip = painter->hasClipping();
  // The painter's clip is in its logical units, which are this DC's device units.
  if (dc->hasBaseClip) dc->baseClip = painter->clipRegion();
  InitState(dc);
  ApplyStateToPainter(dc);
  return dc;
}

// Memory DCs are left alone here. The painter is restored only if it is still active, and it is
// never deleted.
void KrvDeletePainterDC(HDC hdc) {
  HDC__* dc = ToDc(hdc);
  if (!dc || dc->memory) return;
  if (dc->painter && dc->painter->isActive()) dc->painter->restore();
  for (const KrvDcState& s : dc->saved) ReleaseState(s);
  ReleaseState(dc->state);
  delete dc;
}

QPainter* KrvDcPainter(HDC hdc) {
  HDC__* dc = ToDc(hdc);
  return dc ? dc->painter : nullptr;
}

// Pens and brushes reach the painter at once; a font is only recorded. A region is not held: its
// contents are copied as the clip.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
  HDC__* dc = ToDc(hdc);
  KrvGdiObject* object = ToObject(handle);
  if (!dc || !object) return nullptr;
  switch (object->type) {
    case OBJ_PEN: {
      HGDIOBJ old = Swap(dc, dc->state.pen, static_cast<HPEN>(handle));
      if (dc->painter) dc->painter->setPen(static_cast<HPEN__*>(object)->pen);
      return old;
    }
    case OBJ_BRUSH: {
      HGDIOBJ old = Swap(dc, dc->state.brush, static_cast<HBRUSH>(handle));
      if (dc->painter) dc->painter->setBrush(static_cast<HBRUSH__*>(object)->brush);
      return old;
    }
    case OBJ_FONT:
      return Swap(dc, dc->state.font, static_cast<HFONT>(handle));
    case OBJ_BITMAP:
      return SelectBitmap(dc, static_cast<HBITMAP__*>(object));
    case OBJ_REGION:
      // Windows answers the region type in place of a handle.
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(handle))));
    default:
      return nullptr;
  }
}

// Regions are not tracked as current objects, so OBJ_REGION and any other type answer null.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  HDC__* dc = ToDc(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_BITMAP: return dc->bitmap;
    default: return nullptr;
  }
}

// The pushed copy gets its own holds, so the current state can change without affecting it. The
// result is the new depth, 1 after the first save.
int SaveDC(HDC hdc) {
  HDC__* dc = ToDc(hdc);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  RetainState(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int savedDC) {
  HDC__* dc = ToDc(hdc);
  if (!dc) return FALSE;
  const int count = static_cast<int>(dc->saved.size());
  // A negative value counts from the newest save. With 3 saves, -1 gives level 3 and -3 gives
  // level 1, while -4 gives level 0 and is refused.
  const int level = savedDC < 0 ? count + 1 + savedDC : savedDC;
  if (level < 1 || level > count) return FALSE;
  // Deeper saves are discarded and their holds released.
  while (static_cast<int>(dc->saved.size()) > level) {
    ReleaseState(dc->saved.back());
    dc->saved.pop_back();
  }
  ReleaseState(dc->state);
  dc->state = dc->saved.back();  // the saved hold passes to the current state
  dc->saved.pop_back();
  ApplyStateToPainter(dc);
  return TRUE;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  HDC__* dc = ToDc(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->state.textColor;
  // The high byte is dropped so that the stored value is plain RGB.
  dc->state.textColor = color & 0x00FFFFFF;
  return old;
}

COLORREF GetTextColor(HDC hdc) {
  HDC__* dc = ToDc(hdc);
  return dc ? dc->state.textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  HDC__* dc = ToDc(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->state.bkColor;
  dc->state.bkColor = color & 0x00FFFFFF;
  // The painter's background shows only in opaque mode (the gaps of styled pens): FillSolidRect sets
  // the colour for every rectangle it fills, which needs no painter state.
  if (dc->painter && dc->state.bkMode == OPAQUE && old != dc->state.bkColor) ApplyBackground(dc);
  return old;
}

COLORREF GetBkColor(HDC hdc) {
  HDC__* dc = ToDc(hdc);
  return dc ? dc->state.bkColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
  HDC__* dc = ToDc(hdc);
  // An unknown mode returns 0 and leaves the state as it was.
  if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  int old = dc->state.bkMode;
  dc->state.bkMode = mode;
  if (dc->painter) ApplyBackground(dc);
  return old;
}

int GetBkMode(HDC hdc) {
  HDC__* dc = ToDc(hdc);
  return dc ? dc->state.bkMode : 0;
}

// Any value is stored as given.
UINT SetTextAlign(HDC hdc, UINT align) {
  HDC__* dc = ToDc(hdc);
  if (!dc) return GDI_ERROR;
  UINT old = dc->state.textAlign;
  dc->state.textAlign = align;
  return old;
}

UINT GetTextAlign(HDC hdc) {
  HDC__* dc = ToDc(hdc);
  return dc ? dc->state.textAlign : GDI_ERROR;
}

int SetStretchBltMode(HDC hdc, int mode) {
  HDC__* dc = ToDc(hdc);
  // Only modes BLACKONWHITE through HALFTONE are accepted; the copy code smooths only when
  // HALFTONE is set.
  if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  int old = dc->state.stretchMode;
  dc->state.stretchMode = mode;
  return old;
}

int GetStretchBltMode(HDC hdc) {
  HDC__* dc = ToDc(hdc);
  return dc ? dc->state.stretchMode : 0;
}

// previous gets the origin before the change. The clip, kept in device units, does not move with
// the origin.
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
  HDC__* dc = ToDc(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = POINT{dc->state.viewportOrg.x(), dc->state.viewportOrg.y()};
  dc->state.viewportOrg = QPoint(x, y);
  if (dc->painter) ApplyTransform(dc);
  return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous) {
  HDC__* dc = ToDc(hdc);
  if (!dc) return FALSE;
  return SetViewportOrgEx(hdc, dc->state.viewportOrg.x() + dx, dc->state.viewportOrg.y() + dy, previous);
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) {
  HDC__* dc = ToDc(hdc);
  if (!dc || !origin) return FALSE;
  *origin = POINT{dc->state.viewportOrg.x(), dc->state.viewportOrg.y()};
  return TRUE;
}

// Clipping.

namespace {

// Normalises the corners, drops the right and bottom edges and shifts by the viewport origin. With
// (0, 0, 10, 5) and origin (3, 2), this covers device x 3..12 and y 2..6.
QRect DeviceRect(HDC__* dc, int left, int top, int right, int bottom) {
  QRect r(QPoint(std::min(left, right), std::min(top, bottom)), QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
  return r.translated(dc->state.viewportOrg);
}

// A DC with neither image nor device is treated as one pixel.
QRegion DeviceExtent(HDC__* dc) {
  if (dc->image) return QRegion(dc->image->rect());
  if (dc->device) return QRegion(0, 0, dc->device->width(), dc->device->height());
  return QRegion(0, 0, 1, 1);
}

// With no clip of its own, the DC's whole extent counts as the clip, narrowed by any base clip.
int ClipType(HDC__* dc) {
  QRegion effective = dc->state.hasClip ? dc->state.clip : DeviceExtent(dc);
  if (dc->hasBaseClip) effective = effective.intersected(dc->baseClip);
  if (effective.isEmpty()) return NULLREGION;
  return effective.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int UpdateClip(HDC__* dc) {
  if (dc->painter) ApplyClip(dc);
  return ClipType(dc);
}

}  // namespace

int SelectClipRgn(HDC hdc, HRGN region) {
  HDC__* dc = ToDc(hdc);
  if (!dc) return ERROR;
  if (!region) {
    dc->state.hasClip = false;
    dc->state.clip = QRegion();
    return UpdateClip(dc);
  }
  // An invalid handle gives ERROR, and the clip stays as it was.
  if (!ToRegion(region)) return ERROR;
  dc->state.hasClip = true;
  // RegionOf returns a QRegion by value, so later changes to the HRGN do not reach this clip. The
  // region is taken in device units.
  dc->state.clip = RegionOf(region);
  return UpdateClip(dc);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  HDC__* dc = ToDc(hdc);
  if (!dc) return ERROR;
  const QRegion rect(DeviceRect(dc, left, top, right, bottom));
  // The first rectangle is clipped against the device extent; later ones narrow the existing clip.
  dc->state.clip = dc->state.hasClip ? dc->state.clip.intersected(rect) : rect.intersected(DeviceExtent(dc));
  dc->state.hasClip = true;
  return UpdateClip(dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  HDC__* dc = ToDc(hdc);
  if (!dc) return ERROR;
  // Without a clip, the excluded rectangle is cut from the whole device extent.
  const QRegion base = dc->state.hasClip ? dc->state.clip : DeviceExtent(dc);
  dc->state.clip = base.subtracted(QRegion(DeviceRect(dc, left, top, right, bottom)));
  dc->state.hasClip = true;
  return UpdateClip(dc);
}

int GetClipBox(HDC hdc, LPRECT rect) {
  HDC__* dc = ToDc(hdc);
  if (!dc || !rect) return ERROR;
  QRegion effective = dc->state.hasClip ? dc->state.clip : DeviceExtent(dc);
  if (dc->hasBaseClip) effective = effective.intersected(dc->baseClip);
  // The box is moved back into logical units, and right and bottom are made exclusive. Device box
  // (13, 12)-(22, 21) with origin (3, 2) gives RECT {10, 10, 20, 20}.
  const QRect box = effective.boundingRect().translated(-dc->state.viewportOrg);
  *rect = box.isEmpty() ? RECT{0, 0, 0, 0} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
  return ClipType(dc);
}
