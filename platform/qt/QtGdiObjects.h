#pragma once
// The backend objects behind the GDI handles. Private to platform/qt: the rest of the program sees
// only the opaque handles of platform/gdi/GdiTypes.h.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace krv::gdi {

constexpr uint32_t kObjectMagic = 0x4B47444Fu;  // "KGDO"
constexpr uint32_t kDcMagic = 0x4B474443u;      // "KGDC"

}  // namespace krv::gdi

// Common head of every GDI object. An object selected into a DC is not freed by DeleteObject; the
// deletion waits until the last DC lets it go, so no DC ever draws with a freed object.
struct KrvGdiObject {
  explicit KrvGdiObject(DWORD type) : type(type) {}
  virtual ~KrvGdiObject() { magic = 0; }
  uint32_t magic = krv::gdi::kObjectMagic;
  DWORD type;
  bool stock = false;
  int selectCount = 0;
  bool deletePending = false;
};

struct HPEN__ : KrvGdiObject {
  HPEN__() : KrvGdiObject(OBJ_PEN) {}
  LOGPEN log{};
  QPen pen;
};

struct HBRUSH__ : KrvGdiObject {
  HBRUSH__() : KrvGdiObject(OBJ_BRUSH) {}
  LOGBRUSH log{};
  QBrush brush;
};


// A text as drawn in one font: its Qt string and its width in pixels.
struct KrvFontText {
  QString text;
  int width = 0;
};

struct KrvTextKeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct HFONT__ : KrvGdiObject {
  HFONT__() : KrvGdiObject(OBJ_FONT) {}
  LOGFONTA log{};
  // Built on first use: Qt fonts need the application object, which may not exist yet when the
  // program creates its fonts (the theme is built before main).
  std::optional<QFont> font;
  std::optional<TEXTMETRICA> metrics;
  // The texts drawn or measured in this font (GBK bytes -> string and width): a chart repaints the
  // same labels, titles and names every frame, and converting and measuring them again each time
  // costs as much as drawing them.
  std::unordered_map<std::string, KrvFontText, KrvTextKeyHash, std::equal_to<>> texts;
};

struct HBITMAP__ : KrvGdiObject {
  HBITMAP__() : KrvGdiObject(OBJ_BITMAP) {}
  QImage image;
  HDC selectedInto = nullptr;  // a bitmap is selected into at most one DC
};

struct HRGN__ : KrvGdiObject {
  HRGN__() : KrvGdiObject(OBJ_REGION) {}
  QRegion region;
};

// The DC's attributes; SaveDC pushes a copy.
struct KrvDcState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  COLORREF textColor = 0x000000;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int stretchMode = BLACKONWHITE;
  int polyFillMode = 1;  // ALTERNATE
  QPoint position;
  QPoint viewportOrg;
  bool hasClip = false;
  QRegion clip;  // device coordinates
};

struct HDC__ {
  uint32_t magic = krv::gdi::kDcMagic;
  bool memory = false;         // CreateCompatibleDC: draws into the selected bitmap
  QPainter* painter = nullptr; // null for a memory DC without a bitmap
  bool ownsPainter = false;
  QPaintDevice* device = nullptr;
  HBITMAP bitmap = nullptr;    // memory DC: the selected bitmap (the default 1x1 one at first)
  QImage* image = nullptr;     // the pixels behind the DC when there are any (memory DC, image device)
  QTransform baseTransform;    // the painter's transform when the DC was made
  bool hasBaseClip = false;    // a window DC keeps the clip the window layer gave it
  QRegion baseClip;
  KrvDcState state;
  std::vector<KrvDcState> saved;
  HFONT appliedFont = nullptr; // the font last given to the painter
  ~HDC__() { magic = 0; }
};

namespace krv::gdi {

HDC__* ToDc(HDC hdc);  // null unless a live DC
KrvGdiObject* ToObject(HGDIOBJ handle);  // null unless a live object
HPEN__* ToPen(HGDIOBJ handle);
HBRUSH__* ToBrush(HGDIOBJ handle);
HFONT__* ToFont(HGDIOBJ handle);
HBITMAP__* ToBitmap(HGDIOBJ handle);
HRGN__* ToRegion(HGDIOBJ handle);

// Bookkeeping of selection: the DC takes or releases its hold on an object.
void Retain(KrvGdiObject* object);
void Release(KrvGdiObject* object);

HBITMAP DefaultBitmap();

inline QColor ToQColor(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
inline COLORREF ToColorRef(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

QString GbkToQString(const char* text, int count);
std::string QStringToGbk(const QString& text);

// Applies the DC's pen, brush and clip to a newly begun painter.
void ApplyStateToPainter(HDC__* dc);
// The Qt font of a font handle (the DC's selected one when null), built on first use.
const QFont& QtFont(HFONT font);
void EnsureFontOnPainter(HDC__* dc);
HFONT SelectedFont(HDC__* dc);

// The region of a region handle in device coordinates.
QRegion RegionOf(HRGN region);

}  // namespace krv::gdi
