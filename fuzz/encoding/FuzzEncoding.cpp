// Any bytes through the GBK/UTF-8 conversions at the program's edges (protocol text, JSON, skin XML,
// names shown by the backend). Nothing may crash; GBK turned into UTF-8 is always valid UTF-8, and
// text that went through both conversions once comes back unchanged from a second round.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/Encoding.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing past U+10FFFF.
bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 1, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3, cp = c & 0x07;
    } else {
      return false;
    }
    for (size_t k = 1; k <= n; ++k) {
      if (i + k >= s.size()) return false;
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = cp << 6 | (d & 0x3F);
    }
    if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string utf8 = GbkToUtf8(bytes);
  Check(ValidUtf8(utf8));
  const std::string gbk = Utf8ToGbk(bytes);
  // One round makes text that both sides can carry; a second round changes nothing.
  const std::string once = Utf8ToGbk(utf8);
  Check(Utf8ToGbk(GbkToUtf8(once)) == once);
  Check(GbkToUtf8(Utf8ToGbk(GbkToUtf8(gbk))) == GbkToUtf8(gbk));
  return 0;
}
