/*
 * Checks which key codes CaptureJpjlFirstKey turns into the first-key text: letters and digits are
 * taken as they are, the codes 0x60 to 0x69 become the digits 0 to 9, and any other key leaves the
 * text unchanged. It also checks that SetJpjlFirstKey replaces the whole text.
 */
#include "app/JpjlFirstKey.h"

#include <gtest/gtest.h>

namespace {

TEST(JpjlFirstKeyTest, KeyTable) {
  struct Case {
    UINT key;
    bool captured;
    const char* text;  // the first-key text afterwards; the previous one ("prev") when not captured
  };
  // Each accepted range is tested at both ends and just outside them: '@' and '[' border the
  // letters, '/' and ':' border the digits, and 0x6A follows 0x69.
  const Case cases[] = {
      {'A', true, "A"},  {'Z', true, "Z"},   {'0', true, "0"},    {'9', true, "9"},  {0x60, true, "0"},
      {0x69, true, "9"}, {0x6A, false, "prev"}, {'@', false, "prev"}, {'[', false, "prev"}, {'/', false, "prev"},
      {':', false, "prev"}, {0x0D, false, "prev"}, {0x1B, false, "prev"}, {0x20, false, "prev"},
  };
  for (const Case& c : cases) {
    // The text is reset before every case, so a rejected key shows up as "prev" left untouched.
    g_strJpjlFirstKey = "prev";
    EXPECT_EQ(CaptureJpjlFirstKey(c.key), c.captured) << c.key;
    EXPECT_STREQ(g_strJpjlFirstKey.GetString(), c.text) << c.key;
  }
}

TEST(JpjlFirstKeyTest, InputMethodTextReplacesTheWholeText) {
  g_strJpjlFirstKey = "6";
  SetJpjlFirstKey("茅台");
  EXPECT_STREQ(g_strJpjlFirstKey.GetString(), "茅台");
}

}  // namespace
