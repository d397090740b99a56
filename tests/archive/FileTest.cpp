// CFile on disk: a save replaces the old file only when it completed; reading archives from disk.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>

#include "tests/archive/ArchiveTestSupport.h"
#include "tests/support/TempAppDir.h"

namespace {

constexpr UINT kSaveFlags = CFile::modeCreate | CFile::modeWrite | CFile::typeBinary;

// The entries are sorted so the comparison with an expected list does not depend on readdir's
// order. A folder that cannot be opened gives an empty list.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class FileSave : public ::testing::Test {
 protected:
  // Each test starts with data.dat holding "OLD" in a fresh temporary folder, so a save can be
  // checked against the old content.
  void SetUp() override { dir.write("data.dat", "OLD"); }
  std::string Path() const { return dir.file("data.dat"); }
  TempAppDir dir;
};

TEST_F(FileSave, CompletedSaveReplacesTheFileAndLeavesNoTemporary) {
  CFile file;
  ASSERT_TRUE(file.Open(Path().c_str(), kSaveFlags));
  {
    CArchive ar(&file, CArchive::store);
    ar << CString("NEW") << 7;
    ar.Close();
  }
  // Even after the archive is closed, the old content stays until CFile::Close commits.
  EXPECT_EQ(dir.read("data.dat"), "OLD");  // nothing visible before the save is closed
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(dir.read("data.dat"), Byte(3) + "NEW" + Le32(7));
  // Only data.dat is left, so the save leaves no other file behind.
  EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"data.dat"});
}

TEST_F(FileSave, NewFileIsCreated) {
  CFile file;
  ASSERT_TRUE(file.Open(dir.file("fresh.dat").c_str(), kSaveFlags));
  EXPECT_TRUE(file.Write("abc", 3));
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(dir.read("fresh.dat"), "abc");
}

// There are four ways a save can stop short: an abort, an archive error and then a close, an
// abandoned archive, and a marked failure followed by the destructor. After each, the old content
// and a folder with only data.dat remain.
TEST_F(FileSave, UnfinishedSavesKeepTheOldFile) {
  struct Case {
    const char* what;
    void (*finish)(CFile&);
  };
  const Case cases[] = {
      {"aborted", [](CFile& f) { f.Abort(); }},
      {"archive failed, then closed",
       [](CFile& f) {
         CArchive ar(&f, CArchive::store);
         ar << 1;
         ar.SetError(CArchive::writeFault);
         ar.Close();
         EXPECT_FALSE(f.Close());
       }},
      {"archive abandoned",
       [](CFile& f) {
         CArchive ar(&f, CArchive::store);
         ar << 1;
         ar.Abort();
         EXPECT_FALSE(f.Close());
       }},
      {"failed, then destroyed", [](CFile& f) { f.MarkFailed(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      CFile file;
      ASSERT_TRUE(file.Open(Path().c_str(), kSaveFlags));
      ASSERT_TRUE(file.Write("partial", 7));
      // The call runs inside the block so the CFile destructor has run before the checks below.
      c.finish(file);
    }
    EXPECT_EQ(dir.read("data.dat"), "OLD");
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"data.dat"});
  }
}

// There is no explicit Close. ar is destroyed before file, and the four bytes still reach disk.
TEST_F(FileSave, DestroyingAnIntactSaveCommitsIt) {
  {
    CFile file;
    ASSERT_TRUE(file.Open(Path().c_str(), kSaveFlags));
    CArchive ar(&file, CArchive::store);
    ar << 5;
  }
  EXPECT_EQ(dir.read("data.dat"), Le32(5));
}

TEST_F(FileSave, OpenFailuresAreReturned) {
  CFile file;
  EXPECT_FALSE(file.Open(dir.file("missing.dat").c_str(), CFile::modeRead));
  // A folder opened for reading, a path under folders that do not exist, and an empty path all
  // fail like a missing file.
  EXPECT_FALSE(file.Open(dir.path().c_str(), CFile::modeRead));  // a folder
  EXPECT_FALSE(file.Open(dir.file("no/such/folder.dat").c_str(), kSaveFlags));
  EXPECT_FALSE(file.Open("", CFile::modeRead));
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(FileSave, ArchiveReadsFromDiskAcrossItsBuffer) {
  std::string bytes;
  // Each record is 6 bytes, length 5 then "code" and a digit, so 3000 bytes in all. They do not
  // divide evenly into 64-byte buffers, so some records straddle a refill.
  for (int i = 0; i < 500; ++i) bytes += Byte(5) + "code" + static_cast<char>('0' + i % 10);
  dir.write("codes.dat", bytes);
  CFile file;
  ASSERT_TRUE(file.Open(dir.file("codes.dat").c_str(), CFile::modeRead | CFile::shareDenyWrite));
  EXPECT_EQ(file.GetLength(), bytes.size());
  CArchive ar(&file, CArchive::load, 64);
  for (int i = 0; i < 500; ++i) {
    CString code;
    ar >> code;
    ASSERT_EQ(code, CString("code") + static_cast<char>('0' + i % 10));
  }
  EXPECT_FALSE(ar.IsError());
  EXPECT_EQ(ar.GetRemaining(), 0u);
  CString past;
  ar >> past;
  // One read past the last record sets endOfFile.
  EXPECT_EQ(ar.GetError(), CArchive::endOfFile);
}

}  // namespace
