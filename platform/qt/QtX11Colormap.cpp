/*
 * When a widget with a native window is shown, an application-wide event filter asks the X server
 * for that window's visual and colormap. If the visual is some screen's root visual and the
 * colormap is not that screen's default, the window is switched to the default. A dynamic property
 * on the widget records that it was handled, so later shows skip the server round trip. The filter
 * is created at most once per process, and only under the xcb platform.
 */
#include "platform/qt/QtX11Colormap.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QVariant>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

constexpr const char* kDoneProperty = "krvDefaultColormap";

// The screen whose root visual is the window's, or null.
const xcb_screen_t* ScreenOfVisual(xcb_connection_t* connection, xcb_visualid_t visual) {
  for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it)) {
    if (it.data->root_visual == visual) return it.data;
  }
  return nullptr;
}

class ColormapOnShow : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      if (widget->internalWinId()) UseDefaultColormap(widget);
    }
    // False lets the Show event go on to the widget as usual.
    return false;
  }
};

}  // namespace

void UseDefaultColormap(QWidget* widget) {
  if (!widget || !widget->internalWinId() || widget->property(kDoneProperty).toBool()) return;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return;
  // Set before the query, so a widget whose attributes cannot be read is not asked again either.
  widget->setProperty(kDoneProperty, true);
  const auto window = static_cast<xcb_window_t>(widget->internalWinId());
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
  if (!attributes) return;
  const xcb_screen_t* screen = ScreenOfVisual(connection, attributes->visual);
  if (screen && attributes->colormap != screen->default_colormap) {
    const uint32_t colormap = screen->default_colormap;
    xcb_change_window_attributes(connection, window, XCB_CW_COLORMAP, &colormap);
    xcb_flush(connection);
  }
  // The xcb reply is allocated with malloc and belongs to the caller.
  std::free(attributes);
}

void InstallDefaultColormaps(QApplication* app) {
  static ColormapOnShow* filter = nullptr;
  if (filter || !app || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  filter = new ColormapOnShow(app);
  app->installEventFilter(filter);
}
