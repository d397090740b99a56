#pragma once
// Dialog templates as data: style, place and size in dialog units, caption and font. The program's
// templates are linked in as "DIALOG" resources written in the resource-script form
//   130 DIALOGEX 0, 0, 320, 200
//   STYLE DS_SETFONT | WS_CHILD
//   CAPTION "区间统计"
//   FONT 8, "MS Shell Dlg"
// (UTF-8 text; the caption becomes GBK), or registered from code.
#include "platform/mfc/AfxString.h"
#include "platform/win/WinUser.h"

struct DialogTemplate {
  UINT id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  CString caption;                    // GBK
  CString fontFace;                   // GBK
  int fontPoints = 8;
};

void RegisterDialogTemplate(const DialogTemplate& dlg);
// A registered template, else the "DIALOG" resource of that id parsed. false when there is neither or
// the resource does not parse.
bool FindDialogTemplate(UINT id, DialogTemplate* out);
// Parses one template in resource-script form; false on anything it does not understand.
bool ParseDialogTemplate(const char* text, size_t length, DialogTemplate* out);
// The template's rectangle in pixels. Dialog units are a quarter of the dialog font's average character
// width and an eighth of its height; for "MS Shell Dlg" 8 pt at 96 dpi those are 6 and 13 pixels.
RECT DialogUnitsToPixels(const DialogTemplate& dlg);
