#include "platform/win/Encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes of a bad or cut-off UTF-8 sequence at in[0] to drop as one character: the lead byte and the
// continuation bytes that follow it, never a byte that starts the next character.
size_t Utf8SkipLength(const unsigned char* in, size_t left) {
  const unsigned char c = in[0];
  size_t want = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  size_t skip = 1;
  while (skip < want && skip < left && IsContinuation(in[skip])) ++skip;
  return skip;
}

// A GBK lead byte takes its trail byte with it only when there is one (0x40..0xFE but 0x7F).
size_t GbkSkipLength(const unsigned char* in, size_t left) {
  if (!IsGbkLeadByte(in[0]) || left < 2) return 1;
  const unsigned char trail = in[1];
  return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

size_t WideSkipLength(const unsigned char*, size_t) { return sizeof(wchar_t); }

// The iconv descriptors of one thread, opened at its first conversion of each kind and kept: a
// descriptor costs an allocation that grows dear as the heap fills, and a sign-in converts three texts
// for each of 20,000 stocks.
class ThreadConverters {
 public:
  ~ThreadConverters() {
    for (const Entry& e : m_entries) iconv_close(e.cd);
  }
  // The descriptor from `from` to `to` in its initial state; (iconv_t)-1 when iconv has none. The
  // names are the literals of this file, so their addresses tell the kinds apart.
  iconv_t Get(const char* to, const char* from) {
    for (const Entry& e : m_entries) {
      if (e.to == to && e.from == from) {
        iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
        return e.cd;
      }
    }
    iconv_t cd = iconv_open(to, from);
    if (cd != (iconv_t)-1) m_entries.push_back({to, from, cd});
    return cd;
  }

 private:
  struct Entry {
    const char* to;
    const char* from;
    iconv_t cd;
  };
  std::vector<Entry> m_entries;
};

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Converts with iconv; what cannot be converted becomes `replacement` (in the target encoding), one
// per bad or unmappable character.
std::string Convert(std::string_view in, const char* to, const char* from,
                    size_t (*skipLength)(const unsigned char*, size_t), std::string_view replacement) {
  std::string out;
  if (in.empty()) return out;
  thread_local ThreadConverters converters;
  iconv_t cd = converters.Get(to, from);
  if (cd == (iconv_t)-1) return std::string(in);
  out.reserve(in.size() * 3 / 2 + 8);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buffer[1024];
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof(buffer);
    size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
    if (rc != (size_t)-1) continue;
    if (errno == E2BIG) continue;
    // EILSEQ (no mapping or bad bytes) or EINVAL (truncated sequence): one replacement for the character.
    size_t skip = skipLength(reinterpret_cast<const unsigned char*>(src), srcLeft);
    if (skip > srcLeft) skip = srcLeft;
    src += skip;
    srcLeft -= skip;
    out.append(replacement);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

const wchar_t kWideQuestion = L'?';
const std::string_view kWideReplacement(reinterpret_cast<const char*>(&kWideQuestion), sizeof kWideQuestion);

std::wstring BytesToWide(const std::string& bytes) {
  std::wstring wide(bytes.size() / sizeof(wchar_t), L'\0');
  if (!wide.empty()) std::memcpy(wide.data(), bytes.data(), wide.size() * sizeof(wchar_t));
  return wide;
}

std::string_view WideBytes(std::wstring_view wide) {
  return std::string_view(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
}

}  // namespace

// ASCII reads the same in UTF-8 and GBK: codes and most names need no conversion.
std::string Utf8ToGbk(std::string_view utf8) {
  return IsAscii(utf8) ? std::string(utf8) : Convert(utf8, "GBK", "UTF-8", Utf8SkipLength, "?");
}

std::string GbkToUtf8(std::string_view gbk) {
  return IsAscii(gbk) ? std::string(gbk) : Convert(gbk, "UTF-8", "GBK", GbkSkipLength, "?");
}

std::wstring Utf8ToWide(std::string_view utf8) {
  return BytesToWide(Convert(utf8, "WCHAR_T", "UTF-8", Utf8SkipLength, kWideReplacement));
}

std::string WideToGbk(std::wstring_view wide) { return Convert(WideBytes(wide), "GBK", "WCHAR_T", WideSkipLength, "?"); }
