/*
 * Parses skin image descriptions into TImageDescription and draws a decoded GDI+ bitmap by one.
 * ParseImageDescription takes text without '=' as a file name; otherwise it walks key='value'
 * pairs with NextPair and fills the matching fields. DrawSkinImage cuts the source to the bitmap
 * and places the destination relative to the control. It then draws one stretched copy or a
 * nine-part grid. Nothing is kept between calls.
 */
#include "platform/dui/UIRender.h"

#include <cstdlib>

#include "platform/gdi/GdiPlus.h"

namespace dui {

namespace {

// Reads the next key='value' (or key="value") of text from pos; false at the end or on bad text.
bool NextPair(const std::string& text, size_t& pos, std::string& key, std::string& value, bool& bad) {
  // Cleared on each call so the caller can tell the end of the text (false, bad false) from a
  // malformed pair (false, bad true).
  bad = false;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\r' || text[pos] == '\n')) ++pos;
  if (pos >= text.size()) return false;
  size_t eq = text.find('=', pos);
  // The quote must follow '=' directly: "file ='a.png'" reads, because spaces before '=' are
  // trimmed from the key, but "file= 'a.png'" is bad.
  if (eq == std::string::npos || eq + 1 >= text.size() || (text[eq + 1] != '\'' && text[eq + 1] != '"')) {
    bad = true;
    return false;
  }
  key = text.substr(pos, eq - pos);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  char quote = text[eq + 1];
  // The value ends at the next quote of the same kind, with no escapes, so a value may hold the
  // other quote but never its own.
  size_t end = text.find(quote, eq + 2);
  if (end == std::string::npos) {
    bad = true;
    return false;
  }
  value = text.substr(eq + 2, end - eq - 2);
  // The next call starts after the closing quote and skips any whitespace there.
  pos = end + 1;
  return true;
}

}  // namespace

bool ParseImageDescription(const std::string& text, TImageDescription* image, std::string* error) {
  *image = TImageDescription();
  // A single '=' anywhere makes the whole text an attribute list, so a bare name is one without
  // '='; "  login/bg.png " becomes "login/bg.png".
  if (text.find('=') == std::string::npos) {
    // A bare file name.
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos) {
      *error = "no image file";
      return false;
    }
    image->file = text.substr(first, last - first + 1);
    return true;
  }
  size_t pos = 0;
  std::string key, value;
  bool bad = false;
  // A key given twice keeps its last value.
  while (NextPair(text, pos, key, value, bad)) {
    bool ok = true;
    if (key == "file" || key == "res") {
      image->file = value;
    } else if (key == "source") {
      // The has-flag takes the parse result, so an unreadable rectangle is never marked as
      // present.
      ok = image->hasSource = ParseRect(value, &image->source);
    } else if (key == "dest") {
      ok = image->hasDest = ParseRect(value, &image->dest);
    } else if (key == "corner") {
      ok = ParseRect(value, &image->corner);
    } else if (key == "mask") {
      COLORREF rgb = 0;
      bool has = false;
      // ParseColor gives GDI's 0x00BBGGRR; the mask compares 0xAARRGGBB pixels.
      ok = ParseColor(value, &rgb, &has);
      // The alpha is forced to 0xFF; for example, red parsed as 0x000000FF becomes the mask
      // 0xFFFF0000.
      image->mask = 0xFF000000u | (static_cast<DWORD>(GetRValue(rgb)) << 16) | (static_cast<DWORD>(GetGValue(rgb)) << 8) |
                    GetBValue(rgb);
      image->hasMask = ok;
    } else if (key == "fade") {
      int fade = 0;
      // Values outside 0..255, such as 300, are refused instead of being wrapped into a byte.
      ok = ParseInt(value, &fade) && fade >= 0 && fade <= 255;
      if (ok) image->fade = static_cast<BYTE>(fade);
    } else if (key == "restype" || key == "hole" || key == "xtiled" || key == "ytiled") {
      // Looks the program's skins do not use; the image is drawn stretched.
    } else {
      *error = "image attribute '" + key + "' is unknown";
      return false;
    }
    if (!ok) {
      *error = "image attribute " + key + "='" + value + "' cannot be read";
      return false;
    }
  }
  // The loop ends either at the end of the text or at a pair that could not be read; bad tells
  // which.
  if (bad) {
    *error = "image description cannot be read: " + text;
    return false;
  }
  // The attribute form must name a file through file or res.
  if (image->file.empty()) {
    *error = "image description names no file: " + text;
    return false;
  }
  return true;
}

bool DrawSkinImage(HDC hDC, Gdiplus::Bitmap* bitmap, const TImageDescription& image, const RECT& rc) {
  // GetLastStatus rejects a bitmap that failed to load or decode.
  if (!hDC || !bitmap || bitmap->GetLastStatus() != Gdiplus::Ok) return false;
  const int width = static_cast<int>(bitmap->GetWidth()), height = static_cast<int>(bitmap->GetHeight());
  RECT src = image.hasSource ? image.source : RECT{0, 0, width, height};
  // A source reaching past the image is cut to it.
  if (src.left < 0) src.left = 0;
  if (src.top < 0) src.top = 0;
  if (src.right > width) src.right = width;
  if (src.bottom > height) src.bottom = height;
  RECT dst = rc;
  if (image.hasDest) {
    // The dest offsets count from the control's top-left and are cut only at its right and bottom;
    // for rc {10,10,110,40} and dest {4,4,20,20}, dst is {14,14,30,30}.
    dst = RECT{rc.left + image.dest.left, rc.top + image.dest.top, rc.left + image.dest.right, rc.top + image.dest.bottom};
    if (dst.right > rc.right) dst.right = rc.right;
    if (dst.bottom > rc.bottom) dst.bottom = rc.bottom;
  }
  // A source or destination left empty after cutting draws nothing and reports false.
  if (src.right <= src.left || src.bottom <= src.top || dst.right <= dst.left || dst.bottom <= dst.top) return false;

  Gdiplus::Graphics graphics(hDC);
  if (graphics.GetLastStatus() != Gdiplus::Ok) return false;
  auto draw = [&](int dl, int dt, int dr, int db, int sl, int st, int sr, int sb) {
    // Empty cells are skipped, so a zero margin drops its row or column of the grid.
    if (dr <= dl || db <= dt || sr <= sl || sb <= st) return;
    graphics.DrawImage(bitmap, Gdiplus::Rect(dl, dt, dr - dl, db - dt), sl, st, sr - sl, sb - st, Gdiplus::UnitPixel);
  };
  const RECT& c = image.corner;
  // With no positive margin, the whole source is stretched once over dst.
  if (c.left <= 0 && c.top <= 0 && c.right <= 0 && c.bottom <= 0) {
    draw(dst.left, dst.top, dst.right, dst.bottom, src.left, src.top, src.right, src.bottom);
    return true;
  }
  // Nine parts: the corners at their own size, the edges stretched along, the centre both ways.
  const int xs[4] = {dst.left, dst.left + c.left, dst.right - c.right, dst.right};
  const int ys[4] = {dst.top, dst.top + c.top, dst.bottom - c.bottom, dst.bottom};
  const int us[4] = {src.left, src.left + c.left, src.right - c.right, src.right};
  const int vs[4] = {src.top, src.top + c.top, src.bottom - c.bottom, src.bottom};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      draw(xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], vs[row], us[col + 1], vs[row + 1]);
    }
  }
  // true even when some cells were empty and skipped.
  return true;
}

}  // namespace dui
