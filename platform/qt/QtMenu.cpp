// Pop-up menus on QMenu. QMenu::exec runs its own nested loop, as TrackPopupMenu does.
#include <QAction>
#include <QMenu>

#include "platform/qt/QtWindowTable.h"
#include "platform/win/Encoding.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMenu.h"

namespace {

// GetMenuItems may report fewer items than were counted, so the loop uses its return value.
// Submenus are filled recursively, and a null item text becomes an empty label.
void Fill(QMenu* target, HMENU menu) {
  int count = GetMenuItemCount(menu);
  if (count <= 0) return;
  std::vector<MenuItemInfo> items(static_cast<size_t>(count));
  count = GetMenuItems(menu, items.data(), count);
  for (int i = 0; i < count; ++i) {
    const MenuItemInfo& item = items[i];
    QString text = QString::fromUtf8(GbkToUtf8(item.text ? item.text : "").c_str());
    if (item.flags & MF_SEPARATOR) {
      target->addSeparator();
    } else if (item.subMenu) {
      QMenu* sub = target->addMenu(text);
      sub->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
      Fill(sub, item.subMenu);
    } else {
      QAction* action = target->addAction(text);
      // The command id rides in the action's data, so the action that exec returns gives the id
      // back.
      action->setData(QVariant::fromValue<qulonglong>(item.id));
      action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
      if (item.flags & MF_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
      }
    }
  }
}

// Moves the top-left corner from the anchor by the menu's size hint: TPM_RIGHTALIGN at x = 500
// with width 200 puts the menu at x = 300.
QPoint Place(const QMenu& menu, UINT flags, int x, int y) {
  QSize size = menu.sizeHint();
  if (flags & TPM_RIGHTALIGN) x -= size.width();
  else if (flags & TPM_CENTERALIGN) x -= size.width() / 2;
  if (flags & TPM_BOTTOMALIGN) y -= size.height();
  else if (flags & TPM_VCENTERALIGN) y -= size.height() / 2;
  return QPoint(x, y);
}

}  // namespace

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!IsMenu(menu) || !IsWindow(owner)) return FALSE;
  BOOL result = FALSE;
  RunOnUiThread([&] {
    // Sent before the menu is filled, so that changes the owner makes to the items appear in the
    // pop-up.
    SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    QMenu popup(WidgetOf(owner));
    Fill(&popup, menu);
    QAction* chosen = popup.exec(Place(popup, flags, x, y));
    UINT id = chosen ? static_cast<UINT>(chosen->data().toULongLong()) : 0;
    if (flags & TPM_RETURNCMD) {
      // With TPM_RETURNCMD the result is the chosen id, or 0 when the menu was dismissed.
      result = static_cast<BOOL>(id);
      return;
    }
    if (id && !(flags & TPM_NONOTIFY)) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    // Without TPM_RETURNCMD, TRUE is returned even when nothing was chosen.
    result = TRUE;
  });
  return result;
}
