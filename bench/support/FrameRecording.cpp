/*
 * Records one paint of a frame and plays it back later. Record runs the caller's paint function
 * through a QPainter on a RecordingDevice, whose RecordingEngine turns each primitive into an Op
 * that holds the pen, brush and font in force. A second pass then counts the ops and marks which
 * pen, brush or font changes playback must make. Replay draws the ops onto another painter,
 * setting state only where marked. Calls the engine cannot reproduce are not recorded but counted
 * in m_unsupported: any transform or clip, coordinates that are not whole pixels, paths, pixmaps,
 * images, ellipses and points.
 */
#include "bench/support/FrameRecording.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextItem>

#include <cmath>
#include <type_traits>

namespace krvbench {

namespace {

// True only when every value is a whole number below 1e9 in magnitude. For example, (3.0, 4.0)
// passes and (3.0, 4.5) fails.
template <typename... Values>
bool Integral(Values... values) {
  return ((values == std::floor(values) && std::abs(values) < 1e9) && ...);
}

// Adjacent text pieces may merge only when pen and font match; the brush is not compared.
bool SameText(const FrameRecording::Op& a, const FrameRecording::Op& b) {
  return a.pen == b.pen && a.font == b.font;
}

}  // namespace

// Takes every call QPainter hands to its engine, with the pen, brush and font in force.
class RecordingEngine : public QPaintEngine {
 public:
  // Declares every feature, so QPainter passes the primitives straight to this engine.
  explicit RecordingEngine(FrameRecording& out) : QPaintEngine(QPaintEngine::AllFeatures), m_out(out) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  // Reads only the parts QPainter marks dirty. A transform is kept just as a flag. When the
  // clip-enable flag and a new clip region or path arrive together, the region's operation is
  // checked last and decides m_clipped.
  void updateState(const QPaintEngineState& state) override {
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyPen) m_pen = state.pen();
    if (dirty & DirtyBrush) m_brush = state.brush();
    if (dirty & DirtyFont) m_font = state.font();
    if (dirty & DirtyTransform) m_transformed = !state.transform().isIdentity();
    if (dirty & DirtyBackgroundMode) m_opaque = state.backgroundMode() == Qt::OpaqueMode;
    if (dirty & DirtyClipEnabled) m_clipped = state.isClipEnabled();
    if (dirty & (DirtyClipRegion | DirtyClipPath)) m_clipped = state.clipOperation() != Qt::NoClip;
  }

  void drawLines(const QLine* lines, int count) override {
    // An opaque background would fill the gaps of dotted lines.
    if (m_opaque && m_pen.style() != Qt::SolidLine) ++m_out.m_unsupported;
    // The dotted-line count above is taken even when the lines are then recorded.
    if (!Usable()) return;
    FrameRecording::Op op = Make(FrameRecording::Kind::kLines);
    op.lines.assign(lines, lines + count);
    Add(std::move(op));
  }
  // Float lines are recorded through the integer overload only if all of them are whole. (0.0,
  // 5.0)-(10.0, 5.0) becomes QLine(0, 5, 10, 5); one 0.5 coordinate drops the whole call and
  // counts once.
  void drawLines(const QLineF* lines, int count) override {
    std::vector<QLine> whole;
    if (ToWhole(lines, count, whole, [](const QLineF& l) { return Integral(l.x1(), l.y1(), l.x2(), l.y2()); })) {
      drawLines(whole.data(), count);
    }
  }

  void drawRects(const QRect* rects, int count) override {
    if (!Usable()) return;
    // With no pen and a solid brush, the rectangles are plain fills that carry their own colour;
    // any other combination is replayed as stroked and brushed rectangles.
    const bool fill = m_pen.style() == Qt::NoPen && m_brush.style() == Qt::SolidPattern;
    FrameRecording::Op op = Make(fill ? FrameRecording::Kind::kFills : FrameRecording::Kind::kRects);
    if (fill) op.colour = m_brush.color();
    op.rects.assign(rects, rects + count);
    Add(std::move(op));
  }
  void drawRects(const QRectF* rects, int count) override {
    std::vector<QRect> whole;
    if (ToWhole(rects, count, whole, [](const QRectF& r) { return Integral(r.x(), r.y(), r.width(), r.height()); })) {
      drawRects(whole.data(), count);
    }
  }

