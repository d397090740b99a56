// Strings and scalars in the archive: the three length forms byte by byte, reading hand-built and
// damaged prefixes.
#include <gtest/gtest.h>

#include "tests/archive/ArchiveTestSupport.h"

namespace {

struct LengthForm {
  int length;
  std::string prefix;  // expected bytes before the text
};

// Lengths below 255 take one byte. Lengths 255 through 0xFFFD take the escape 0xFF and a 16-bit
// length. Lengths from 0xFFFE up take 0xFF, 0xFFFF and a 32-bit length. For example, 300 is
// written as FF 2C 01 and 70000 as FF FF FF 70 11 01 00. The 16-bit values 0xFFFE and 0xFFFF are
// therefore never used as plain lengths.
TEST(ArchiveString, WritesTheShortestOfTheThreeLengthForms) {
  const LengthForm cases[] = {
      {0, Byte(0)},
      {1, Byte(1)},
      {254, Byte(254)},
      {255, Byte(0xFF) + Le16(255)},
      {300, Byte(0xFF) + Le16(300)},
      {0xFFFD, Byte(0xFF) + Le16(0xFFFD)},
      {0xFFFE, Byte(0xFF) + Le16(0xFFFF) + Le32(0xFFFE)},
      {70000, Byte(0xFF) + Le16(0xFFFF) + Le32(70000)},
  };
  for (const LengthForm& c : cases) {
    SCOPED_TRACE(c.length);
    CString text(std::string(static_cast<size_t>(c.length), 'x'));
    std::string bytes = StoreBytes([&](CArchive& ar) { ar << text; });
    // The total is exactly the prefix plus one byte per character, so no terminator or padding
    // follows the text.
    ASSERT_EQ(bytes.size(), c.prefix.size() + static_cast<size_t>(c.length));
    EXPECT_EQ(bytes.substr(0, c.prefix.size()), c.prefix);

    CMemFile in(bytes);
    CArchive ar(&in, CArchive::load);
    CString back;
    ar >> back;
    EXPECT_FALSE(ar.IsError());
    EXPECT_EQ(back, text);
    // Nothing is left over, so the reader consumed exactly the prefix and the text that the writer
    // produced.
    EXPECT_EQ(ar.GetRemaining(), 0u);
  }
}

TEST(ArchiveString, ReadsEveryLengthFormEvenWhereALongerOneWasUsed) {
  // Another writer may use a longer form than needed; the text is the same.
  const std::string forms[] = {
      Byte(3) + "abc",
      Byte(0xFF) + Le16(3) + "abc",
      Byte(0xFF) + Le16(0xFFFF) + Le32(3) + "abc",
  };
  for (const std::string& bytes : forms) {
    // The zero-length string and "tail" after each form check that the reader stops right after
    // the text; the second string reads as empty, and "tail" stays unread.
    CMemFile in(bytes + Byte(0) + "tail");
    CArchive ar(&in, CArchive::load);
    CString a, b;
    ar >> a >> b;
    EXPECT_FALSE(ar.IsError());
    EXPECT_EQ(a, "abc");
    EXPECT_EQ(b, "");
  }
}

TEST(ArchiveString, GbkBytesPassUnchanged) {
  // The explicit length keeps the embedded NUL; the bytes must come back unchanged, with no
  // code-page conversion.
  CString text("\xC4\xE3\xBA\xC3\x00z", 6);  // GBK text with an embedded NUL
  std::string bytes = StoreBytes([&](CArchive& ar) { ar << text; });
  EXPECT_EQ(bytes, Byte(6) + std::string("\xC4\xE3\xBA\xC3\x00z", 6));
  CMemFile in(bytes);
  CArchive ar(&in, CArchive::load);
  CString back;
  ar >> back;
  EXPECT_EQ(back.GetLength(), 6);
  EXPECT_EQ(back.str(), text.str());
}

struct BadString {
  const char* what;
  std::string bytes;
  int error;
};

// Each case must end with the given error and with the target emptied of "before". Truncated input
// gives endOfFile, even with a 32-bit length of 0x01000000. A 32-bit length of 0xFFFFFFF0, the
// 16-bit 0xFFFE marker and the 32-bit 0xFFFFFFFF escape are refused as badString.
TEST(ArchiveString, DamagedPrefixesAreErrorsWithoutAllocating) {
  const BadString cases[] = {
      {"empty file", "", CArchive::endOfFile},
      {"escape without length", Byte(0xFF), CArchive::endOfFile},
      {"half a 16-bit length", Byte(0xFF) + Byte(3), CArchive::endOfFile},
      {"text shorter than its length", Byte(5) + "abc", CArchive::endOfFile},
      {"16-bit length past the end", Byte(0xFF) + Le16(0xFFFD) + "abc", CArchive::endOfFile},
      {"32-bit length past the end", Byte(0xFF) + Le16(0xFFFF) + Le32(0x01000000) + "abc", CArchive::endOfFile},
      {"huge 32-bit length", Byte(0xFF) + Le16(0xFFFF) + Le32(0xFFFFFFF0u), CArchive::badString},
      {"wide-character marker", Byte(0xFF) + Le16(0xFFFE) + Byte(2) + "ab", CArchive::badString},
      {"64-bit form", Byte(0xFF) + Le16(0xFFFF) + Le32(0xFFFFFFFFu) + std::string(8, '\0'), CArchive::badString},
  };
  for (const BadString& c : cases) {
    SCOPED_TRACE(c.what);
    CMemFile in(c.bytes);
    CArchive ar(&in, CArchive::load);
    CString text("before");
    ar >> text;
    EXPECT_EQ(ar.GetError(), c.error);
    EXPECT_TRUE(text.IsEmpty());
    // The error is sticky: later reads give nothing.
    int n = 7;
    // The earlier error makes this read fail too, and n is zeroed rather than left at 7.
    ar >> n;
    EXPECT_EQ(n, 0);
  }
}

TEST(ArchiveScalars, LittleEndianRoundTrip) {
  std::string bytes = StoreBytes([](CArchive& ar) {
    ar << static_cast<BYTE>(0xAB) << static_cast<WORD>(0x1234) << -2 << static_cast<DWORD>(0x89ABCDEFu)
       << static_cast<LONGLONG>(-5000000000LL) << 1.5f << -2.25;
  });
  // The first 11 bytes are 1 + 2 + 4 + 4. The int -2 appears as its two's-complement bytes FE FF
  // FF FF.
  EXPECT_EQ(bytes.substr(0, 11), Byte(0xAB) + Le16(0x1234) + Le32(0xFFFFFFFEu) + Le32(0x89ABCDEFu));
  // LONGLONG and double take 8 bytes each and float takes 4, for 31 bytes in all.
  ASSERT_EQ(bytes.size(), 1u + 2 + 4 + 4 + 8 + 4 + 8);

  CMemFile in(bytes);
  CArchive ar(&in, CArchive::load);
  BYTE b;
  WORD w;
  int i;
  DWORD d;
  LONGLONG ll;
  float f;
  double x;
  ar >> b >> w >> i >> d >> ll >> f >> x;
  EXPECT_FALSE(ar.IsError());
  EXPECT_EQ(b, 0xAB);
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(i, -2);
  EXPECT_EQ(d, 0x89ABCDEFu);
  EXPECT_EQ(ll, -5000000000LL);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(x, -2.25);
}

// Only two of the four bytes exist, so the int is zeroed instead of half-filled.
TEST(ArchiveScalars, ShortReadZeroFillsAndReportsEndOfFile) {
  CMemFile in(std::string("\x01\x02", 2));
  CArchive ar(&in, CArchive::load);
  int n = -1;
  ar >> n;
  EXPECT_EQ(ar.GetError(), CArchive::endOfFile);
  EXPECT_EQ(n, 0);
}

TEST(ArchiveScalars, LargeBlocksCrossTheBuffer) {
  std::string block(10000, '\0');
  // The byte values i*7 are truncated to char, so the pattern varies and a shifted or repeated
  // chunk would not compare equal.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7);
  std::string bytes = StoreBytes([&](CArchive& ar) {
    ar << 1;
    ar.Write(block.data(), static_cast<UINT>(block.size()));
    ar << 2;
  });
  ASSERT_EQ(bytes.size(), block.size() + 8);
  CMemFile in(bytes);
  // With a 512-byte buffer, the 10000-byte block spans many refills; the ints on either side check
  // that nothing is lost or shifted at the seams.
  CArchive ar(&in, CArchive::load, 512);
  int a = 0, b = 0;
  std::string back(block.size(), '\0');
  ar >> a;
  EXPECT_EQ(ar.Read(back.data(), static_cast<UINT>(back.size())), block.size());
  ar >> b;
  EXPECT_FALSE(ar.IsError());
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(back, block);
}

TEST(ArchiveMode, StoringIntoALoadingArchiveAndLoadingFromAStoringOneAreRefused) {
  CMemFile in(Le32(5));
  CArchive loading(&in, CArchive::load);
  loading << 1;
  EXPECT_EQ(loading.GetError(), CArchive::wrongMode);
  // The refused store must not touch the file's bytes.
  EXPECT_EQ(in.GetData(), Le32(5));

  CMemFile out;
  CArchive storing(&out, CArchive::store);
  int n = 9;
  storing >> n;
  EXPECT_EQ(storing.GetError(), CArchive::wrongMode);
  EXPECT_EQ(n, 0);
  // Close reports failure once the archive holds an error.
  EXPECT_FALSE(storing.Close());
}

// After the count is read, 40 bytes remain. CheckCount passes while count times size fits: 40×1
// and 10×4 both equal 40. 1000000×1 does not fit, so it fails and sets badCount.
TEST(ArchiveCount, CountsAreBoundedByTheBytesThatRemain) {
  CMemFile in(Le32(1000000) + std::string(40, 'x'));
  CArchive ar(&in, CArchive::load);
  int n = 0;
  ar >> n;
  EXPECT_TRUE(ar.CheckCount(40, 1));
  EXPECT_TRUE(ar.CheckCount(10, 4));
  EXPECT_FALSE(ar.CheckCount(static_cast<ULONGLONG>(n), 1));
  EXPECT_EQ(ar.GetError(), CArchive::badCount);
}

}  // namespace
