/*
 * Formats quote-list numbers as text with 万 and 亿 units, parses such text back, checks typed
 * numbers and orders list cells for sorting. CompareListCells builds a throwaway ListColumnOrder
 * and compares two keys derived on the spot, while a long sort keeps one ListColumnOrder, adds
 * each cell once and compares the stored keys; both paths share KeyOf and Compare. Amount parsing
 * walks GBK text through ContainsGbkChar, so a unit character is matched only where a character
 * starts. The colour swap, region lookup and in-place UTF-8 to GBK conversion are independent
 * helpers.
 */
#include "common/Format.h"

#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/win/Encoding.h"

namespace {

// Finds a GBK character in a GBK text, stepping over double-byte characters so that the trail byte
// of one character and the lead byte of the next are never read as a third.
bool ContainsGbkChar(const char* text, const char* ch) {
  size_t n = std::strlen(ch);
  for (const char* p = text; *p;) {
    if (std::strncmp(p, ch, n) == 0) return true;
    // A lead byte followed by the terminator advances by one, so the loop stops at the NUL instead
    // of stepping past it.
    p += (IsGbkLeadByte(static_cast<unsigned char>(*p)) && p[1]) ? 2 : 1;
  }
  return false;
}

// Both an empty cell and "--" count as missing; Compare sorts them after every present value.
bool IsMissingValue(const char* text) { return text[0] == '\0' || std::strcmp(text, "--") == 0; }

template <typename T>
int Order(T a, T b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

int CompareNoCaseAscii(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int ca = static_cast<unsigned char>(*a);
    int cb = static_cast<unsigned char>(*b);
    if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
    if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
    // Stops at the first differing byte or at a shared terminator; "ABC" against "abd" gives 'c' -
    // 'd' = -1. Bytes are compared unsigned, so GBK bytes sort after all ASCII.
    if (ca != cb || ca == 0) return ca - cb;
  }
}

}  // namespace

