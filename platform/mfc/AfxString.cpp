/*
 * Implements CString on a std::string of GBK bytes. Single-byte searches, replacements and case
 * changes go through ForEachSingleByte, which steps over whole double-byte characters. Remove and
 * MakeReverse do the same stepping themselves. Substring search, Left/Mid/Right, spans and trims
 * work on raw bytes. Formatting goes through vsnprintf into a stack buffer first and sizes the
 * string only for longer output.
 */
#include "platform/mfc/AfxString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/win/Encoding.h"

namespace {

// A fixed set, so the result does not depend on the C locale that isspace would consult.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Calls fn(index) for the index of every single-byte character; double-byte characters are skipped whole.
template <typename Fn>
void ForEachSingleByte(const std::string& s, size_t from, Fn fn) {
  // The walk always starts at byte 0 even when from is larger, because a lead byte can only be
  // told from a trail byte by walking from the start. A lead byte in the last position is treated
  // as a single-byte character.
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (IsGbkLeadByte(c) && i + 1 < s.size()) {
      i += 2;
      continue;
    }
    // Indices before from are walked but not passed on. A false return from fn stops the walk.
    if (i >= from && !fn(i)) return;
    ++i;
  }
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

char* CString::GetBuffer(int minLength) {
  // Only grows: a smaller request keeps the contents as they are. The terminator slot is
  // std::string's own.
  if (minLength > GetLength()) m_str.resize(static_cast<size_t>(minLength));
  return m_str.data();
}

char* CString::GetBufferSetLength(int length) {
  // A negative length empties the string.
  m_str.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return m_str.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    // A newLength larger than the current size is ignored.
    m_str.resize(std::strlen(m_str.c_str()));
  } else if (static_cast<size_t>(newLength) <= m_str.size()) {
    m_str.resize(static_cast<size_t>(newLength));
  }
}

void CString::FormatV(const char* format, va_list args) {
  m_str.clear();
  AppendFormatV(format, args);
}

void CString::AppendFormatV(const char* format, va_list args) {
  if (!format) return;
  // Most texts are short: one pass into a stack buffer, a second pass only for a longer text.
  char small[256];
  va_list copy;
  va_copy(copy, args);
  // vsnprintf returns the length needed without the terminator. It works on a copy so that args is
  // still usable for a second pass. For a 300-byte result, this pass writes 255 bytes and returns
  // 300.
  int needed = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  // An empty result or a format error leaves the string unchanged.
  if (needed <= 0) return;
  if (static_cast<size_t>(needed) < sizeof small) {
    m_str.append(small, static_cast<size_t>(needed));
    return;
  }
  size_t old = m_str.size();
  // One extra byte for the terminator vsnprintf writes. The following resize drops it again.
  m_str.resize(old + static_cast<size_t>(needed) + 1);
  std::vsnprintf(m_str.data() + old, static_cast<size_t>(needed) + 1, format, args);
  m_str.resize(old + static_cast<size_t>(needed));
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::AppendFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(format, args);
  va_end(args);
}

int CString::Compare(const char* text) const {
  int r = std::strcmp(m_str.c_str(), text ? text : "");
  // Normalised to -1, 0 or 1. A null text compares as the empty string.
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* text) const {
  const char* a = m_str.c_str();
  const char* b = text ? text : "";
  // The second byte of a double-byte character is compared as it is: 0xC3 0x41 and 0xC3 0x61 are
  // two different characters, not one in two cases.
  bool trail = false;
  for (;; ++a, ++b) {
    unsigned char ca = static_cast<unsigned char>(trail ? *a : AsciiLower(*a));
    unsigned char cb = static_cast<unsigned char>(trail ? *b : AsciiLower(*b));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
    // A byte after a lead byte is a trail byte, and is compared unlowered. The byte after a trail
    // byte is tested as a possible lead byte again.
    trail = !trail && IsGbkLeadByte(ca);
  }
}

