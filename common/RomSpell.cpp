#include "common/RomSpell.h"

#include <cstring>

namespace {

#include "common/RomSpellTable.inc"

constexpr unsigned kLetters = 26;

// Level 1 of GB2312 is ordered by pinyin: each initial owns the codes from its first character up
// to the next initial's first. No reading starts with i, u or v.
struct InitialRange {
  unsigned short first;
  char letter;
};
constexpr InitialRange kLevel1Ranges[] = {
    {0xB0A1, 'a'}, {0xB0C5, 'b'}, {0xB2C1, 'c'}, {0xB4EE, 'd'}, {0xB6EA, 'e'}, {0xB7A2, 'f'},
    {0xB8C1, 'g'}, {0xB9FE, 'h'}, {0xBBF7, 'j'}, {0xBFA6, 'k'}, {0xC0AC, 'l'}, {0xC2E8, 'm'},
    {0xC4C3, 'n'}, {0xC5B6, 'o'}, {0xC5BE, 'p'}, {0xC6DA, 'q'}, {0xC8BB, 'r'}, {0xC8F6, 's'},
    {0xCBFA, 't'}, {0xCDDA, 'w'}, {0xCEF4, 'x'}, {0xD1B9, 'y'}, {0xD4D1, 'z'},
};
constexpr unsigned short kLevel1Last = 0xD7F9;

bool IsDoubleByte(unsigned char lead, unsigned char trail) { return lead >= 0x81 && trail >= 0x81; }

unsigned ProbeKey(unsigned char first, unsigned char second) { return (static_cast<unsigned>(first) << 8) | second; }

// Position of the first `c` in name[from..length), or -1.
int FindByte(const char* name, int length, int from, char c) {
  if (from >= length) return -1;
  const void* hit = std::memchr(name + from, c, static_cast<size_t>(length - from));
  return hit ? static_cast<int>(static_cast<const char*>(hit) - name) : -1;
}

// Position of the two bytes a, b in name[from..length), or -1.
int FindPair(const char* name, int length, int from, char a, char b) {
  for (int i = from; i + 1 < length; ++i) {
    if (name[i] == a && name[i + 1] == b) return i;
  }
  return -1;
}

// The bit of two neighbouring bytes in a NamePairs mask (Fibonacci hashing of the pair).
uint64_t PairBit(unsigned char first, unsigned char second) {
  return uint64_t{1} << ((ProbeKey(first, second) * 0x9E3779B1u) >> 26);
}

bool CodeContainsPattern(const char* code, const char* pattern, int patternLength, bool& atStart) {
  if (!code) return false;
  size_t codeLength = strnlen(code, 31);
  size_t n = static_cast<size_t>(patternLength);
  // Codes are short: the first byte is compared in line before the call that compares the rest.
  for (size_t at = 0; at + n <= codeLength; ++at) {
    if (code[at] == pattern[0] && std::memcmp(code + at, pattern, n) == 0) {
      atStart = at == 0;
      return true;
    }
  }
  return false;
}

}  // namespace

CRomSpell::CRomSpell() : m_letterMask(1u << 16, 0) {
  for (unsigned letter = 0; letter < kLetters; ++letter) {
    m_charRows[letter] = kRomSpellCharRows[letter];
    m_typedRows[letter] = kRomSpellTypedRows[letter];
    uint32_t bit = 1u << letter;
    // Typed forms match a probe anywhere; character rows only on character boundaries.
    const std::string& typed = m_typedRows[letter];
    for (size_t i = 0; i < typed.size(); ++i) {
      unsigned char b0 = static_cast<unsigned char>(typed[i]);
      m_letterMask[ProbeKey(b0, 0)] |= bit;
      if (i + 1 < typed.size()) m_letterMask[ProbeKey(b0, static_cast<unsigned char>(typed[i + 1]))] |= bit;
    }
    const std::string& row = m_charRows[letter];
    for (size_t i = 0; i < row.size(); i += 2) {
      unsigned char b0 = static_cast<unsigned char>(row[i]);
      m_letterMask[ProbeKey(b0, 0)] |= bit;
      if (i + 1 < row.size()) m_letterMask[ProbeKey(b0, static_cast<unsigned char>(row[i + 1]))] |= bit;
    }
  }
}

CRomSpell::~CRomSpell() = default;

uint64_t CRomSpell::NameInitials(const char* name, int nameLength) const {
  uint64_t mask = 0;
  if (!name) return mask;
  for (int at = 0; at < nameLength && name[at] != '\0'; ++at) {
    const unsigned char c = static_cast<unsigned char>(name[at]);
    const unsigned char second = at + 1 < nameLength ? static_cast<unsigned char>(name[at + 1]) : 0;
    mask |= m_letterMask[ProbeKey(c, second)];
    if (c >= 'A' && c <= 'Z') mask |= uint64_t{1} << (c - 'A');
    if (c >= '0' && c <= '9') mask |= uint64_t{1} << (kLetters + (c - '0'));
  }
  return mask;
}

uint64_t CRomSpell::PatternInitials(const char* pattern, int patternLength) {
  uint64_t need = 0;
  if (!pattern) return need;
  for (int i = 0; i < patternLength; ++i) {
    const unsigned char c = static_cast<unsigned char>(pattern[i]);
    if (c >= 0x80) return 0;
    if (c >= 'A' && c <= 'Z') need |= uint64_t{1} << (c - 'A');
    if (c >= '0' && c <= '9') need |= uint64_t{1} << (kLetters + (c - '0'));
  }
  return need;
}

