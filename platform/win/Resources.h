#pragma once
// Resources linked into the executable, found by type and id. The CMake helper krv_resources(target
// TYPE id file ...) embeds the files and registers them before main; types are names ("PNG", "ZIPRES",
// "DIALOG", "MENU", "BITMAP", "ICON"), compared without regard to case.
#include <cstddef>

#include "platform/win/WinUser.h"

void KrvRegisterResource(const char* type, UINT id, const void* data, size_t size);
bool KrvFindResource(const char* type, UINT id, const void** data, size_t* size);

// The Windows shapes of the same lookup. A numeric type (MAKEINTRESOURCE(RT_BITMAP) ...) names its
// usual type; the name must be an integer resource (MAKEINTRESOURCE(id)).
struct HRSRC__;
typedef HRSRC__* HRSRC;
typedef void* HGLOBAL;
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
#define FindResource FindResourceA

// A bitmap from the "BITMAP" resource of that id (BMP or PNG bytes), for SelectObject and BitBlt;
// NULL when there is none or it does not decode. The caller deletes it with DeleteObject.
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
#define LoadBitmap LoadBitmapA
