/*
 * Every drawing overload that takes whole numbers, Point or Rect converts them to REAL and
 * forwards to the fractional form, so each shape has a single body behind it. Brushes carry only
 * two colours and two points, and the backend reads these through BrushAccess. Images keep their
 * decoded pixels in an opaque ImageData that Graphics can reach as a friend. A Graphics wraps a DC
 * or an image together with the backend's State and records the result of its calls for
 * GetLastStatus.
 */
#pragma once
// The GDI+ subset the program draws with: a Graphics over a DC, solid and linear-gradient brushes,
// pens, lines, cardinal curves, rectangles, polygons, ellipses, pies and images decoded from PNG
// bytes. Coordinates follow GDI+: pixel centres lie on whole numbers, angles are in degrees
// clockwise from the positive x axis, colours are 0xAARRGGBB.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace Gdiplus {

typedef float REAL;
typedef DWORD ARGB;

// The values match GDI+'s own Status numbering, so a result compares against Ok (0) the same way
// it does there.
enum Status {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
};

// SmoothingModeAntiAlias8x4 is an alias with the same value as SmoothingModeAntiAlias (4), so the
// two compare equal and a switch cannot have a case for each.
enum SmoothingMode {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
  SmoothingModeAntiAlias8x4 = SmoothingModeAntiAlias,
  SmoothingModeAntiAlias8x8 = 5,
};

// These differ from GDI's ALTERNATE (1) and WINDING (2) in Gdi.h, so a mode passed between the two
// layers must be converted by name, not by value.
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };

enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5, UnitMillimeter = 6 };

enum DashStyle { DashStyleSolid = 0, DashStyleDash = 1, DashStyleDot = 2, DashStyleDashDot = 3, DashStyleDashDotDot = 4 };

enum LinearGradientMode {
  LinearGradientModeHorizontal = 0,
  LinearGradientModeVertical = 1,
  LinearGradientModeForwardDiagonal = 2,
  LinearGradientModeBackwardDiagonal = 3,
};

// Only these two formats are named here; the Bitmap(width, height) constructor defaults to the
// ARGB one.
enum PixelFormatValue : int { PixelFormat32bppRGB = 0x00022009, PixelFormat32bppARGB = 0x0026200A };
typedef int PixelFormat;

class Color {
 public:
  // Each channel is a byte at its shift: MakeARGB(0x80, 0x12, 0x34, 0x56) gives 0x80123456.
  enum : ARGB { AlphaShift = 24, RedShift = 16, GreenShift = 8, BlueShift = 0 };
  // Transparent keeps white colour bits with alpha 0. Green is 0xFF008000, so GetG() returns 0x80,
  // not 0xFF.
  enum : ARGB { Black = 0xFF000000, White = 0xFFFFFFFF, Red = 0xFFFF0000, Green = 0xFF008000, Blue = 0xFF0000FF, Transparent = 0x00FFFFFF };

  Color() : m_argb(Black) {}
  Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
  // This constructor is not explicit, so a bare 0xAARRGGBB number converts to a Color wherever one
  // is expected, for example Pen(0xFF0000FF).
  Color(ARGB argb) : m_argb(argb) {}

  // Each getter shifts its channel down and truncates to a byte: for 0x80123456, GetA is 0x80,
  // GetR 0x12, GetG 0x34 and GetB 0x56.
  BYTE GetA() const { return static_cast<BYTE>(m_argb >> AlphaShift); }
  BYTE GetR() const { return static_cast<BYTE>(m_argb >> RedShift); }
  BYTE GetG() const { return static_cast<BYTE>(m_argb >> GreenShift); }
  BYTE GetB() const { return static_cast<BYTE>(m_argb >> BlueShift); }
  BYTE GetAlpha() const { return GetA(); }
  BYTE GetRed() const { return GetR(); }
  BYTE GetGreen() const { return GetG(); }
  BYTE GetBlue() const { return GetB(); }
  ARGB GetValue() const { return m_argb; }
  void SetValue(ARGB argb) { m_argb = argb; }
  // From and to the GDI form 0x00BBGGRR; the alpha of a COLORREF is always opaque.
  void SetFromCOLORREF(COLORREF rgb) { m_argb = MakeARGB(255, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)); }
  // Alpha is dropped and the byte order flips: 0x80123456 becomes RGB(0x12, 0x34, 0x56), which is
  // 0x00563412.
  COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }

  // Each byte is widened to the unsigned ARGB before shifting. Without that cast the byte promotes
  // to int, and an alpha of 0xFF shifted by 24 would overflow a signed int.
  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    return (static_cast<ARGB>(a) << AlphaShift) | (static_cast<ARGB>(r) << RedShift) |
           (static_cast<ARGB>(g) << GreenShift) | (static_cast<ARGB>(b) << BlueShift);
  }

 private:
  ARGB m_argb;
};

