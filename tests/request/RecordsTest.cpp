/*
 * Pins byte-level behaviour of the fixed-size records: what a fresh CStockInfo holds, that copying
 * duplicates every byte, where its stock flag is read, how CopyBoundedText cuts and pads, and that
 * the other records start zeroed. Several checks walk raw bytes, so padding counts too.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "net/RequestRecords.h"

TEST(RecordsTest, FreshStockInfoHoldsTheServerDefaults) {
  CStockInfo info;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&info);
  for (size_t i = 0; i < sizeof(info); ++i) {
    // A new field with a non-zero default, or a layout change that moves these three bytes, fails
    // here with the byte's offset.
    unsigned char expected = i == 0 ? 'U' : i == 1 ? 'S' : i == 160 ? '0' : 0;
    ASSERT_EQ(bytes[i], expected) << "byte " << i;
  }
}

TEST(RecordsTest, StockInfoCopiesEveryByte) {
  CStockInfo a;
  // Filling with 0x5A first makes padding and all members non-zero, so memcmp catches a copy that
  // skips any byte.
  std::memset(static_cast<void*>(&a), 0x5A, sizeof(a));
  CStockInfo b(a);
  CStockInfo c;
  c = a;
  EXPECT_EQ(0, std::memcmp(&a, &b, sizeof(a)));
  EXPECT_EQ(0, std::memcmp(&a, &c, sizeof(a)));
}

TEST(RecordsTest, StockFlagIsAnUpperCaseYAtCharacter28) {
  const struct {
    const char* varieties;
    bool flag;
  } cases[] = {
      {"0000000000000000000000000000Y", true},
      {"0000000000000000000000000000Y111", true},
      {"0000000000000000000000000000y", false},
      {"0000000000000000000000000000N", false},
      {"000000000000000000000000000Y", false},  // 28 characters: no character 28
      {"", false},
  };
  for (const auto& c : cases) {
    CStockInfo info;
    CopyBoundedText(info.szVarieties, sizeof(info.szVarieties), c.varieties);
    EXPECT_EQ(c.flag, info.IsFlagY()) << c.varieties;
  }
}

TEST(RecordsTest, BoundedTextIsCutAndPadded) {
  char field[4];
  std::memset(field, 'x', sizeof(field));
  // The copy keeps at most size - 1 characters and always ends with a NUL: "ABCDEFG" into 4 bytes
  // gives "ABC".
  CopyBoundedText(field, sizeof(field), "ABCDEFG");
  EXPECT_EQ(0, std::memcmp(field, "ABC\0", 4));
  // Copying stops at the first NUL in the view, and the rest of the field is zero-filled,
  // overwriting the earlier 'B' and 'C'.
  CopyBoundedText(field, sizeof(field), std::string_view("A\0BC", 4));
  EXPECT_EQ(0, std::memcmp(field, "A\0\0\0", 4));
}

TEST(RecordsTest, FreshRecordsAreAllZero) {
  CorpActionRecord action;
  TickPoint point;
  const unsigned char* a = reinterpret_cast<const unsigned char*>(&action);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(&point);
  for (size_t i = 0; i < sizeof(action); ++i) ASSERT_EQ(0, a[i]);
  for (size_t i = 0; i < sizeof(point); ++i) ASSERT_EQ(0, p[i]);
}
