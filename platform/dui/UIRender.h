#pragma once
// Skin images: the description a skin gives an image attribute, and drawing a decoded image by it.
// A description is a bare file name ("login/bg.png") or quoted attributes:
//   file='MainFrm\title\close1.png'  the image inside the skin
//   source='l,t,r,b'                 the part of the image to draw (default: all of it)
//   dest='l,t,r,b'                   where to draw, relative to the control (default: the control)
//   corner='l,t,r,b'                 nine-part grid: these margins keep their size, the rest stretches
//   mask='#FFRRGGBB'                 pixels of this colour are left out
//   fade='0..255'                    opacity
#include <string>

#include "platform/dui/UIDefs.h"
#include "platform/gdi/GdiTypes.h"

namespace Gdiplus {
class Bitmap;
}

struct TImageDescription {
  std::string file;
  RECT source = {0, 0, 0, 0};
  bool hasSource = false;
  RECT dest = {0, 0, 0, 0};
  bool hasDest = false;
  RECT corner = {0, 0, 0, 0};
  DWORD mask = 0;  // 0xAARRGGBB
  bool hasMask = false;
  BYTE fade = 255;
};

namespace dui {

// false (with a message) for a description without a file, an unknown attribute or a value that
// cannot be read.
bool ParseImageDescription(const std::string& text, TImageDescription* image, std::string* error);

// Draws the described part of bitmap into rc (the control's rectangle) as the description says.
// The mask and fade must already be applied to bitmap. false when nothing could be drawn.
bool DrawSkinImage(HDC hDC, Gdiplus::Bitmap* bitmap, const TImageDescription& image, const RECT& rc);

}  // namespace dui