struct Point {
  Point() : X(0), Y(0) {}
  Point(INT x, INT y) : X(x), Y(y) {}
  INT X;
  INT Y;
};

struct PointF {
  PointF() : X(0), Y(0) {}
  PointF(REAL x, REAL y) : X(x), Y(y) {}
  // This conversion is implicit; the Point overload of LinearGradientBrush and the Point forms of
  // DrawLine rely on it.
  PointF(const Point& p) : X(static_cast<REAL>(p.X)), Y(static_cast<REAL>(p.Y)) {}
  REAL X;
  REAL Y;
};

struct Rect {
  Rect() : X(0), Y(0), Width(0), Height(0) {}
  Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
  INT X, Y, Width, Height;
};

struct RectF {
  RectF() : X(0), Y(0), Width(0), Height(0) {}
  RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
  // Also implicit, which lets every Rect overload in Graphics hand its rectangle on to the RectF
  // form.
  RectF(const Rect& r) : X(static_cast<REAL>(r.X)), Y(static_cast<REAL>(r.Y)), Width(static_cast<REAL>(r.Width)), Height(static_cast<REAL>(r.Height)) {}
  REAL X, Y, Width, Height;
};

// Start-up and shut-down: nothing to set up here; kept so that the program's calls stay as they are.
struct GdiplusStartupInput {
  UINT GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
  void* NotificationHook = nullptr;
  void* NotificationUnhook = nullptr;
};
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

class Pen {
 public:
  // Width defaults to 1. The setters always return Ok; only GetColor can fail, and only when given
  // a null pointer.
  explicit Pen(const Color& color, REAL width = 1.0f) : m_color(color), m_width(width) {}
  Status SetColor(const Color& color) { m_color = color; return Ok; }
  Status GetColor(Color* color) const { if (!color) return InvalidParameter; *color = m_color; return Ok; }
  Status SetWidth(REAL width) { m_width = width; return Ok; }
  REAL GetWidth() const { return m_width; }
  Status SetDashStyle(DashStyle style) { m_dash = style; return Ok; }
  DashStyle GetDashStyle() const { return m_dash; }
  // Always Ok: the constructor stores its values and cannot fail.
  Status GetLastStatus() const { return Ok; }

 private:
  Color m_color;
  REAL m_width;
  DashStyle m_dash = DashStyleSolid;
};

// A brush is a solid colour or a two-colour linear gradient between two points (padded beyond them).
class Brush {
 public:
  // The virtual destructor allows deleting a SolidBrush or LinearGradientBrush through a Brush
  // pointer. The constructor is protected, so only these two subclasses can create one.
  virtual ~Brush() = default;
  Status GetLastStatus() const { return Ok; }

 protected:
  enum class Kind { Solid, Linear };
  Brush(Kind kind, const Color& c1, const Color& c2, const PointF& p1, const PointF& p2)
      : m_kind(kind), m_color1(c1), m_color2(c2), m_p1(p1), m_p2(p2) {}
  // A solid brush holds its colour in both m_color1 and m_color2 and leaves the points at (0, 0).
  // A linear brush holds its start and end colours and points here.
  Kind m_kind;
  Color m_color1;
  Color m_color2;
  PointF m_p1;
  PointF m_p2;

 private:
  friend struct BrushAccess;  // the backend reads the fields to build its brush
};

class SolidBrush : public Brush {
 public:
  explicit SolidBrush(const Color& color) : Brush(Kind::Solid, color, color, PointF(), PointF()) {}
  Status GetColor(Color* color) const { if (!color) return InvalidParameter; *color = m_color1; return Ok; }
  // Both fields are set together so that the two colours of a solid brush stay equal.
  Status SetColor(const Color& color) { m_color1 = m_color2 = color; return Ok; }
};

