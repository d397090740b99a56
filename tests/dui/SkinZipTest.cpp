// The skin zip: read from the resource linked into the program, by names with either slash and any
// case, through the skin index, with the folder behind it; zips that are not the program's skin
// (names outside the skin, entries of impossible size, not a zip at all) are refused with a log line
// and leave the previous zip in place.
#include <gtest/gtest.h>
#include <zip.h>

#include <dirent.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/Log.h"
#include "platform/dui/UIResource.h"
#include "platform/win/FileSystem.h"
#include "tests/support/TempAppDir.h"

namespace {

// A zip of the given entries, written with libzip into a file of the temp folder and read back.
std::string MakeZip(const TempAppDir& dir, const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string path = dir.file("fixture.zip");
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  EXPECT_NE(archive, nullptr);
  for (const auto& [name, bytes] : entries) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    EXPECT_GE(index, 0) << name;
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  EXPECT_EQ(zip_close(archive), 0);
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(path, bytes));
  return bytes;
}

// Makes the zip's first entry claim an uncompressed size of 2 GiB in both of its headers.
std::string ForgeHugeSize(std::string zip) {
  auto patch = [&zip](const char* signature, size_t offset) {
    size_t at = zip.find(signature);
    ASSERT_NE(at, std::string::npos);
    const unsigned char huge[4] = {0x00, 0x00, 0x00, 0x80};
    std::memcpy(&zip[at + offset], huge, 4);
  };
  patch("PK\x03\x04", 22);
  patch("PK\x01\x02", 24);
  return zip;
}

std::string ReadLogs(const TempAppDir& dir) {
  std::string all;
  std::string folder = dir.file("Logs/");
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string bytes;
      if (e->d_name[0] != '.' && ReadWholeFile(folder + e->d_name, bytes)) all += bytes;
    }
    closedir(d);
  }
  return all;
}

class SkinZipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSkinZip();
    ClearSkinIndex();
    SetSkinResourcePath("");
  }
  void TearDown() override {
    ClearSkinZip();
    ClearSkinIndex();
  }
  TempAppDir dir;
};

TEST_F(SkinZipTest, TheLinkedSkinIsReadByAnySlashAndCaseAndThroughItsIndex) {
  ASSERT_TRUE(SetSkinZipFromResource("ZIPRES", 133));
  std::string bytes;
  ASSERT_TRUE(LoadSkinFile("MainFrm\\title\\close1.png", bytes));
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  std::string again;
  ASSERT_TRUE(LoadSkinFile("mainfrm/TITLE/Close1.PNG", again));
  EXPECT_EQ(again, bytes);

  ASSERT_TRUE(LoadSkinIndex("res.xml"));
  EXPECT_EQ(ResolveSkinName("XML_LOGIN"), "login.xml");
  std::string login, direct;
  ASSERT_TRUE(LoadSkinFile("XML_LOGIN", login));
  ASSERT_TRUE(LoadSkinFile("login.xml", direct));
  EXPECT_EQ(login, direct);
  EXPECT_NE(login.find("<Window"), std::string::npos);
}

TEST_F(SkinZipTest, TheFolderServesWhatTheZipDoesNotHold) {
  dir.write("only-in-folder.xml", "<Label/>");
  dir.write("res.xml", "not the zip's index");
  std::string bytes;
  EXPECT_TRUE(LoadSkinFile("only-in-folder.xml", bytes)) << "no zip: the folder";
  ASSERT_TRUE(SetSkinZipFromResource());
  EXPECT_TRUE(LoadSkinFile("only-in-folder.xml", bytes));
  EXPECT_EQ(bytes, "<Label/>");
  ASSERT_TRUE(LoadSkinFile("res.xml", bytes));
  EXPECT_NE(bytes, "not the zip's index") << "the zip's own file comes first";
  EXPECT_FALSE(LoadSkinFile("nowhere.xml", bytes));
}

TEST_F(SkinZipTest, NamesOutsideTheSkinAreNotRead) {
  dir.write("inside.xml", "x");
  for (const char* name : {"../inside.xml", "/etc/passwd", "a/../../inside.xml", "C:\\inside.xml", "..\\inside.xml"}) {
    std::string bytes;
    EXPECT_FALSE(LoadSkinFile(name, bytes)) << name;
  }
}

TEST_F(SkinZipTest, HostileZipsAreRefusedWithALogLineAndThePreviousZipStays) {
  InitLog();
  const std::string good = MakeZip(dir, {{"page.xml", "<Label/>"}});
  struct Case {
    const char* what;
    std::string zip;
  };
  const Case cases[] = {
      {"parent folder", MakeZip(dir, {{"page.xml", "<Label/>"}, {"../evil.xml", "x"}})},
      {"deep parent folder", MakeZip(dir, {{"a/../../evil.xml", "x"}})},
      {"absolute", MakeZip(dir, {{"/etc/evil.xml", "x"}})},
      {"backslash parent", MakeZip(dir, {{"..\\evil.xml", "x"}})},
      {"drive", MakeZip(dir, {{"C:/evil.xml", "x"}})},
      {"oversize entry", ForgeHugeSize(MakeZip(dir, {{"big.png", std::string(64, 'x')}}))},
      {"not a zip", std::string("PK\x03\x04 but nothing after it")},
      {"empty", std::string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(SetSkinZipData(good));
    EXPECT_FALSE(SetSkinZipData(c.zip));
    std::string bytes;
    EXPECT_TRUE(LoadSkinFile("page.xml", bytes)) << "the previous zip is still the skin";
    EXPECT_EQ(bytes, "<Label/>");
  }
  std::string logs = ReadLogs(dir);
  EXPECT_NE(logs.find("skin zip refused: entry name '../evil.xml' lies outside the skin"), std::string::npos) << logs;
  EXPECT_NE(logs.find("skin zip refused: entry 'big.png' is 2147483648 bytes"), std::string::npos) << logs;
  EXPECT_NE(logs.find("skin zip cannot be opened"), std::string::npos) << logs;
}

}  // namespace