  void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
    if (!Usable()) return;
    FrameRecording::Op op = Make(mode == PolylineMode ? FrameRecording::Kind::kPolyline : FrameRecording::Kind::kPolygon);
    op.points = QPolygon(QList<QPoint>(points, points + count));
    // The fill rule matters only for kPolygon. Both OddEvenFill and ConvexMode map to OddEvenFill.
    op.fill = mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill;
    Add(std::move(op));
  }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    std::vector<QPoint> whole;
    if (ToWhole(points, count, whole, [](const QPointF& p) { return Integral(p.x(), p.y()); })) {
      drawPolygon(whole.data(), count, mode);
    }
  }

  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    if (!Usable()) return;
    FrameRecording::Op op = Make(FrameRecording::Kind::kText);
    op.at = at;
    op.text = item.text();
    op.width = item.width();
    // One drawText call of mixed scripts reaches the engine as several items side by side: the
    // replay draws them as the one call they were.
    if (!m_out.m_ops.empty()) {
      FrameRecording::Op& last = m_out.m_ops.back();
      // Merges only with a text op on the same baseline y whose end lies within 0.01 of this
      // start. For example, a piece at x=10 with width 24 absorbs the next piece at x=34, and the
      // width grows by that piece's width.
      if (last.kind == FrameRecording::Kind::kText && SameText(last, op) && last.at.y() == at.y() &&
          std::abs(last.at.x() + last.width - at.x()) < 0.01) {
        last.text += op.text;
        last.width += op.width;
        return;
      }
    }
    Add(std::move(op));
  }

  // These primitives are never recorded; each call counts one.
  void drawPath(const QPainterPath&) override { ++m_out.m_unsupported; }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++m_out.m_unsupported; }
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    ++m_out.m_unsupported;
  }
  void drawEllipse(const QRectF&) override { ++m_out.m_unsupported; }
  void drawPoints(const QPointF*, int) override { ++m_out.m_unsupported; }
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { ++m_out.m_unsupported; }

 private:
  // The whole-pixel form of floating-point primitives; false (and counted) when one is not whole.
  template <typename From, typename To, typename IsWhole>
  bool ToWhole(const From* items, int count, std::vector<To>& out, IsWhole isWhole) {
    // Stops at the first item that is not whole, so the whole call is dropped and counted once,
    // not once per item.
    for (int i = 0; i < count; ++i) {
      if (!isWhole(items[i])) {
        ++m_out.m_unsupported;
        return false;
      }
      if constexpr (std::is_same_v<From, QLineF>) out.push_back(items[i].toLine());
      else if constexpr (std::is_same_v<From, QRectF>) out.push_back(items[i].toRect());
      else out.push_back(items[i].toPoint());
    }
    return true;
  }

  bool Usable() {
    // Any transform or clip rejects the call, because playback would draw it unclipped and
    // untransformed.
    if (!m_transformed && !m_clipped) return true;
    ++m_out.m_unsupported;
    return false;
  }

  // Snapshots the current state into the op, so the op keeps it after later updateState calls.
  FrameRecording::Op Make(FrameRecording::Kind kind) const {
    FrameRecording::Op op{};
    op.kind = kind;
    op.pen = m_pen;
    op.brush = m_brush;
    op.font = m_font;
    return op;
  }

  // Runs of lines with one pen become one drawLines call.
  void Add(FrameRecording::Op op) {
    // Consecutive drawLines calls with an equal pen are combined. Calls of 3 and then 2 lines
    // become one op of 5 lines, and m_lines counts that op once.
    if (!m_out.m_ops.empty() && op.kind == FrameRecording::Kind::kLines) {
      FrameRecording::Op& last = m_out.m_ops.back();
      if (last.kind == FrameRecording::Kind::kLines && last.pen == op.pen) {
        last.lines.insert(last.lines.end(), op.lines.begin(), op.lines.end());
        return;
      }
    }
    m_out.m_ops.push_back(std::move(op));
  }

  FrameRecording& m_out;
  QPen m_pen;
  QBrush m_brush;
  QFont m_font;
  bool m_transformed = false;
  bool m_clipped = false;
  bool m_opaque = false;
};