class LinearGradientBrush : public Brush {
 public:
  LinearGradientBrush(const PointF& p1, const PointF& p2, const Color& c1, const Color& c2)
      : Brush(Kind::Linear, c1, c2, p1, p2) {}
  LinearGradientBrush(const Point& p1, const Point& p2, const Color& c1, const Color& c2)
      : Brush(Kind::Linear, c1, c2, PointF(p1), PointF(p2)) {}
  // The mode picks the endpoints from the rectangle. For X=10, Y=20, Width=100, Height=50:
  // Horizontal runs (10,20) to (110,20), Vertical (10,20) to (10,70), ForwardDiagonal (10,20) to
  // (110,70), BackwardDiagonal (110,20) to (10,70).
  LinearGradientBrush(const RectF& rect, const Color& c1, const Color& c2, LinearGradientMode mode)
      : Brush(Kind::Linear, c1, c2, ModeStart(rect, mode), ModeEnd(rect, mode)) {}
  LinearGradientBrush(const Rect& rect, const Color& c1, const Color& c2, LinearGradientMode mode)
      : LinearGradientBrush(RectF(rect), c1, c2, mode) {}
  // Writes colors[0] and colors[1], so the caller's array needs room for at least two entries.
  Status GetLinearColors(Color* colors) const {
    if (!colors) return InvalidParameter;
    colors[0] = m_color1;
    colors[1] = m_color2;
    return Ok;
  }

 private:
  static PointF ModeStart(const RectF& r, LinearGradientMode mode) {
    return mode == LinearGradientModeBackwardDiagonal ? PointF(r.X + r.Width, r.Y) : PointF(r.X, r.Y);
  }
  static PointF ModeEnd(const RectF& r, LinearGradientMode mode) {
    switch (mode) {
      case LinearGradientModeHorizontal: return PointF(r.X + r.Width, r.Y);
      case LinearGradientModeVertical: return PointF(r.X, r.Y + r.Height);
      case LinearGradientModeForwardDiagonal: return PointF(r.X + r.Width, r.Y + r.Height);
      // Reached for BackwardDiagonal and for any value outside the enum. Combined with ModeStart,
      // it draws from the top-right corner to the bottom-left.
      default: return PointF(r.X, r.Y + r.Height);
    }
  }
};

struct ImageData;  // the decoded pixels, held by the backend

class Image {
 public:
  // Declared here and defined where ImageData is complete, because the unique_ptr cannot destroy
  // an incomplete type inline.
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  UINT GetWidth() const;
  UINT GetHeight() const;
  // Set while decoding; it is worth checking before an image is drawn, because the constructors
  // report failure only here.
  Status GetLastStatus() const { return m_status; }

  // Decodes an image file held in memory (PNG, BMP, JPEG); the status tells whether it worked.
  static Image* FromMemory(const void* data, size_t size);

 protected:
  // Protected, so an Image is created only through Bitmap or FromMemory.
  Image();
  friend class Graphics;
  std::unique_ptr<ImageData> m_data;
  Status m_status = Ok;
};

class Bitmap : public Image {
 public:
  // An image decoded from the bytes of a PNG (or BMP, JPEG) file, e.g. a PNG resource.
  Bitmap(const void* data, size_t size);
  // A blank, fully transparent bitmap to draw into with a Graphics.
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
  // Always returns a new object that the caller deletes; a decoding failure shows only in its
  // GetLastStatus, never as a null pointer.
  static Bitmap* FromMemory(const void* data, size_t size) { return new Bitmap(data, size); }
  Status GetPixel(INT x, INT y, Color* color) const;
  Status SetPixel(INT x, INT y, const Color& color);
};

class Graphics {
 public:
  // Draws on the DC's bitmap or window. The DC must outlive the Graphics.
  explicit Graphics(HDC hdc);
  // Draws into the image.
  explicit Graphics(Image* image);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;
  // Both factories return heap objects that the caller deletes, and a failure is visible only
  // through GetLastStatus.
  static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
  static Graphics* FromImage(Image* image) { return new Graphics(image); }

