/*
 * Tests how user.dat is read and written, using the layout that Record builds: a 132-byte record
 * with the user name in bytes 0 to 63, a cleartext password field in bytes 64 to 127 and an int32
 * flag at 128. When the password is saved, a 4-byte length and a blob from ProtectSecret follow
 * the record. Reading fills a UserRecord even from damaged files, and rewrites the file when it
 * finds a cleartext password. TempConfigHome gives each test its own key store, and TempAppDir
 * gives it its own program folder.
 */
#include "app/UserFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/sys/SecretStore.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TempConfigHome.h"

namespace {

std::string Record(const std::string& user, const std::string& clearPassword, int32_t flag) {
  // The buffer is zero-filled first, so short fields end with a NUL, while a 64-character user
  // name fills its field with no terminator.
  std::string bytes(132, '\0');
  std::memcpy(bytes.data(), user.data(), user.size());
  std::memcpy(bytes.data() + 64, clearPassword.data(), clearPassword.size());
  std::memcpy(bytes.data() + 128, &flag, 4);
  return bytes;
}

// The four bytes are copied straight from the uint32, so they come in the host's byte order.
std::string Length(uint32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); }

std::string Protected(const std::string& plain) {
  std::string blob;
  // A failed ProtectSecret fails the calling test at once instead of giving a silent empty blob.
  EXPECT_TRUE(ProtectSecret(plain, blob));
  return blob;
}

UserRecord MakeRecord(const std::string& user, const std::string& password, int32_t flag) {
  UserRecord r;
  // The whole struct is zeroed, and strncpy copies at most 63 bytes, so both strings always keep a
  // terminating NUL.
  std::memset(&r, 0, sizeof(r));
  std::strncpy(r.szUser, user.c_str(), 63);
  std::strncpy(r.szPassword, password.c_str(), 63);
  r.nSavePassword = flag;
  return r;
}

class UserFileTest : public ::testing::Test {
 protected:
  TempConfigHome configHome;
  TempAppDir dir;
};

TEST_F(UserFileTest, PathIsBesideTheProgram) { EXPECT_EQ(GetUserFilePath(), dir.file("user.dat")); }

