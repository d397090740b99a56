// Any bytes as a skin page: the builder makes its control tree (tags, fonts, defaults, styles, the
// typed attribute setters with their value parsers), the tree is laid out and painted into a memory
// bitmap, which reads every image description the page names. Nothing may crash or hang.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/dui/UIDlgBuilder.h"
#include "platform/dui/UIManager.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/UiThread.h"

// fontconfig keeps its caches for the life of the process and never frees them: no leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  InitUi();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;  // longer pages only repeat what shorter ones reach
  const std::string xml(reinterpret_cast<const char*>(data), size);
  CPaintManagerUI manager;
  manager.Init(nullptr);
  CDialogBuilder builder;
  CControlUI* root = builder.Create(xml.c_str(), nullptr, nullptr, &manager);
  if (!root || !manager.AttachDialog(root)) return 0;
  const RECT area{0, 0, 320, 200};
  manager.SetLayoutRect(area);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, area.right, area.bottom);
  HGDIOBJ old = SelectObject(dc, bitmap);
  manager.Paint(dc, area);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return 0;
}