uint64_t CRomSpell::NamePairs(const char* name, int nameLength) {
  uint64_t mask = 0;
  if (!name) return mask;
  for (int at = 0; at + 1 < nameLength; ++at)
    mask |= PairBit(static_cast<unsigned char>(name[at]), static_cast<unsigned char>(name[at + 1]));
  return mask;
}

uint64_t CRomSpell::PatternPairs(const char* pattern, int patternLength) {
  uint64_t need = 0;
  if (!pattern) return need;
  // Match's walk: spaces skipped, a double-byte character taken whole, any other byte alone.
  for (int p = 0; p < patternLength;) {
    const unsigned char lead = static_cast<unsigned char>(pattern[p]);
    if (lead == ' ') {
      ++p;
    } else if (p + 1 < patternLength && IsDoubleByte(lead, static_cast<unsigned char>(pattern[p + 1]))) {
      need |= PairBit(lead, static_cast<unsigned char>(pattern[p + 1]));
      p += 2;
    } else {
      ++p;
    }
  }
  return need;
}

int CRomSpell::FindInLetterRow(BYTE letter, const char* probe) const {
  if (letter >= kLetters || !probe || !*probe) return -1;
  size_t n = probe[1] ? 2 : 1;
  if (m_typedRows[letter].find(probe, 0, n) != std::string::npos) return 0;
  const std::string& row = m_charRows[letter];
  for (size_t at = 0; at + n <= row.size(); at += 2) {
    if (std::memcmp(row.data() + at, probe, n) == 0) return static_cast<int>(at);
  }
  return -1;
}

// The character at `at` belongs to the letter when the probe of the bytes at `at` and `at` + 1 (one
// byte at the name's end) is in the letter's rows.
bool CRomSpell::BelongsTo(unsigned letter, const char* name, int length, int at) const {
  if (letter >= kLetters || at >= length || name[at] == '\0') return false;
  unsigned char second = at + 1 < length ? static_cast<unsigned char>(name[at + 1]) : 0;
  return (m_letterMask[ProbeKey(static_cast<unsigned char>(name[at]), second)] >> letter) & 1u;
}

int CRomSpell::Match(const char* name, int& nameLength, const char* code, const char* pattern,
                     int& patternLength) const {
  if (!name || !pattern || nameLength < 1 || patternLength < 1) return -1;
  const int length = nameLength;
  const int patLength = patternLength;

  bool atStart = false;
  if (CodeContainsPattern(code, pattern, patLength, atStart)) return atStart ? 0 : 10;
  if (patLength > length) return -1;
  if (std::memcmp(name, pattern, static_cast<size_t>(patLength)) == 0) return 0;

  int cursor = 0;
  while (cursor < length && name[cursor] == ' ') ++cursor;
  if (cursor == length) return -1;
  int result = 0;
  int p = 0;

  for (;;) {
    while (p < patLength && pattern[p] == ' ') ++p;
    if (p >= patLength) return -1;

    unsigned char lead = static_cast<unsigned char>(pattern[p]);
    if (p + 1 < patLength && IsDoubleByte(lead, static_cast<unsigned char>(pattern[p + 1]))) {
      // A typed Chinese character is looked for as it stands.
      int i = FindPair(name, length, cursor, pattern[p], pattern[p + 1]);
      if (i < 0) return -1;
      if (i != cursor && i != 0) {
        if (i % 2 != 0) return -1;
        result = 10;
      }
      p += 2;
      if (p == patLength) return result;
      cursor = i + 2;
      if (cursor >= length) return -1;
      continue;
    }

    char c = pattern[p];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    unsigned letter = (c >= 'A' && c <= 'Z') ? static_cast<unsigned>(c - 'A') : kLetters;
    int lit = FindByte(name, length, cursor, c);

    if (lit >= 0 && !BelongsTo(letter, name, length, cursor)) {
      // The typed byte itself appears further on.
      ++p;
      if (p == patLength) return result;
      if (lit + 1 >= length) return -1;
      if (lit != 0) {
        if (lit % 2 != 0) return -1;
        result = 10;
      }
      cursor = lit;
      continue;
    }

    bool hit = false;
    for (int j = cursor; j < length - 1;) {
      if (BelongsTo(letter, name, length, j)) {
        int next = (lit >= 0 && lit < j + 2) ? lit : j + 2;
        ++p;
        if (p == patLength) return result;
        if (next >= length) return -1;
        cursor = next;
        hit = true;
        break;
      }
      j += IsDoubleByte(static_cast<unsigned char>(name[j]), static_cast<unsigned char>(name[j + 1])) ? 2 : 1;
      result = 10;
    }
    if (!hit) return -1;
  }
}

char GetPinyinInitial(unsigned short code) {
  unsigned char trail = static_cast<unsigned char>(code & 0xFF);
  // Only GB2312 cells: the GBK extension codes between them are other characters.
  if (code < kLevel1Ranges[0].first || code > kLevel1Last || trail < 0xA1 || trail > 0xFE) return 0;
  char letter = 0;
  for (const InitialRange& range : kLevel1Ranges) {
    if (code < range.first) break;
    letter = range.letter;
  }
  return letter;
}

void ConvertToPinyinInitials(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead & 0x80) {
      // A lead byte at the very end pairs with the terminator.
      unsigned char trail = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
      out.push_back(GetPinyinInitial(static_cast<unsigned short>((lead << 8) | trail)));
      i += 2;
    } else {
      out.push_back(text[i]);
      ++i;
    }
  }
  text.swap(out);
}