// Every kind of file the login window may meet, and what it shows for it.
TEST_F(UserFileTest, ReadCodecTable) {
  struct Case {
    const char* what;
    std::function<std::string()> file;  // nullptr: no file
    bool read;
    const char* user;
    const char* password;
    int32_t flag;
  };
  // Each case gives the expected return and fields; a failed read leaves all of them empty, and a
  // 64-byte user name comes back cut to 63 characters.
  const Case cases[] = {
      {"no file", nullptr, false, "", "", 0},
      {"flag 0", [] { return Record("13800001111", "", 0); }, true, "13800001111", "", 0},
      {"flag 1 with protected password",
       [] {
         std::string blob = Protected("pw123456");
         return Record("13800001111", "", 1) + Length(blob.size()) + blob;
       },
       true, "13800001111", "pw123456", 1},
      {"legacy password in clear", [] { return Record("13800001111", "oldpass", 1); }, true, "13800001111",
       "oldpass", 1},
      {"legacy clear field but flag 0", [] { return Record("13800001111", "oldpass", 0); }, true, "13800001111", "",
       0},
      {"flag 1 and nothing after the record", [] { return Record("13800001111", "", 1); }, true, "13800001111", "",
       1},
      {"truncated record", [] { return Record("13800001111", "", 0).substr(0, 131); }, false, "", "", 0},
      {"empty file", [] { return std::string(); }, false, "", "", 0},
      {"length field cut short", [] { return Record("13800001111", "", 1) + "\x05\x00"; }, true, "13800001111", "",
       1},
      {"length beyond the file",
       [] {
         std::string blob = Protected("pw123456");
         // The length is one byte longer than the blob, so the reader runs past the file's end and
         // keeps the record without a password.
         return Record("13800001111", "", 1) + Length(blob.size() + 1) + blob;
       },
       true, "13800001111", "", 1},
      {"huge length", [] { return Record("13800001111", "", 1) + Length(0xFFFFFFFFu) + "abc"; }, true, "13800001111",
       "", 1},
      {"unprotect failure (damaged)",
       [] {
         std::string blob = Protected("pw123456");
         // One bit in the middle of the blob is flipped, so unprotecting it fails.
         blob[blob.size() / 2] ^= 0x40;
         return Record("13800001111", "", 1) + Length(blob.size()) + blob;
       },
       true, "13800001111", "", 1},
      {"unprotect failure (not a blob)", [] { return Record("13800001111", "", 1) + Length(8) + "pw123456"; }, true,
       "13800001111", "", 1},
      {"user name without terminator", [] { return Record(std::string(64, '7'), "", 0); }, true,
       "777777777777777777777777777777777777777777777777777777777777777", "", 0},
      {"other non-zero flag ticks the box without a password", [] { return Record("13800001111", "", 2); }, true,
       "13800001111", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.file("user.dat");
    // The old file is removed so each case starts without it, which the no-file case depends on.
    std::remove(path.c_str());
    if (c.file) dir.write("user.dat", c.file());
    // The record is first filled with junk and flag 9, so each case shows which fields the reader
    // sets or clears.
    UserRecord r = MakeRecord("junk", "junk", 9);
    EXPECT_EQ(ReadUserFile(path, r), c.read);
    EXPECT_STREQ(r.szUser, c.user);
    EXPECT_STREQ(r.szPassword, c.password);
    EXPECT_EQ(r.nSavePassword, c.flag);
  }
}

TEST_F(UserFileTest, LegacyClearPasswordIsProtectedAsSoonAsItIsRead) {
  dir.write("user.dat", Record("13800001111", "oldpass", 1));
  UserRecord r;
  ASSERT_TRUE(ReadUserFile(dir.file("user.dat"), r));

  const std::string bytes = dir.read("user.dat");
  // After a read, the file holds the record plus a 4-byte length plus a blob, its cleartext field
  // is zeroed, and the old password text is gone.
  ASSERT_GT(bytes.size(), 136u);
  EXPECT_EQ(bytes.substr(64, 64), std::string(64, '\0'));
  EXPECT_EQ(bytes.find("oldpass"), std::string::npos);
  UserRecord again;
  ASSERT_TRUE(ReadUserFile(dir.file("user.dat"), again));
  EXPECT_STREQ(again.szPassword, "oldpass");
  EXPECT_EQ(again.nSavePassword, 1);
}

TEST_F(UserFileTest, ClearPasswordNotToBeRememberedIsWipedFromTheFile) {
  dir.write("user.dat", Record("13800001111", "oldpass", 0));
  UserRecord r;
  ASSERT_TRUE(ReadUserFile(dir.file("user.dat"), r));
  // With flag 0, a cleartext password is dropped and the file is rewritten to the bare record.
  EXPECT_EQ(dir.read("user.dat"), Record("13800001111", "", 0));
}

TEST_F(UserFileTest, WriteWithoutSavedPasswordHoldsOnlyTheRecord) {
  ASSERT_TRUE(WriteUserFile(dir.file("user.dat"), MakeRecord("13800001111", "typed", 0)));
  // A typed password is not stored when the flag is 0.
  EXPECT_EQ(dir.read("user.dat"), Record("13800001111", "", 0));
}

TEST_F(UserFileTest, WriteWithSavedPasswordRoundTrips) {
  // 63 characters is the longest password that fits the 64-byte field with its terminator.
  const std::string password(63, 'p');
  ASSERT_TRUE(WriteUserFile(dir.file("user.dat"), MakeRecord("13800001111", password, 1)));
  const std::string bytes = dir.read("user.dat");
  EXPECT_EQ(bytes.substr(0, 132), Record("13800001111", "", 1));
  uint32_t n = 0;
  std::memcpy(&n, bytes.data() + 132, 4);
  // The file size is the 132-byte record plus 4 length bytes plus n blob bytes.
  EXPECT_EQ(bytes.size(), 136u + n);
  EXPECT_EQ(bytes.find(password), std::string::npos);

  UserRecord r;
  ASSERT_TRUE(ReadUserFile(dir.file("user.dat"), r));
  EXPECT_STREQ(r.szUser, "13800001111");
  EXPECT_EQ(std::string(r.szPassword), password);
  EXPECT_EQ(r.nSavePassword, 1);
}

TEST_F(UserFileTest, WriteReplacesALongerOldFile) {
  ASSERT_TRUE(WriteUserFile(dir.file("user.dat"), MakeRecord("13800001111", "pw", 1)));
  // The shorter second write must truncate the file, leaving no tail from the first.
  ASSERT_TRUE(WriteUserFile(dir.file("user.dat"), MakeRecord("139", "", 0)));
  EXPECT_EQ(dir.read("user.dat"), Record("139", "", 0));
}

TEST_F(UserFileTest, PasswordThatCannotBeProtectedIsNotWritten) {
  // A key file readable by others is refused, so nothing can be protected.
  const std::string keyFolder = configHome.path() + "/korvane";
  std::filesystem::create_directories(keyFolder);
  {
    std::ofstream key(keyFolder + "/secret.key", std::ios::binary);
    key << std::string(32, 'k');
  }
  std::filesystem::permissions(keyFolder + "/secret.key", std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write |
                                                              std::filesystem::perms::others_read);
  EXPECT_FALSE(WriteUserFile(dir.file("user.dat"), MakeRecord("13800001111", "pw", 1)));
  // The write reports failure, but the record with flag 1 is still written and no password follows
  // it.
  EXPECT_EQ(dir.read("user.dat"), Record("13800001111", "", 1));
}

TEST_F(UserFileTest, WriteIntoAMissingFolderFails) {
  // A missing parent folder is not created, so the write fails.
  EXPECT_FALSE(WriteUserFile(dir.file("no/such/user.dat"), MakeRecord("1", "", 0)));
}

}  // namespace
