#pragma once
// Finding a stock by what the user types: part of its code, part of its name, or the pinyin
// initials of the name's characters.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

class CRomSpell {
 public:
  CRomSpell();
  virtual ~CRomSpell();
  CRomSpell(const CRomSpell&) = delete;
  CRomSpell& operator=(const CRomSpell&) = delete;

  // 0 when the stock matches from the start, 10 when further in, -1 when it does not. `name` is the
  // stock's GBK name of nameLength bytes, `code` its code text ("SH600519"), `pattern` the typed text
  // (upper-cased by the caller) of patternLength bytes.
  int Match(const char* name, int& nameLength, const char* code, const char* pattern, int& patternLength) const;

  // -1 for a letter index outside 0-25 or no hit; 0 when the one- or two-byte probe occurs in the
  // letter's typed forms; otherwise the first even byte offset of the probe in the letter's row.
  int FindInLetterRow(BYTE letter, const char* probe) const;

  // What a name can answer to, worked out once per name: bit L (0-25) when some character of it
  // belongs to letter L or the upper-case letter stands in it as a byte, bit 26 + d when the digit d
  // stands in it. A typed text of letters and digits whose bits are not all here can match the name
  // only through the code (Match would answer -1 otherwise).
  uint64_t NameInitials(const char* name, int nameLength) const;
  // The bits a typed text of single bytes needs (upper-case letters and digits; other bytes need
  // none); 0 for a text with a double-byte character, which no mask decides.
  static uint64_t PatternInitials(const char* pattern, int patternLength);

  // The same for typed Chinese characters, worked out once per name: one bit (of a hash) for every
  // two neighbouring bytes of the name. Match looks for a typed double-byte character as it stands,
  // so a typed text can match a name whose pair bits lack one of its characters only through the code.
  static uint64_t NamePairs(const char* name, int nameLength);
  // The pair bits of the double-byte characters of a typed text, taken as Match walks it; 0 for a
  // text of single bytes.
  static uint64_t PatternPairs(const char* pattern, int patternLength);

 private:
  bool BelongsTo(unsigned letter, const char* name, int length, int at) const;

  std::string m_charRows[26];
  std::string m_typedRows[26];
  // For every probe (lead byte << 8 | second byte, 0 for a one-byte probe) the letters it belongs
  // to, one bit each: the answer of FindInLetterRow != -1 without scanning the rows per character.
  std::vector<uint32_t> m_letterMask;
};

// The lower-case initial of a GB2312 level-1 character (code = lead byte << 8 | trail byte), found by
// the code range of its initial; 0 for any other code.
char GetPinyinInitial(unsigned short code);

// Replaces every GBK double-byte character by its initial (a zero character outside level 1) and
// keeps single-byte characters.
void ConvertToPinyinInitials(std::string& text);
