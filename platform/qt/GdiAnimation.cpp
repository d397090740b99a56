// Animated images through Qt's image reader, one frame after another. Each frame is handed to the
// GDI+ layer as a PNG, so that it is drawn like every other skin image.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "platform/gdi/GdiAnimation.h"

bool DecodeAnimationFrames(const void* data, size_t size, std::vector<AnimationFrame>* frames, size_t maxFrames) {
  if (!frames) return false;
  frames->clear();
  if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) return false;
  QByteArray bytes = QByteArray::fromRawData(static_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  size_t pixels = 0;
  while (frames->size() < maxFrames) {
    // The canvas size is known before a frame is decoded: one that would pass the cap is not read.
    const QSize canvas = reader.size();
    if (canvas.isValid() && static_cast<size_t>(canvas.width()) * static_cast<size_t>(canvas.height()) >
                                kMaxAnimationPixels - pixels)
      break;
    QImage frame = reader.read();
    if (frame.isNull()) break;
    const size_t framePixels = static_cast<size_t>(frame.width()) * static_cast<size_t>(frame.height());
    if (framePixels > kMaxAnimationPixels - pixels) break;
    pixels += framePixels;
    int delay = reader.nextImageDelay();
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!frame.save(&out, "PNG")) break;
    AnimationFrame decoded;
    decoded.image.reset(Gdiplus::Image::FromMemory(png.constData(), static_cast<size_t>(png.size())));
    if (!decoded.image || decoded.image->GetLastStatus() != Gdiplus::Ok) break;
    decoded.delayMs = delay > 0 ? static_cast<UINT>(delay) : 0;
    frames->push_back(std::move(decoded));
    if (!reader.supportsAnimation()) break;
  }
  return !frames->empty();
}
