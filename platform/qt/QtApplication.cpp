#include "platform/qt/QtApplication.h"

#include <QApplication>

#include <cstdlib>

QApplication* KrvEnsureQtApplication() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return existing;
  if (QCoreApplication::instance()) return nullptr;  // a non-widget application made elsewhere
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!platform || !*platform) && (!display || !*display) && (!wayland || !*wayland)) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
  // Qt keeps references to argc and argv for the application's whole life.
  static int argc = 1;
  static char name[] = "KRVTerminal";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* created = new QApplication(argc, argv);
    // The program ends through its own quit message, never because its last window closed (the
    // login dialog closes before the main window opens).
    QApplication::setQuitOnLastWindowClosed(false);
    return created;
  }();
  return app;
}
