#pragma once
// A stock's code as the program keeps it everywhere: the two-letter market prefix and the exchange
// code ("SH600519") as text, NUL-padded to 32 bytes. Requests send all 32 bytes, padding included,
// so the record is copied and compared as it stands in memory.
#include <cstddef>
#include <cstring>
#include <string_view>

struct StockCode {
  static constexpr size_t kSize = 32;
  static constexpr size_t kMaxText = kSize - 1;

  char m_szCode[kSize];

  // A fresh code reads "US": the server's default market for a code not yet chosen.
  StockCode() {
    std::memset(m_szCode, 0, kSize);
    m_szCode[0] = 'U';
    m_szCode[1] = 'S';
  }

  // Bounded copy of a text from the server or a file: up to its first NUL, at most 31 characters,
  // the rest NUL. Longer texts are cut rather than overrunning the record.
  explicit StockCode(std::string_view text) { Assign(text); }
  explicit StockCode(const char* text) { Assign(text ? std::string_view(text) : std::string_view()); }

  void Assign(std::string_view text) {
    std::memset(m_szCode, 0, kSize);
    size_t n = 0;
    while (n < text.size() && n < kMaxText && text[n] != '\0') ++n;
    if (n > 0) std::memcpy(m_szCode, text.data(), n);
  }

  const char* c_str() const { return m_szCode; }
  // The text up to the first NUL; never past the record even if the last byte is not NUL.
  std::string_view view() const { return std::string_view(m_szCode, Length()); }
  size_t Length() const {
    const void* nul = std::memchr(m_szCode, 0, kSize);
    return nul ? static_cast<size_t>(static_cast<const char*>(nul) - m_szCode) : kSize;
  }
  bool IsEmpty() const { return m_szCode[0] == '\0'; }

  // ASCII case folding up to the first NUL: "sh600519" and "SH600519" are one stock.
  int CompareNoCase(const StockCode& other) const {
    for (size_t i = 0; i < kSize; ++i) {
      int a = Fold(m_szCode[i]);
      int b = Fold(other.m_szCode[i]);
      if (a != b) return a < b ? -1 : 1;
      if (a == 0) return 0;
    }
    return 0;
  }

  bool operator==(const StockCode& other) const { return CompareNoCase(other) == 0; }
  bool operator!=(const StockCode& other) const { return CompareNoCase(other) != 0; }
  // Maps keyed by a code order their keys the same case-blind way.
  bool operator<(const StockCode& other) const { return CompareNoCase(other) < 0; }

 private:
  static int Fold(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? u - ('a' - 'A') : u;
  }
};

// Ordering for maps and sets keyed by code, for callers that name the comparator explicitly.
struct StockCodeLess {
  bool operator()(const StockCode& a, const StockCode& b) const { return a.CompareNoCase(b) < 0; }
};

static_assert(sizeof(StockCode) == 32, "StockCode is the 32-byte record sent on the wire");
