#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "common/Md5Digest.h"

namespace {

std::string Md5Hex(const std::string& bytes) {
  CMd5Digest digest;
  digest.Compute(bytes.data(), static_cast<int>(bytes.size()));
  return digest.ToHexString();
}

TEST(Md5DigestTest, Rfc1321Suite) {
  const struct {
    const char* input;
    const char* digest;
  } suite[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : suite) EXPECT_EQ(Md5Hex(c.input), c.digest) << '"' << c.input << '"';
}

// Lengths around the block and padding boundaries: 55 bytes still take the length in the same block,
// 56 and more need a second one.
TEST(Md5DigestTest, PaddingBoundaries) {
  const struct {
    size_t length;
    const char* digest;
  } cases[] = {
      {55, "ef1772b6dff9a122358552954ad0df65"},
      {56, "3b0c8ac703f828b04c6c197006d17218"},
      {57, "652b906d60af96844ebd21b674f35e93"},
      {63, "b06521f39153d618550606be297466d5"},
      {64, "014842d480b571495a4a0363793f7367"},
      {65, "c743a45e0d2e6a95cb859adae0248435"},
      {128, "e510683b3f5ffe4093d021808bc6ff70"},
  };
  for (const auto& c : cases) EXPECT_EQ(Md5Hex(std::string(c.length, 'a')), c.digest) << c.length;
}

TEST(Md5DigestTest, GbkBytesAndBadArguments) {
  // "密码" in GBK: C3 DC C2 EB. The digest is of those bytes, not of their UTF-8 form.
  EXPECT_EQ(Md5Hex("\xC3\xDC\xC2\xEB"), "d2293e30f0c964c5f6242486aa8a483c");
  CMd5Digest digest;
  digest.Compute(nullptr, 5);
  EXPECT_EQ(digest.ToHexString(), "d41d8cd98f00b204e9800998ecf8427e");
  digest.Compute("abc", -1);
  EXPECT_EQ(digest.ToHexString(), "d41d8cd98f00b204e9800998ecf8427e");
}

// A message of many blocks with every byte value in it.
TEST(Md5DigestTest, LongBinaryMessage) {
  std::string text(1000, '\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7);
  EXPECT_EQ(Md5Hex(text), "de809ff794e91b68f9e91a2b7030bcb0");
}

}  // namespace