  Status GetLastStatus() const { return m_status; }
  Status SetSmoothingMode(SmoothingMode mode);
  SmoothingMode GetSmoothingMode() const { return m_smoothing; }
  Status Clear(const Color& color);

  Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
  // Whole-number coordinates become REAL before drawing, so DrawLine(pen, 0, 0, 10, 0) draws
  // exactly what the float form with the same values draws.
  Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) {
    return DrawLine(pen, static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2), static_cast<REAL>(y2));
  }
  Status DrawLine(const Pen* pen, const PointF& a, const PointF& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
  // a.X is an INT, so this calls the INT overload above, which in turn converts to REAL.
  Status DrawLine(const Pen* pen, const Point& a, const Point& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
  Status DrawLines(const Pen* pen, const PointF* points, INT count);
  Status DrawLines(const Pen* pen, const Point* points, INT count);
  // A cardinal spline through the points; tension 0 gives straight lines, 0.5 is the default.
  Status DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension = 0.5f);
  Status DrawCurve(const Pen* pen, const Point* points, INT count, REAL tension = 0.5f);
  Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
  Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height) {
    return DrawRectangle(pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
  }
  Status DrawRectangle(const Pen* pen, const RectF& r) { return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height); }
  // Two hops: Rect becomes RectF through the implicit constructor, then the RectF form unpacks it
  // into the REAL overload. The same chain is used for ellipses, fills and pies.
  Status DrawRectangle(const Pen* pen, const Rect& r) { return DrawRectangle(pen, RectF(r)); }
  Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
  Status DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height) {
    return DrawEllipse(pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
  }
  Status DrawEllipse(const Pen* pen, const RectF& r) { return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height); }
  Status DrawEllipse(const Pen* pen, const Rect& r) { return DrawEllipse(pen, RectF(r)); }
  Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
  Status DrawPolygon(const Pen* pen, const Point* points, INT count);
  Status DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
  Status DrawPie(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);

  Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
  Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
    return FillRectangle(brush, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
  }
  Status FillRectangle(const Brush* brush, const RectF& r) { return FillRectangle(brush, r.X, r.Y, r.Width, r.Height); }
  Status FillRectangle(const Brush* brush, const Rect& r) { return FillRectangle(brush, RectF(r)); }
  Status FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode mode = FillModeAlternate);
  Status FillPolygon(const Brush* brush, const Point* points, INT count, FillMode mode = FillModeAlternate);
  Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
  Status FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height) {
    return FillEllipse(brush, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
  }
  Status FillEllipse(const Brush* brush, const RectF& r) { return FillEllipse(brush, r.X, r.Y, r.Width, r.Height); }
  Status FillEllipse(const Brush* brush, const Rect& r) { return FillEllipse(brush, RectF(r)); }
  Status FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
  // Only the rectangle is whole numbers; the angles stay REAL in every FillPie form.
  Status FillPie(const Brush* brush, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
    return FillPie(brush, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height),
                   startAngle, sweepAngle);
  }
  Status FillPie(const Brush* brush, const RectF& r, REAL startAngle, REAL sweepAngle) {
    return FillPie(brush, r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
  }
  Status FillPie(const Brush* brush, const Rect& r, REAL startAngle, REAL sweepAngle) {
    return FillPie(brush, RectF(r), startAngle, sweepAngle);
  }

  // Images: at their own size, scaled into a rectangle, or a part of them scaled into a rectangle.
  Status DrawImage(Image* image, INT x, INT y);
  Status DrawImage(Image* image, REAL x, REAL y);
  Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
  // Passes on to the INT width-and-height form, which scales the whole image into dest.
  Status DrawImage(Image* image, const Rect& dest) { return DrawImage(image, dest.X, dest.Y, dest.Width, dest.Height); }
  Status DrawImage(Image* image, const RectF& dest);
  Status DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit unit,
                   const void* attributes = nullptr);
  Status DrawImage(Image* image, const RectF& dest, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight, Unit unit,
                   const void* attributes = nullptr);

 private:
  // The backend's drawing state stays opaque here; because it is held by unique_ptr, ~Graphics is
  // defined out of line.
  struct State;
  Status Begin() const;
  // The bodies shared by the overloads for whole and for fractional points.
  template <typename P> Status DrawLinesOf(const Pen* pen, const P* points, INT count);
  template <typename P> Status DrawCurveOf(const Pen* pen, const P* points, INT count, REAL tension);
  template <typename P> Status DrawPolygonOf(const Pen* pen, const P* points, INT count);
  template <typename P> Status FillPolygonOf(const Brush* brush, const P* points, INT count, FillMode mode);
  // Stores and returns the same value, so a method can record its result for GetLastStatus and
  // return it in one statement.
  Status SetStatus(Status status) { m_status = status; return status; }
  std::unique_ptr<State> m_state;
  // Read by GetSmoothingMode straight from this field, starting at SmoothingModeDefault.
  SmoothingMode m_smoothing = SmoothingModeDefault;
  Status m_status = Ok;
};

}  // namespace Gdiplus
