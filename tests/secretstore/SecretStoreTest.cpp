/*
 * Tests that secrets survive a protect and unprotect round trip through ProtectSecret and
 * UnprotectSecret, using a 32-byte key file kept under a temporary config folder. The key file is
 * made on the first protect. It must be a private, exactly 32-byte regular file, not a link, or
 * both calls refuse it. Every failure leaves the output string empty.
 */
#include "platform/sys/SecretStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempConfigHome.h"

namespace fs = std::filesystem;

namespace {

class SecretStoreTest : public ::testing::Test {
 protected:
  // Where GetSecretKeyPath is expected to point; the first test checks the two agree.
  std::string KeyPath() const { return home.path() + "/korvane/secret.key"; }

  // fs::permissions replaces the mode outright, so the file ends with exactly the given bits.
  void WriteKey(const std::string& bytes, fs::perms perms) const {
    fs::create_directories(home.path() + "/korvane");
    std::ofstream(KeyPath(), std::ios::binary) << bytes;
    fs::permissions(KeyPath(), perms);
  }

  // Uses EXPECT rather than ASSERT because gtest's fatal asserts only work in void functions; on
  // failure the empty blob is still returned.
  static std::string Protect(const std::string& plain) {
    std::string blob;
    EXPECT_TRUE(ProtectSecret(plain, blob));
    return blob;
  }

  // A fresh temporary config folder for each test, so no key exists when a test begins.
  TempConfigHome home;
};

TEST_F(SecretStoreTest, RoundTripCreatesAPrivateKeyOnFirstUse) {
  EXPECT_EQ(GetSecretKeyPath(), KeyPath());
  ASSERT_FALSE(fs::exists(KeyPath()));
  const std::string plain = "pa\xC3\xDC\xC2\xEB" "123";  // GBK text, as the login edit holds it
  std::string blob = Protect(plain);
  // One leading byte, twelve more, a ciphertext as long as the plain text, then sixteen trailing
  // bytes: nine bytes of plain give 1 + 12 + 9 + 16 = 38.
  EXPECT_EQ(blob.size(), 1 + 12 + plain.size() + 16);
  EXPECT_EQ(static_cast<unsigned char>(blob[0]), 1);
  EXPECT_EQ(blob.find(plain), std::string::npos);

  struct stat st;
  ASSERT_EQ(stat(KeyPath().c_str(), &st), 0);
  // Only the owner may read or write the new key.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);

  std::string back;
  ASSERT_TRUE(UnprotectSecret(blob, back));
  EXPECT_EQ(back, plain);
}

TEST_F(SecretStoreTest, EachProtectionUsesAFreshNonce) {
  std::string a = Protect("secret");
  std::string b = Protect("secret");
  EXPECT_NE(a, b);
  std::string back;
  EXPECT_TRUE(UnprotectSecret(a, back));
  EXPECT_TRUE(UnprotectSecret(b, back));
}

TEST_F(SecretStoreTest, EmptySecretRoundTrips) {
  std::string back = "x";
  ASSERT_TRUE(UnprotectSecret(Protect(""), back));
  EXPECT_EQ(back, "");
}

TEST_F(SecretStoreTest, AnyChangedByteFailsToUnprotect) {
  const std::string blob = Protect("password1");
  // Flipping the lowest bit of each byte in turn, header included, must fail, and the output must
  // come back cleared rather than kept.
  for (size_t i = 0; i < blob.size(); ++i) {
    std::string bad = blob;
    bad[i] = static_cast<char>(bad[i] ^ 0x01);
    std::string back = "untouched";
    EXPECT_FALSE(UnprotectSecret(bad, back)) << "byte " << i;
    EXPECT_TRUE(back.empty());
  }
}

TEST_F(SecretStoreTest, ShortOrForeignBlobsFail) {
  const std::string blob = Protect("password1");
  std::string back;
  // With "password1" the blob is 38 bytes; 28 bytes is one short of the 29 an empty secret needs.
  // The last case has the right leading byte nowhere.
  for (const std::string& bad : {std::string(), std::string("\x01"), blob.substr(0, 28), blob.substr(0, blob.size() - 1),
                                 blob + "x", std::string(40, '\0')}) {
    EXPECT_FALSE(UnprotectSecret(bad, back)) << bad.size();
  }
}

TEST_F(SecretStoreTest, AnotherUsersKeyCannotOpenTheBlob) {
  const std::string blob = Protect("password1");
  fs::remove(KeyPath());
  std::string back;
  EXPECT_FALSE(UnprotectSecret(blob, back)) << "no key: nothing to open with, and no key is made";
  EXPECT_FALSE(fs::exists(KeyPath()));
  // A fresh random key, which cannot open a blob sealed under the removed one.
  Protect("other");  // makes a new key
  EXPECT_FALSE(UnprotectSecret(blob, back));
}

TEST_F(SecretStoreTest, KeyFilesThatAreNotPrivateOrNotAKeyAreRefused) {
  struct Case {
    const char* what;
    std::string bytes;
    fs::perms perms;
  };
  const fs::perms owner = fs::perms::owner_read | fs::perms::owner_write;
  const Case cases[] = {
      {"group-readable", std::string(32, 'k'), owner | fs::perms::group_read},
      {"world-readable", std::string(32, 'k'), owner | fs::perms::others_read},
      {"too short", std::string(31, 'k'), owner},
      {"too long", std::string(33, 'k'), owner},
      {"empty", std::string(), owner},
  };
  for (const Case& c : cases) {
    WriteKey(c.bytes, c.perms);
    std::string blob = "unchanged";
    EXPECT_FALSE(ProtectSecret("pw", blob)) << c.what;
    EXPECT_TRUE(blob.empty()) << c.what;
    // Refusal must neither rewrite nor replace the bad key file.
    EXPECT_EQ(fs::file_size(KeyPath()), c.bytes.size()) << c.what << ": a refused key is left alone";
  }
}

TEST_F(SecretStoreTest, KeyFileReachedThroughALinkIsRefused) {
  const std::string blob = Protect("pw");
  fs::rename(KeyPath(), home.path() + "/elsewhere.key");
  fs::create_symlink(home.path() + "/elsewhere.key", KeyPath());
  std::string back;
  EXPECT_FALSE(UnprotectSecret(blob, back));
}

TEST_F(SecretStoreTest, NoConfigFolderMeansNoProtection) {
  const char* savedHome = std::getenv("HOME");
  std::string homeCopy = savedHome ? savedHome : "";
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  std::string blob;
  EXPECT_EQ(GetSecretKeyPath(), "");
  EXPECT_FALSE(ProtectSecret("pw", blob));
  if (savedHome) setenv("HOME", homeCopy.c_str(), 1);
  // Puts the temporary folder back as the config home, since HOME and XDG_CONFIG_HOME were both
  // unset above.
  setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
}

}  // namespace