DWORD SwapRedBlue(DWORD colour) {
  // For example 0x12AABBCC becomes 0x00CCBBAA: only the three masked bytes are kept.
  return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

bool IsShownNumber(double value) {
  constexpr double kLargestShown = 1e18;
  return std::isfinite(value) && std::fabs(value) < kLargestShown;
}

CString FormatShownNumber(const char* format, double value) {
  CString text("--");
  if (IsShownNumber(value)) text.Format(format, value);
  return text;
}

CString FormatVolumeText(int64_t value) {
  // The int64 goes through double, so a volume of 1e18 or more prints as "--".
  if (!IsShownNumber(static_cast<double>(value))) return CString("--");
  CString text;
  // Traced: 50 gives "0.005万", 123456 gives "12.35万", 250000000 gives "2.50亿".
  if (value < 0 || value <= 100) {
    text.Format("%.3f万", static_cast<double>(value) / 10000);
  } else if (value > 100000000) {
    text.Format("%.2f亿", static_cast<double>(value) / 1e8);
  } else {
    text.Format("%.2f万", static_cast<double>(value) / 10000);
  }
  return text;
}

CString FormatAmountText(double value) {
  if (!IsShownNumber(value)) return CString("--");
  CString text;
  // Exactly 1e8 is not above the bound and prints as "10000.00万".
  if (value > 1e8) {
    text.Format("%.2f亿", value / 1e8);
  } else if (value > 10000) {
    text.Format("%.2f万", value / 10000);
  } else {
    text.Format("%.2f", value);
  }
  return text;
}

double ParseAmountText(const char* text) {
  if (!text) return 0;
  // atof reads only the leading number: "1.5亿" gives 1.5 and then 1.5e8; "--" gives 0. 亿 is
  // checked before 万.
  double value = std::atof(text);
  if (ContainsGbkChar(text, "亿")) return value * 1e8;
  if (ContainsGbkChar(text, "万")) return value * 10000;
  return value;
}

bool IsNumberText(const char* text, bool noNegative) {
  if (!text) return false;
  int points = 0;
  for (const char* p = text; *p; ++p) {
    char c = *p;
    if (c >= '0' && c <= '9') continue;
    if (c == '.') {
      // A second point fails, as in "1.2.3"; a sign is accepted only as the first character.
      if (++points > 1) return false;
    } else if (c == '+' || c == '-') {
      if (p != text) return false;
      if (c == '-' && noNegative) return false;
    } else {
      return false;
    }
  }
  return true;
}

bool IsIntegerText(const char* text) { return IsNumberText(text, false) && !std::strchr(text, '.'); }

bool IsValidNumberInput(const char* text, int decimals) {
  // A null text is refused, while an empty edit is accepted.
  if (!text || !*text) return text != nullptr;
  if (std::strlen(text) > 15) return false;
  if (decimals == 0) return IsIntegerText(text);
  if (!IsNumberText(text, true)) return false;
  const char* point = std::strchr(text, '.');
  // With decimals 2, "12.345" has three digits after the point and is refused; "12." passes.
  return !point || static_cast<int>(std::strlen(point + 1)) <= decimals;
}

void ListColumnOrder::Reserve(size_t rows) { m_keys.reserve(rows); }

void ListColumnOrder::Add(const char* cell) { m_keys.push_back(KeyOf(cell)); }

ListColumnOrder::Key ListColumnOrder::KeyOf(const char* cell) const {
  Key key;
  key.text = cell ? cell : "";
  // Other sort types keep only the text and skip parsing.
  if (m_sortType != 0 && m_sortType != 1) return key;
  key.missing = IsMissingValue(key.text);
  if (key.missing) return key;
  if (m_sortType == 0) {
    key.integer = std::atoll(key.text);
  } else {
    key.amount = ParseAmountText(key.text);
  }
  return key;
}

int ListColumnOrder::Compare(const Key& x, const Key& y) const {
  if (m_sortType != 0 && m_sortType != 1)
    return m_ascending ? CompareNoCaseAscii(x.text, y.text) : CompareNoCaseAscii(y.text, x.text);
  // A missing value goes after every present one, in either direction.
  if (x.missing || y.missing) return x.missing == y.missing ? 0 : (x.missing ? 1 : -1);
  // The descending case negates the order here, after the missing check, so missing cells stay
  // last either way.
  const int order = m_sortType == 0 ? Order(x.integer, y.integer) : Order(x.amount, y.amount);
  return m_ascending ? order : -order;
}

int CompareListCells(const char* cell1, const char* cell2, int sortType, bool ascending) {
  const ListColumnOrder order(sortType, ascending);
  return order.Compare(order.KeyOf(cell1), order.KeyOf(cell2));
}

CString GetMarketRegionName(const StockCode& code) {
  static const struct {
    const char* prefix;
    const char* name;
  } kRegions[] = {{"US", "美国"}, {"HK", "香港"}, {"SZ", "深圳"}, {"SH", "上海"}, {"BJ", "北京"}};
  for (const auto& region : kRegions) {
    // Only two bytes are compared; a code shorter than that stops at its NUL and matches nothing.
    if (std::strncmp(code.c_str(), region.prefix, 2) == 0) return CString(region.name);
  }
  return CString("未知");
}

void Utf8ToGbkInPlace(char* buffer, int size) {
  if (!buffer || size <= 0) return;
  // strnlen keeps the read within the buffer even when no NUL lies inside it.
  size_t length = strnlen(buffer, static_cast<size_t>(size));
  std::string gbk = Utf8ToGbk(std::string_view(buffer, length));
  std::memset(buffer, 0, static_cast<size_t>(size));
  // The copy is capped at `size` bytes; the zeroing above leaves a shorter text NUL-terminated.
  std::memcpy(buffer, gbk.data(), gbk.size() < static_cast<size_t>(size) ? gbk.size() : static_cast<size_t>(size));
}
