/*
 * Builds a skin page from XML into a paint manager that has no window, records the notifications
 * it sends, and drives it with mouse messages handed straight to the manager's handler. The
 * constructor runs Init, then builds and attaches the tree, then adds the recorder and lays the
 * page out over the given size. Click by name finds the control's centre through Pos.
 */
#include "tests/dui/DuiTestSupport.h"

#include <algorithm>

#include "platform/win/WinMessages.h"

std::vector<std::string> NotifyRecorder::Summary(const std::vector<std::string>& ignore) const {
  std::vector<std::string> out;
  for (const NotifyRecord& r : log) {
    // A type listed in ignore is dropped; with the header's default list, focus, init and size
    // notifications are left out.
    if (std::find(ignore.begin(), ignore.end(), r.type) != ignore.end()) continue;
    out.push_back(r.type + ":" + r.sender);
  }
  return out;
}

SkinPage::SkinPage(const std::string& xml, int width, int height, IDialogBuilderCallback* callback) {
  manager.Init(nullptr);
  CControlUI* root = builder.Create(xml.c_str(), nullptr, callback, &manager);
  built = manager.AttachDialog(root);
  manager.AddNotifier(&recorder);
  manager.SetLayoutRect(RECT{0, 0, width, height});
}

RECT SkinPage::Pos(const char* name) const {
  CControlUI* control = Find(name);
  // An unknown name gives all -1 rather than following a null pointer, so Click on it lands at
  // (-1, -1).
  return control ? control->GetPos() : RECT{-1, -1, -1, -1};
}

void SkinPage::Click(POINT pt) {
  LRESULT result = 0;
  // Move, down, then up, as a real click arrives, all at the same point.
  manager.MessageHandler(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y), result);
  manager.MessageHandler(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y), result);
  manager.MessageHandler(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y), result);
}

void SkinPage::Click(const char* name) {
  RECT rc = Pos(name);
  // Integer halving: a control at 172,38,232,66 is clicked at (202, 52).
  Click(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}

std::string RectText(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}
