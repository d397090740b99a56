// The tray icon on QSystemTrayIcon, absent where the desktop has no status area.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <map>
#include <utility>

#include "platform/qt/QtWindowTable.h"
#include "platform/win/Encoding.h"
#include "platform/win/ShellApi.h"
#include "platform/win/UiThread.h"

namespace {

// The icon is created with new on NIM_ADD and deleted on NIM_DELETE. A callback of 0 means no
// messages are posted.
struct TrayEntry {
  QSystemTrayIcon* icon = nullptr;
  UINT callback = 0;
};
// Keyed by owner window and icon id, so one window can hold several icons.
std::map<std::pair<HWND, UINT>, TrayEntry> g_icons;

// Returns an empty QIcon when the bytes are missing or cannot be decoded.
QIcon ToQIcon(HICON icon) {
  const void* data = nullptr;
  size_t size = 0;
  if (!GetIconBytes(icon, &data, &size)) return QIcon();
  QImage image = QImage::fromData(static_cast<const uchar*>(data), static_cast<int>(size));
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// Posts each mouse message in order as the lParam of the callback message, with the icon id as
// wParam.
void Report(HWND hwnd, UINT id, UINT callback, std::initializer_list<UINT> mouse) {
  if (!callback) return;
  for (UINT m : mouse) PostMessageA(hwnd, callback, id, static_cast<LPARAM>(m));
}

// Only fields whose NIF_ flag is set change. szTip may fill its buffer with no terminator, so
// strnlen is bounded by its size.
void Apply(TrayEntry& entry, const NOTIFYICONDATAA& data) {
  if (data.uFlags & NIF_MESSAGE) entry.callback = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) entry.icon->setIcon(ToQIcon(data.hIcon));
  if (data.uFlags & NIF_TIP) {
    std::string tip(data.szTip, strnlen(data.szTip, sizeof data.szTip));
    entry.icon->setToolTip(QString::fromUtf8(GbkToUtf8(tip).c_str()));
  }
}

}  // namespace

BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data) {
  // Only NIM_ADD checks the window. Other messages fail when the pair is not in g_icons.
  if (!data || (message == NIM_ADD && !IsWindow(data->hWnd))) return FALSE;
  BOOL ok = FALSE;
  RunOnUiThread([&] {
    auto key = std::make_pair(data->hWnd, data->uID);
    auto it = g_icons.find(key);
    switch (message) {
      case NIM_ADD: {
        if (it != g_icons.end() || !QSystemTrayIcon::isSystemTrayAvailable()) return;
        TrayEntry entry;
        entry.icon = new QSystemTrayIcon;
        HWND hwnd = data->hWnd;
        UINT id = data->uID;
        // The entry is looked up on each activation, so a callback changed by NIM_MODIFY is used,
        // and an icon already removed reports nothing.
        QObject::connect(entry.icon, &QSystemTrayIcon::activated, [hwnd, id](QSystemTrayIcon::ActivationReason why) {
          auto found = g_icons.find({hwnd, id});
          if (found == g_icons.end()) return;
          UINT cb = found->second.callback;
          switch (why) {
            // A single click is reported as a move, then a left press and release.
            case QSystemTrayIcon::Trigger: Report(hwnd, id, cb, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}); break;
            case QSystemTrayIcon::DoubleClick: Report(hwnd, id, cb, {WM_MOUSEMOVE, WM_LBUTTONDBLCLK}); break;
            case QSystemTrayIcon::Context: Report(hwnd, id, cb, {WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP}); break;
            case QSystemTrayIcon::MiddleClick: Report(hwnd, id, cb, {WM_MBUTTONDOWN, WM_MBUTTONUP}); break;
            default: break;
          }
        });
        Apply(entry, *data);
        entry.icon->show();
        g_icons[key] = entry;
        ok = TRUE;
        return;
      }
      case NIM_MODIFY:
        if (it == g_icons.end()) return;
        Apply(it->second, *data);
        ok = TRUE;
        return;
      case NIM_DELETE:
        if (it == g_icons.end()) return;
        it->second.icon->hide();
        // Hidden before deletion, and erased from g_icons right after, so no entry keeps a
        // dangling pointer.
        delete it->second.icon;
        g_icons.erase(it);
        ok = TRUE;
        return;
      default: return;
    }
  });
  return ok;
}