namespace {

class RecordingDevice : public QPaintDevice {
 public:
  RecordingDevice(int width, int height, FrameRecording& out) : m_width(width), m_height(height), m_engine(out) {}
  QPaintEngine* paintEngine() const override { return &m_engine; }

 protected:
  // Reports a fixed 96 dpi. Millimetres follow as pixels × 25.4 / 96 in integer form, so a width
  // of 1360 gives 359.
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return m_width;
      case PdmHeight: return m_height;
      case PdmWidthMM: return m_width * 254 / 960;
      case PdmHeightMM: return m_height * 254 / 960;
      case PdmNumColors: return 0x7FFFFFFF;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  int m_width, m_height;
  // Mutable because paintEngine() is const but must return a non-const engine.
  mutable RecordingEngine m_engine;
};

}  // namespace

FrameRecording FrameRecording::Record(int width, int height, const std::function<void(QPainter&)>& paint) {
  FrameRecording out;
  {
    RecordingDevice device(width, height, out);
    QPainter painter(&device);
    paint(painter);
  }
  // The state each call needs, against what the replay's painter holds after the call before.
  // Filled rectangles take their colour with them and leave the painter's state alone.
  QPen pen;
  QBrush brush;
  QFont font;
  bool fontSet = false;
  // m_lines and m_polylines count ops, while m_rects counts rectangles. kFills skips the state
  // tracking, so the pen and brush carried forward are those of the last non-fill op.
  for (Op& op : out.m_ops) {
    switch (op.kind) {
      case Kind::kFills:
        out.m_rects += static_cast<int>(op.rects.size());
        continue;
      case Kind::kLines: ++out.m_lines; break;
      case Kind::kRects: out.m_rects += static_cast<int>(op.rects.size()); break;
      case Kind::kPolyline:
      case Kind::kPolygon: ++out.m_polylines; break;
      case Kind::kText: ++out.m_texts; break;
    }
    // The first op sets its pen only if that pen differs from a default QPen, so playback assumes
    // the painter starts with default pen and brush.
    op.setPen = op.pen != pen;
    pen = op.pen;
    // The brush is tracked only for rectangles and polygons, the kinds that fill with it.
    if (op.kind == Kind::kRects || op.kind == Kind::kPolygon) {
      op.setBrush = op.brush != brush;
      brush = op.brush;
    }
    if (op.kind == Kind::kText) {
      // The first text op always sets its font, whatever the painter held.
      op.setFont = !fontSet || op.font != font;
      font = op.font;
      fontSet = true;
    }
  }
  return out;
}

// Leaves the painter holding the last pen, brush and font set. Fills use fillRect with their own
// colour and leave the brush alone.
void FrameRecording::Replay(QPainter& p) const {
  for (const Op& op : m_ops) {
    if (op.setPen) p.setPen(op.pen);
    if (op.setBrush) p.setBrush(op.brush);
    if (op.setFont) p.setFont(op.font);
    switch (op.kind) {
      case Kind::kLines: p.drawLines(op.lines.data(), static_cast<int>(op.lines.size())); break;
      case Kind::kFills:
        for (const QRect& r : op.rects) p.fillRect(r, op.colour);
        break;
      case Kind::kRects: p.drawRects(op.rects.data(), static_cast<int>(op.rects.size())); break;
      case Kind::kPolyline: p.drawPolyline(op.points); break;
      case Kind::kPolygon: p.drawPolygon(op.points, op.fill); break;
      case Kind::kText: p.drawText(op.at, op.text); break;
    }
  }
}

}  // namespace krvbench
