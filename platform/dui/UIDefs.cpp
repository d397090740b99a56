/*
 * Turns skin attribute text into integers, bools, colours, rectangles, sizes and DT_* alignment
 * bits. Each parser trims spaces and tabs and writes its output only on success, so a value that
 * fails to parse leaves the caller's setting untouched. ParseRect and ParseSize read their numbers
 * through ParseList, which calls ParseInt for each item.
 */
#include "platform/dui/UIDefs.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/gdi/GdiTypes.h"

namespace dui {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Reads up to max comma-separated integers; answers how many were read, -1 on a bad number.
int ParseList(std::string_view text, int* values, int max) {
  int count = 0;
  // The count == 0 test sends empty text to ParseInt once, so it fails with -1 instead of
  // answering 0.
  while (!text.empty() || count == 0) {
    size_t comma = text.find(',');
    std::string_view item = Trim(text.substr(0, comma));
    // This is checked before parsing, so nothing after max numbers is read: "1,2,3,4,x" still
    // gives 4.
    if (count == max) return count;
    if (!ParseInt(item, &values[count])) return -1;
    ++count;
    // A trailing comma leaves the text empty and ends the list, so "1,2,3," gives 3 and ParseRect
    // fails.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return count;
}

}  // namespace

bool ParseInt(std::string_view text, int* value) {
  text = Trim(text);
  // std::from_chars accepts a leading minus but not a plus, so a plus sign is removed here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int result = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  // An overflow fails, and so do trailing characters: in "12px" parsing stops at 'p'.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  *value = result;
  return true;
}

bool ParseBool(std::string_view text, bool* value) {
  text = Trim(text);
  if (text == "true" || text == "1") {
    *value = true;
  } else if (text == "false" || text == "0") {
    *value = false;
  } else {
    return false;
  }
  return true;
}

bool ParseColor(std::string_view text, COLORREF* color, bool* hasColor) {
  text = Trim(text);
  if (!text.empty() && text.front() == '#') {
    text.remove_prefix(1);
  } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
  } else {
    return false;
  }
  // "#80FF0000" gives RGB(255, 0, 0) with hasColor true; "#00FF0000" gives the same colour with
  // hasColor false.
  if (text.size() != 6 && text.size() != 8) return false;
  uint32_t argb = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), argb, 16);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  bool visible = text.size() == 6 || (argb >> 24) != 0;
  *color = RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
  *hasColor = visible;
  return true;
}

bool ParseRect(std::string_view text, RECT* rect) {
  int values[4] = {};
  if (ParseList(text, values, 4) != 4) return false;
  *rect = RECT{values[0], values[1], values[2], values[3]};
  return true;
}

bool ParseSize(std::string_view text, SIZE* size) {
  int values[2] = {};
  if (ParseList(text, values, 2) != 2) return false;
  *size = SIZE{values[0], values[1]};
  return true;
}

bool ParseTextAlign(std::string_view text, UINT* format) {
  // The parser starts from the caller's bits: "center" applied to DT_VCENTER | DT_SINGLELINE gives
  // DT_CENTER | DT_VCENTER | DT_SINGLELINE.
  UINT result = *format;
  while (!text.empty()) {
    size_t bar = text.find_first_of("|, ");
    std::string_view word = Trim(text.substr(0, bar));
    const UINT horizontal = DT_LEFT | DT_CENTER | DT_RIGHT;
    const UINT vertical = DT_TOP | DT_VCENTER | DT_BOTTOM;
    if (word == "left") {
      result = (result & ~horizontal) | DT_LEFT;
    } else if (word == "center") {
      result = (result & ~horizontal) | DT_CENTER;
    } else if (word == "right") {
      result = (result & ~horizontal) | DT_RIGHT;
    } else if (word == "top") {
      result = (result & ~vertical) | DT_TOP;
    } else if (word == "vcenter") {
      result = (result & ~vertical) | DT_VCENTER;
    } else if (word == "bottom") {
      result = (result & ~vertical) | DT_BOTTOM;
    } else if (word == "wordbreak") {
      result = (result & ~DT_SINGLELINE) | DT_WORDBREAK;
    } else if (word == "singleline") {
      result = (result & ~DT_WORDBREAK) | DT_SINGLELINE;
    } else if (word == "endellipsis") {
      result |= DT_END_ELLIPSIS;
    } else if (!word.empty()) {
      return false;
    }
    if (bar == std::string_view::npos) break;
    text.remove_prefix(bar + 1);
  }
  *format = result;
  return true;
}

}  // namespace dui
