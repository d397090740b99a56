// The crash-safe saves leave no copies behind: temporary files that a killed save left beside its
// target are removed by the next save of that target, a temporary file that a running save holds is
// not, and a temporary file is private to the user for as long as it exists.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>

#include "platform/mfc/AfxFile.h"
#include "platform/win/FileSystem.h"
#include "platform/win/SaveTemporary.h"
#include "tests/support/TempAppDir.h"

namespace {

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  closedir(dir);
  return names;
}

int Mode(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

bool SaveByReplace(const std::string& path, const std::string& bytes) { return ReplaceFileContents(path, bytes); }

bool SaveByCFile(const std::string& path, const std::string& bytes) {
  CFile file;
  if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite)) return false;
  return file.Write(bytes.data(), static_cast<UINT>(bytes.size())) && file.Close();
}

struct Saver {
  const char* name;
  std::function<bool(const std::string&, const std::string&)> save;
};

const Saver kSavers[] = {{"ReplaceFileContents", SaveByReplace}, {"CFile", SaveByCFile}};

TEST(SaveLeftovers, TheNextSaveRemovesWhatKilledSavesLeftAndNothingElse) {
  for (const Saver& saver : kSavers) {
    TempAppDir dir;
    dir.write("user.dat", "old");
    // What kills during saves left: complete and empty copies under both namings.
    const char* const leftovers[] = {".user.dat.Ab12Cd", ".user.dat.000000", "user.dat.tmp-xY9zQ1",
                                     "user.dat.tmp-ZZZZZZ"};
    for (const char* name : leftovers) dir.write(name, name[0] == '.' ? "old" : "");
    // Files that only look alike: another target's copies, other lengths, other suffixes.
    const char* const others[] = {".config.ini.Ab12Cd", "user.dat.tmp-Ab12Cd7", "user.dat.bak", ".user.dat.Ab-2Cd",
                                  "xuser.dat.tmp-Ab12Cd", "user.dat.bad"};
    for (const char* name : others) dir.write(name, "keep");

    ASSERT_TRUE(saver.save(dir.file("user.dat"), "new")) << saver.name;
    EXPECT_EQ("new", dir.read("user.dat")) << saver.name;
    std::set<std::string> expected(std::begin(others), std::end(others));
    expected.insert("user.dat");
    EXPECT_EQ(expected, Names(dir.path())) << saver.name;
  }
}

TEST(SaveLeftovers, ATemporaryFileThatARunningSaveHoldsIsKept) {
  TempAppDir dir;
  dir.write("list.dat", "old");
  // A save that is still writing: its file exists and is locked.
  std::string running;
  const int fd = CreateSaveTemporary(dir.file("list.dat"), SaveTempName::Suffix, running);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(3, write(fd, "mid", 3));
  for (const Saver& saver : kSavers) {
    ASSERT_TRUE(saver.save(dir.file("list.dat"), "new")) << saver.name;
    EXPECT_TRUE(dir.exists(running.substr(dir.path().size()))) << saver.name;
  }
  close(fd);
  // Once its process is gone (the lock with it), the file is a leftover like any other.
  EXPECT_EQ(1, RemoveStaleSaveTemporaries(dir.file("list.dat")));
  EXPECT_EQ(std::set<std::string>{"list.dat"}, Names(dir.path()));
}

TEST(SaveLeftovers, ATemporaryFileIsPrivateWhileItExistsAndTheTargetKeepsItsMode) {
  TempAppDir dir;
  for (int mode : {0644, 0600, 0640}) {
    dir.write("archive.dat", "old");
    ASSERT_EQ(0, chmod(dir.file("archive.dat").c_str(), static_cast<mode_t>(mode)));
    CFile file;
    ASSERT_TRUE(file.Open(dir.file("archive.dat").c_str(), CFile::modeCreate | CFile::modeWrite));
    ASSERT_TRUE(file.Write("new", 3));
    std::string temp;
    for (const std::string& name : Names(dir.path())) {
      if (name != "archive.dat") temp = name;
    }
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(0600, Mode(dir.file(temp))) << "others never read a copy in the making";
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(mode, Mode(dir.file("archive.dat")));
    EXPECT_EQ("new", dir.read("archive.dat"));

    ASSERT_TRUE(ReplaceFileContents(dir.file("archive.dat"), "newer"));
    EXPECT_EQ(mode, Mode(dir.file("archive.dat")));
  }
  // A new file gets the usual mode once it is complete.
  ASSERT_TRUE(ReplaceFileContents(dir.file("fresh.ini"), "x"));
  EXPECT_EQ(0644, Mode(dir.file("fresh.ini")));
}

}  // namespace
