#pragma once
// The drawing calls of one frame, taken from whatever painted it, and a plain QPainter replay of
// them: the baseline of the chart's repaint. The replay draws every line, rectangle, polyline and
// text of the frame in its order and with its pens, brushes and fonts, but with nothing of the GDI
// layer or the chart between the calls: no handles, no per-frame pens, no text measuring (texts go
// to QPainter::drawText at the point the frame drew them), the painter's state set only where it
// changes, runs of lines with one pen in one drawLines call and filled rectangles through fillRect.
#include <QFont>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace krvbench {

class FrameRecording {
 public:
  // Records what paint draws on a width x height device.
  static FrameRecording Record(int width, int height, const std::function<void(QPainter&)>& paint);

  // Draws the recorded frame with painter (which must start in its default state).
  void Replay(QPainter& painter) const;

  // What the recording could not take (paths, pixmaps, images, transforms, clips): the replay would
  // leave it out. Zero for a fair baseline.
  int Unsupported() const { return m_unsupported; }
  // How many calls of each kind the replay makes.
  int LineCount() const { return m_lines; }
  int RectCount() const { return m_rects; }
  int PolylineCount() const { return m_polylines; }
  int TextCount() const { return m_texts; }

  enum class Kind { kLines, kFills, kRects, kPolyline, kPolygon, kText };
  struct Op {
    Kind kind;
    // The painter's state this call needs, set before it only where it differs from the one before.
    bool setPen = false, setBrush = false, setFont = false;
    QPen pen;
    QBrush brush;
    QFont font;
    Qt::FillRule fill = Qt::OddEvenFill;
    std::vector<QLine> lines;
    std::vector<QRect> rects;
    QColor colour;  // of filled rectangles
    QPolygon points;
    QPointF at;     // a text's baseline start
    qreal width = 0;
    QString text;
  };

 private:
  friend class RecordingEngine;
  std::vector<Op> m_ops;
  int m_unsupported = 0;
  int m_lines = 0, m_rects = 0, m_polylines = 0, m_texts = 0;
};

}  // namespace krvbench
