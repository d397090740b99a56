// Reads a rectangle of the X display's root window, which is what a person sees on a desktop without
// a compositor (a window's own contents can differ from it), and says what is there:
//   krv_root_pixels X Y WIDTH HEIGHT [PNG]
// prints "colours=N light=L dark=D pixels=P" (counts of pixels: light grey level 200 and above, dark
// below 110, all of the rectangle) and saves the
// rectangle to PNG when a path is given. Exit status 2 when the display cannot be read.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <set>

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT [PNG]\n", argv[0]);
    return 2;
  }
  // The root window of the X display named by DISPLAY, whatever the caller's Qt platform is.
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || width <= 0 || height <= 0) return 2;
  const QImage image = screen->grabWindow(0, x, y, width, height).toImage().convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return 2;
  if (argc > 5 && !image.save(QString::fromLocal8Bit(argv[5]), "PNG")) std::fprintf(stderr, "cannot save %s\n", argv[5]);

  std::set<QRgb> colours;
  long light = 0, dark = 0;
  for (int row = 0; row < image.height(); ++row) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
    for (int column = 0; column < image.width(); ++column) {
      const QRgb pixel = line[column] & 0xFFFFFF;
      colours.insert(pixel);
      const int grey = qGray(pixel);
      if (grey >= 200) ++light;
      if (grey < 110) ++dark;
    }
  }
  const long all = static_cast<long>(image.width()) * image.height();
  std::printf("colours=%zu light=%ld dark=%ld pixels=%ld\n", colours.size(), light, dark, all);
  return 0;
}