CString CString::Left(int count) const {
  if (count <= 0) return CString();
  // A count past the end yields the whole string, since substr stops at the end.
  return CString(m_str.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
  if (count <= 0) return CString();
  // Right(10) on "abc" gives n = 3 and substr(0), which is "abc".
  size_t n = std::min(static_cast<size_t>(count), m_str.size());
  return CString(m_str.substr(m_str.size() - n));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  if (first < 0) first = 0;
  // first is clamped to 0. A count running past the end is cut by substr.
  if (count <= 0 || first >= GetLength()) return CString();
  return CString(m_str.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::SpanIncluding(const char* charSet) const {
  // A null charSet yields an empty result. With "0123456789" on "42ab", the first non-member is at
  // 2, giving "42".
  size_t n = charSet ? m_str.find_first_not_of(charSet) : 0;
  return CString(m_str.substr(0, n == std::string::npos ? m_str.size() : n));
}

CString CString::SpanExcluding(const char* charSet) const {
  // A null set keeps the whole string.
  if (!charSet) return *this;
  size_t n = m_str.find_first_of(charSet);
  return CString(m_str.substr(0, n == std::string::npos ? m_str.size() : n));
}

int CString::Find(char ch, int start) const {
  if (start < 0) start = 0;
  int found = -1;
  // A start inside a double-byte character never visits that character's bytes. found stays -1
  // when nothing matches.
  ForEachSingleByte(m_str, static_cast<size_t>(start), [&](size_t i) {
    if (m_str[i] != ch) return true;
    found = static_cast<int>(i);
    return false;
  });
  return found;
}

int CString::Find(const char* sub, int start) const {
  // start equal to the length is allowed, so an empty sub is found at the length.
  if (!sub || start < 0 || start > GetLength()) return -1;
  size_t pos = m_str.find(sub, static_cast<size_t>(start));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const {
  int found = -1;
  // The whole string is walked forward, keeping the last match, because walking backward cannot
  // tell lead bytes from trail bytes.
  ForEachSingleByte(m_str, 0, [&](size_t i) {
    if (m_str[i] == ch) found = static_cast<int>(i);
    return true;
  });
  return found;
}

int CString::FindOneOf(const char* charSet) const {
  if (!charSet) return -1;
  int found = -1;
  ForEachSingleByte(m_str, 0, [&](size_t i) {
    // strchr also finds the set's terminator, so an embedded NUL would otherwise count as a
    // member.
    if (!std::strchr(charSet, m_str[i]) || m_str[i] == '\0') return true;
    found = static_cast<int>(i);
    return false;
  });
  return found;
}

int CString::Replace(char oldCh, char newCh) {
  int count = 0;
  ForEachSingleByte(m_str, 0, [&](size_t i) {
    if (m_str[i] == oldCh) {
      m_str[i] = newCh;
      ++count;
    }
    return true;
  });
  return count;
}

int CString::Replace(const char* oldText, const char* newText) {
  // An empty old text would match at every position, so it replaces nothing.
  if (!oldText || !*oldText) return 0;
  std::string from(oldText), to(newText ? newText : "");
  int count = 0;
  std::string out;
  size_t pos = 0;
  for (;;) {
    // Matches are taken left to right without overlap: replacing "aa" with "b" in "aaa" gives "ba"
    // and a count of 1.
    size_t hit = m_str.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(m_str, pos, hit - pos);
    out += to;
    pos = hit + from.size();
    ++count;
  }
  // With no match, m_str is left as it was instead of being rebuilt.
  if (count == 0) return 0;
  out.append(m_str, pos, std::string::npos);
  m_str.swap(out);
  return count;
}

int CString::Remove(char ch) {
  std::string out;
  out.reserve(m_str.size());
  int removed = 0;
  for (size_t i = 0; i < m_str.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(m_str[i]);
    // A double-byte character is copied whole, so its trail byte can never be removed as ch.
    if (IsGbkLeadByte(c) && i + 1 < m_str.size()) {
      out.append(m_str, i, 2);
      ++i;
    } else if (m_str[i] == ch) {
      ++removed;
    } else {
      out.push_back(m_str[i]);
    }
  }
  m_str.swap(out);
  return removed;
}

int CString::Insert(int index, char ch) {
  // index is clamped into 0..length, so an out-of-range index inserts at an end. The new length is
  // returned.
  index = std::clamp(index, 0, GetLength());
  m_str.insert(m_str.begin() + index, ch);
  return GetLength();
}

int CString::Insert(int index, const char* text) {
  index = std::clamp(index, 0, GetLength());
  if (text) m_str.insert(static_cast<size_t>(index), text);
  return GetLength();
}

int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  // erase cuts a count that runs past the end.
  if (count > 0 && index < GetLength()) m_str.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

CString& CString::MakeUpper() {
  ForEachSingleByte(m_str, 0, [&](size_t i) { m_str[i] = AsciiUpper(m_str[i]); return true; });
  return *this;
}

CString& CString::MakeLower() {
  ForEachSingleByte(m_str, 0, [&](size_t i) { m_str[i] = AsciiLower(m_str[i]); return true; });
  return *this;
}

CString& CString::MakeReverse() {
  // Reverse by characters so that a double-byte character keeps its byte order.
  std::string out;
  out.reserve(m_str.size());
  for (size_t i = 0; i < m_str.size();) {
    size_t len = (IsGbkLeadByte(static_cast<unsigned char>(m_str[i])) && i + 1 < m_str.size()) ? 2 : 1;
    // Each character is put at the front of out. This reverses character order and costs time
    // quadratic in the length.
    out.insert(0, m_str, i, len);
    i += len;
  }
  m_str.swap(out);
  return *this;
}

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < m_str.size() && IsSpace(m_str[i])) ++i;
  m_str.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  while (!m_str.empty() && IsSpace(m_str.back())) m_str.pop_back();
  return *this;
}

CString& CString::TrimLeft(char target) {
  char set[2] = {target, 0};
  return TrimLeft(set);
}

CString& CString::TrimRight(char target) {
  char set[2] = {target, 0};
  return TrimRight(set);
}

CString& CString::TrimLeft(const char* targets) {
  if (!targets || !*targets) return *this;
  size_t n = m_str.find_first_not_of(targets);
  // When every byte is a target, the whole string is erased.
  m_str.erase(0, n == std::string::npos ? m_str.size() : n);
  return *this;
}

CString& CString::TrimRight(const char* targets) {
  if (!targets || !*targets) return *this;
  size_t n = m_str.find_last_not_of(targets);
  // npos means every byte is a target, and erase(0) empties the string.
  m_str.erase(n == std::string::npos ? 0 : n + 1);
  return *this;
}

// Trims the right end first, then the left.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(const char* targets) { return TrimRight(targets).TrimLeft(targets); }

CString CString::Tokenize(const char* tokens, int& start) const {
  if (start < 0 || !tokens) {
    start = -1;
    return CString();
  }
  // Separators in a row are skipped, so no empty tokens come back. For "a,,b" with ",": start 0
  // gives "a" and start 2. The next call gives "b" and start 4. The third call gives -1.
  size_t begin = m_str.find_first_not_of(tokens, static_cast<size_t>(start));
  // Catches a start at or past the end as well as a tail made only of separators.
  if (begin == std::string::npos || static_cast<size_t>(start) >= m_str.size()) {
    start = -1;
    return CString();
  }
  size_t end = m_str.find_first_of(tokens, begin);
  if (end == std::string::npos) end = m_str.size();
  // start moves past the separator, or to the length when the token ends the string.
  start = static_cast<int>(end == m_str.size() ? end : end + 1);
  return CString(m_str.substr(begin, end - begin));
}
