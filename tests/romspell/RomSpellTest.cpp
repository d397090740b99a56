/*
 * Exercises CRomSpell's matching of a typed pattern against a stock's code and name, its
 * per-letter character rows, and the free functions that map GB2312 codes to pinyin initials. The
 * Match table expects -1 for no match, 0 for patterns that match from the first character such as
 * "SH6" or "GZMT", and 10 for ones found further in such as "600", "ZMT" or "茅台". Names are two
 * bytes per Chinese character.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/RomSpell.h"

namespace {

// Lengths are byte counts, so "贵州茅台" is passed as 8 and a one-character name as 2.
int MatchOf(const CRomSpell& spell, const std::string& name, const char* code, const std::string& pattern) {
  int nameLength = static_cast<int>(name.size());
  int patternLength = static_cast<int>(pattern.size());
  return spell.Match(name.c_str(), nameLength, code, pattern.c_str(), patternLength);
}

class RomSpellTest : public ::testing::Test {
 protected:
  CRomSpell m_spell;
};

TEST_F(RomSpellTest, MatchCases) {
  struct Case {
    const char* name;
    const char* code;
    const char* pattern;
    int result;
  } cases[] = {
      // Code text first, whatever the name.
      {"贵州茅台", "SH600519", "600", 10},
      {"贵州茅台", "SH600519", "SH6", 0},
      {"贵州茅台", "SH600519", "SH600519XX", -1},
      // Initials of level-1 characters.
      {"贵州茅台", "SH600519", "GZMT", 0},
      {"贵州茅台", "SH600519", "GMT", 10},
      {"贵州茅台", "SH600519", "ZMT", 10},
      {"贵州茅台", "SH600519", "gzmt", 0},
      {"贵州茅台", "SH600519", "GZX", -1},
      {"贵州茅台", "SH600519", "TG", -1},
      // Typed Chinese characters and a mix.
      {"贵州茅台", "SH600519", "茅台", 10},
      {"贵州茅台", "SH600519", "贵州", 0},
      {"贵州茅台", "SH600519", "G州", 0},
      {"贵州茅台", "SH600519", "台茅", -1},
      // Literal bytes: the last pattern byte needs no alignment, earlier ones do.
      {"XAYZ", "US", "A", 0},
      {"XAYZ", "US", "AA", -1},
      {"XAYZ", "US", "AY", -1},
      // Typed forms: full-width digit 8 is a form of b.
      {"中８", "US", "B", 10},
      {"八一", "US", "8", -1},
      {"八一", "SZ000008", "8", 10},
      // Blanks.
      {"贵州茅台", "US", "   ", -1},
      {"  贵州", "US", "GZ", 0},
      {"    ", "US", "A", -1},
      {"贵州", "US", "G Z", 0},
      // Longer than the name.
      {"贵州", "US", "GZMTXYZ1234", -1},
  };
  // The name and pattern are streamed so a failing row of the table can be found.
  for (const Case& c : cases) {
    EXPECT_EQ(MatchOf(m_spell, c.name, c.code, c.pattern), c.result) << c.name << " / " << c.pattern;
  }
}

// A null name or pattern, or a zero length, gives -1, but a null code gives 0: the code is skipped
// and "A" still matches the name "A" from its start.
TEST_F(RomSpellTest, BadArguments) {
  int one = 1;
  int zero = 0;
  EXPECT_EQ(m_spell.Match(nullptr, one, "SH1", "A", one), -1);
  EXPECT_EQ(m_spell.Match("A", one, "SH1", nullptr, one), -1);
  EXPECT_EQ(m_spell.Match("A", zero, "SH1", "A", one), -1);
  EXPECT_EQ(m_spell.Match("A", one, "SH1", "A", zero), -1);
  EXPECT_EQ(m_spell.Match("A", one, nullptr, "A", one), 0);
}

// FindInLetterRow returns the byte offset of the character in the row of a letter index, 'o' - 'a'
// being 14. The string lists the o row in row order, so 欧 is found at 0, 鸥 at 2, and so on.
TEST_F(RomSpellTest, LetterRows) {
  const char* o = "欧鸥殴藕呕偶沤讴噢怄瓯耦";
  for (size_t at = 0; at < std::strlen(o); at += 2) {
    std::string probe(o + at, 2);
    EXPECT_EQ(m_spell.FindInLetterRow('o' - 'a', probe.c_str()), static_cast<int>(at));
  }
  // A probe straddling two characters is no character.
  std::string straddle(o + 1, 2);
  EXPECT_EQ(m_spell.FindInLetterRow('o' - 'a', straddle.c_str()), -1);

  // 会 opens the k row and also appears later in the h row, so one character can sit in several
  // rows.
  EXPECT_EQ(m_spell.FindInLetterRow('k' - 'a', "会"), 0);
  EXPECT_GT(m_spell.FindInLetterRow('h' - 'a', "会"), 0);
  // Full-width letters and digits and ASCII digits have places in rows too, such as ｉ in the i row
  // and 0 in the l row.
  EXPECT_EQ(m_spell.FindInLetterRow('i' - 'a', "ｉ"), 0);
  EXPECT_EQ(m_spell.FindInLetterRow('y' - 'a', "１"), 0);
  EXPECT_EQ(m_spell.FindInLetterRow('l' - 'a', "0"), 0);
  // Index 26 is past 'z', and an empty probe is no character; both give -1.
  EXPECT_EQ(m_spell.FindInLetterRow(26, "a"), -1);
  EXPECT_EQ(m_spell.FindInLetterRow(0, ""), -1);
  EXPECT_EQ(m_spell.FindInLetterRow('a' - 'a', "欧"), -1);
}

// Every GB2312 level-1 character sits in the row of its initial, and one-character names answer a
// one-letter pattern exactly as the rows do.
TEST_F(RomSpellTest, RowsAgreeWithInitialsAndMatch) {
  // Lead bytes 0xB0 to 0xF7 are swept with every third trail byte from 0xA1, and the lead goes
  // into the high byte of the code.
  for (unsigned lead = 0xB0; lead <= 0xF7; ++lead) {
    for (unsigned trail = 0xA1; trail <= 0xFE; trail += 3) {
      char ch[3] = {static_cast<char>(lead), static_cast<char>(trail), 0};
      char initial = GetPinyinInitial(static_cast<unsigned short>(lead << 8 | trail));
      if (initial && initial != 'o') {
        EXPECT_NE(m_spell.FindInLetterRow(static_cast<BYTE>(initial - 'a'), ch), -1) << std::hex << lead << trail;
      }
      // The code is empty, so only the name can match. The uppercase letter must match the
      // one-character name exactly when the character is in that letter's row. ASSERT stops at the
      // first disagreement.
      for (int letter = 0; letter < 26; ++letter) {
        std::string pattern(1, static_cast<char>('A' + letter));
        bool inRow = m_spell.FindInLetterRow(static_cast<BYTE>(letter), ch) != -1;
        ASSERT_EQ(MatchOf(m_spell, ch, "", pattern) >= 0, inRow) << std::hex << lead << trail << " " << pattern;
      }
    }
  }
}

// 0xB0C4 and 0xB0C5 mark where 'a' ends and 'b' starts, and 0xD7F9 is still 'z' while 0xD7FA gives
// 0. Trail bytes outside 0xA1 to 0xFE, ASCII pairs and the level-2 code 0xD8A1 also give 0.
TEST(PinyinInitialTest, CodeRanges) {
  struct Case {
    unsigned short code;
    char initial;
  } cases[] = {
      {0xB0A1, 'a'}, {0xB0C4, 'a'}, {0xB0C5, 'b'}, {0xB2C1, 'c'}, {0xBBF7, 'j'}, {0xC5B6, 'o'},
      {0xC5BE, 'p'}, {0xD4D1, 'z'}, {0xD7F9, 'z'}, {0xD7FA, 0},   {0xB0A0, 0},   {0xB040, 0},
      {0xD8A1, 0},   {0x4141, 0},   {0xB0FF, 0},   {0xB9F3, 'g'},
  };
  for (const Case& c : cases) EXPECT_EQ(GetPinyinInitial(c.code), c.initial) << std::hex << c.code;
}

// The string is rewritten in place with one letter per two-byte character, so 16 bytes become 12.
// A character with no initial becomes one NUL byte, which is how "a", the level-2 pair and "b"
// shrink from 4 bytes to 3. A lone trailing lead byte also becomes NUL, keeping a length of 2.
TEST(PinyinInitialTest, ConvertKeepsAsciiAndTurnsCharactersIntoLetters) {
  std::string host = "www.贵州茅台.com";
  ConvertToPinyinInitials(host);
  EXPECT_EQ(host, "www.gzmt.com");

  std::string other = std::string("a") + "\xD8\xA1" + "b";  // a level-2 character
  ConvertToPinyinInitials(other);
  EXPECT_EQ(other, std::string("a\0b", 3));

  std::string cut = "x\xB0";  // a lead byte at the end
  ConvertToPinyinInitials(cut);
  EXPECT_EQ(cut, std::string("x\0", 2));
}

}  // namespace
