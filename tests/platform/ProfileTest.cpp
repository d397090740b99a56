/*
 * Checks the INI profile functions GetPrivateProfileStringA, GetPrivateProfileIntA and
 * WritePrivateProfileStringA against t.ini in a temporary app folder, along with the file and
 * folder helpers beside them. Reads are checked for parsing rules, broken files, integer
 * conversion, buffer cuts and name lists; writes for where keys land, what the rest of the file
 * keeps, which text is refused, and for replacing the file whole so that a failed write leaves the
 * old one. Each read case rewrites t.ini first, so cases stand alone.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/FileSystem.h"
#include "platform/win/Profile.h"
#include "tests/support/TempAppDir.h"

namespace {

class ProfileTest : public ::testing::Test {
 protected:
  // The buffer has one spare byte and is pre-filled with 'x', so the strlen check proves a NUL was
  // written within size bytes and that the returned count leaves it out.
  std::string Read(const char* section, const char* key, const char* def = "dflt", DWORD size = 256) {
    std::vector<char> buffer(size + 1, 'x');
    DWORD n = GetPrivateProfileStringA(section, key, def, buffer.data(), size, path.c_str());
    EXPECT_EQ(n, std::strlen(buffer.data()));
    return std::string(buffer.data(), n);
  }
  void Write(const std::string& text) { dir.write("t.ini", text); }

  TempAppDir dir;
  // path is built from dir, which works only because members are initialised in declaration order
  // and dir is declared first.
  std::string path = dir.file("t.ini");
};

struct ReadCase {
  const char* what;
  const char* file;
  const char* section;
  const char* key;
  const char* expected;
};

TEST_F(ProfileTest, ReadsLikeWindows) {
  // Names match case-blind for ASCII only; values lose outer blanks but keep inner ones and inline
  // ';', lose one pair of matching quotes, and a key counts only under its own section and only at
  // its first occurrence.
  const ReadCase cases[] = {
      {"plain", "[A]\nk=v\n", "A", "k", "v"},
      {"missing key gives default", "[A]\nk=v\n", "A", "other", "dflt"},
      {"missing section gives default", "[A]\nk=v\n", "B", "k", "dflt"},
      {"blanks around = and name", "[A]\n  k \t=  v w  \n", "A", "k", "v w"},
      {"blanks inside brackets", "[ A ]\nk=v\n", "A", "k", "v"},
      {"comment line is no key", "[A]\n;k=v\n", "A", ";k", "dflt"},
      {"comment does not hide later key", "[A]\n; note\nk=v\n", "A", "k", "v"},
      {"double quotes stripped", "[A]\nk=\"a b \"\n", "A", "k", "a b "},
      {"single quotes stripped", "[A]\nk='x'\n", "A", "k", "x"},
      {"mismatched quotes kept", "[A]\nk=\"x'\n", "A", "k", "\"x'"},
      {"lone quote kept", "[A]\nk=\"\n", "A", "k", "\""},
      {"section case", "[Login]\nAuto=1\n", "LOGIN", "auto", "1"},
      {"key in other section not found", "[A]\n[B]\nk=v\n", "A", "k", "dflt"},
      {"first of duplicate keys", "[A]\nk=1\nk=2\n", "A", "k", "1"},
      {"key above every section unreachable", "k=v\n[A]\n", "A", "k", "dflt"},
      {"CRLF line ends", "[A]\r\nk=v\r\n", "A", "k", "v"},
      {"last line without line end", "[A]\nk=v", "A", "k", "v"},
      {"empty value is not the default", "[A]\nk=\n", "A", "k", ""},
      {"equals in value", "[A]\nk=a=b\n", "A", "k", "a=b"},
      {"inline ; stays in value", "[A]\nk=v ; c\n", "A", "k", "v ; c"},
      {"GBK names", "[\xC5\xE4\xD6\xC3]\n\xC3\xFB=\xD6\xB5\n", "\xC5\xE4\xD6\xC3", "\xC3\xFB", "\xD6\xB5"},
      // 0xC3 0x41 and 0xC3 0x61 are two different characters: the trail byte is not case-folded.
      {"GBK trail byte not folded", "[S]\n\xC3\x41=1\n", "S", "\xC3\x61", "dflt"},
  };
  for (const ReadCase& c : cases) {
    Write(c.file);
    EXPECT_EQ(Read(c.section, c.key), c.expected) << c.what;
  }
}

TEST_F(ProfileTest, BrokenFilesGiveDefaults) {
  // The second file is built with an explicit length of 13 so its embedded NULs are kept; a
  // C-string constructor would stop at the first one.
  const std::string files[] = {
      "",
      std::string("\0\0\xff\xfe[A\0]\nk\0=1", 13),
      "[A",
      "[A]\nk",
      "\xef\xbb\xbf\x01\x02\x03\n\n\n====\n[]\n=\n",
  };
  for (const std::string& f : files) {
    Write(f);
    EXPECT_EQ(Read("Z", "k"), "dflt");
    EXPECT_EQ(GetPrivateProfileIntA("Z", "k", 7, path.c_str()), 7u);
  }
  EXPECT_EQ(GetPrivateProfileIntA("A", "k", 7, dir.file("none.ini").c_str()), 7u);
  EXPECT_EQ(GetPrivateProfileIntA("A", "k", 7, dir.path().c_str()), 7u) << "a folder reads as empty";
}

TEST_F(ProfileTest, IntegerReads) {
  struct {
    const char* value;
    UINT expected;
  } cases[] = {
      {"12", 12},          {"12abc", 12},          {"abc", 0},        {"-3", static_cast<UINT>(-3)},
      {"+5", 5},           {"\"42\"", 42},         {" 8 ", 8},        {"0x10", 0},
      {"", 99},            {"4294967297", 1},      {"-", 0},
  };
  // Parsing reads an optional sign and leading decimal digits after blanks and quotes are dropped:
  // "0x10" stops at the x and gives 0, "-" gives 0 rather than the default, an empty value gives
  // 99, and 4294967297 is 2^32 + 1, which wraps to 1 in UINT.
  for (const auto& c : cases) {
    Write(std::string("[A]\nk=") + c.value + "\n");
    EXPECT_EQ(GetPrivateProfileIntA("A", "k", 99, path.c_str()), c.expected) << c.value;
  }
  EXPECT_EQ(GetPrivateProfileIntA("A", "missing", -1, path.c_str()), static_cast<UINT>(-1));
}

TEST_F(ProfileTest, BufferSizeAndDefaults) {
  Write("[A]\nk=abcdef\n");
  // Size 7 holds the six letters and the NUL; size 6 keeps five, size 1 only the NUL.
  EXPECT_EQ(Read("A", "k", "", 7), "abcdef");
  EXPECT_EQ(Read("A", "k", "", 6), "abcde") << "cut to size - 1";
  EXPECT_EQ(Read("A", "k", "", 1), "");
  EXPECT_EQ(Read("A", "none", "def  ", 256), "def") << "trailing blanks of the default dropped";
  EXPECT_EQ(Read("A", "none", nullptr, 256), "");
  // The default is cut to size - 1 as well: 5 bytes give "long".
  EXPECT_EQ(Read("A", "none", "longdefault", 5), "long");
  char untouched = 'x';
  // With size 0 nothing is written, not even a NUL.
  EXPECT_EQ(GetPrivateProfileStringA("A", "k", "", &untouched, 0, path.c_str()), 0u);
  EXPECT_EQ(untouched, 'x');
}

TEST_F(ProfileTest, NameLists) {
  Write("[One]\na=1\nb=2\n[Two]\n");
  char buffer[64];
  // Null section and key list the section names, each followed by a NUL, with one more NUL closing
  // the list; n leaves out that last NUL, so n + 1 bytes cover it: 8 + 1 = 9.
  DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof(buffer), path.c_str());
  EXPECT_EQ(std::string(buffer, n + 1), std::string("One\0Two\0\0", 9));
  n = GetPrivateProfileStringA("one", nullptr, "", buffer, sizeof(buffer), path.c_str());
  EXPECT_EQ(std::string(buffer, n + 1), std::string("a\0b\0\0", 5));
  // The full list needs 9 bytes; in 6 only "One" and its NUL fit, followed by the closing NUL, and
  // n is 6 - 2 = 4.
  n = GetPrivateProfileStringA(nullptr, nullptr, "", buffer, 6, path.c_str());
  EXPECT_EQ(n, 4u) << "a list that does not fit is cut to size - 2";
  EXPECT_EQ(std::string(buffer, 6), std::string("One\0\0\0", 6));
}

TEST_F(ProfileTest, WriteCreatesFileSectionAndKey) {
  ASSERT_FALSE(dir.exists("t.ini"));
  EXPECT_TRUE(WritePrivateProfileStringA("Exit", "Exit", "0", path.c_str()));
  EXPECT_EQ(dir.read("t.ini"), "[Exit]\r\nExit=0\r\n");
  EXPECT_TRUE(WritePrivateProfileStringA("Color", "Color", "1", path.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("exit", "Other", "x", path.c_str()));
  // "exit" matches the existing [Exit], so Other joins that section after its last key, while the
  // new [Color] section went to the end of the file.
  EXPECT_EQ(dir.read("t.ini"), "[Exit]\r\nExit=0\r\nOther=x\r\n[Color]\r\nColor=1\r\n");
  EXPECT_FALSE(WritePrivateProfileStringA("A", "k", "v", dir.file("no/such/folder.ini").c_str()));
}

TEST_F(ProfileTest, WriteKeepsTheRestOfTheFile) {
  Write("; settings\n[Key]\n  Buy = 117  \nSell=118\n\n[Exit]\nExit=1");
  EXPECT_TRUE(WritePrivateProfileStringA("key", "BUY", "120", path.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("Key", "Left", "37", path.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringA("Exit", "Auto", "1", path.c_str()));
  // The matched line is rewritten as Buy=120 without its old blanks and keeps the file's spelling
  // of the key; a new key goes after the section's last key, before the blank line; the final line
  // gains its missing line end; the comment and LF line ends stay.
  EXPECT_EQ(dir.read("t.ini"), "; settings\n[Key]\nBuy=120\nSell=118\nLeft=37\n\n[Exit]\nExit=1\nAuto=1\n");
  EXPECT_EQ(GetPrivateProfileIntA("KEY", "buy", 0, path.c_str()), 120u);
}

TEST_F(ProfileTest, WriteRemovesKeyOrSection) {
  Write("[A]\na=1\nb=2\n[B]\nc=3\n");
  // A null value removes the key; a null key removes the whole section with its header.
  EXPECT_TRUE(WritePrivateProfileStringA("A", "a", nullptr, path.c_str()));
  EXPECT_EQ(dir.read("t.ini"), "[A]\nb=2\n[B]\nc=3\n");
  EXPECT_TRUE(WritePrivateProfileStringA("a", nullptr, nullptr, path.c_str()));
  EXPECT_EQ(dir.read("t.ini"), "[B]\nc=3\n");
}

TEST_F(ProfileTest, WriteRefusesTextThatWouldChangeTheStructure) {
  Write("[A]\nk=v\n");
  // A line break in a value could add a new section such as [Login]; such values, names with CR, a
  // section with ']', keys with '=' or like "[B]" and ";k", and a null section are all refused,
  // leaving the file as it was.
  EXPECT_FALSE(WritePrivateProfileStringA("A", "k", "1\n[Login]\nAuto=1", path.c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA("A", "k\r", "1", path.c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA("A]x", "k", "1", path.c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA("A", "k=j", "1", path.c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA("A", "[B]", "1", path.c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA("A", ";k", "1", path.c_str()));
  EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "k", "1", path.c_str()));
  EXPECT_EQ(dir.read("t.ini"), "[A]\nk=v\n");
}

TEST_F(ProfileTest, WriteReplacesTheFileWhole) {
  Write("[A]\nk=v\n");
  // A known mode lets the test check that the replacement file keeps the old permission bits.
  chmod(path.c_str(), 0600);
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  ASSERT_TRUE(WritePrivateProfileStringA("A", "k", "w", path.c_str()));
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  // A new inode: the old file was never truncated in place, so a crash could not have emptied it.
  EXPECT_NE(before.st_ino, after.st_ino);
  EXPECT_EQ(after.st_mode & 0777, 0600u);
  // No temporary file is left behind.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(ProfileTest, FailedReplaceKeepsTheOldFile) {
  Write("[A]\nk=v\n");
  // A file-size limit of 0 makes the new file's write fail as on a full disk, for root as well
  // (folder permissions would not stop root).
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit none = old;
  none.rlim_cur = 0;
  // Writing past the size limit raises SIGXFSZ, which ends the process by default; with it
  // ignored, the write call fails instead and the code under test sees the error.
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  const BOOL written = WritePrivateProfileStringA("A", "k", "w", path.c_str());
  // Limit and handler are restored right after the call and before any check, so the rest of the
  // test process writes files normally.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(dir.read("t.ini"), "[A]\nk=v\n");
  // The half-written new file is gone too.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(ProfileTest, FolderAndFileHelpers) {
  std::string sub = dir.file("Logs");
  EXPECT_FALSE(PathFileExistsA(sub.c_str()));
  EXPECT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(sub.c_str(), nullptr)) << "exists already";
  EXPECT_TRUE(PathIsDirectoryA(sub.c_str()));
  EXPECT_FALSE(DeleteFileA(sub.c_str())) << "a folder is not a file";
  // An explicit length of 3 keeps the NUL, so both helpers are shown to move raw bytes, not C
  // strings.
  ASSERT_TRUE(ReplaceFileContents(dir.file("a.dat"), std::string("x\0y", 3)));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(dir.file("a.dat"), bytes));
  EXPECT_EQ(bytes, std::string("x\0y", 3));
  EXPECT_FALSE(PathIsDirectoryA(dir.file("a.dat").c_str()));
  EXPECT_TRUE(DeleteFileA(dir.file("a.dat").c_str()));
  EXPECT_FALSE(PathFileExistsA(dir.file("a.dat").c_str()));
  // Reading a missing file reports failure.
  EXPECT_FALSE(ReadWholeFile(dir.file("a.dat"), bytes));
  EXPECT_FALSE(DeleteFileA(nullptr));
}

TEST_F(ProfileTest, PrivateFoldersAreMadeOrFoundAndAFileInTheWayFails) {
  const std::string deep = dir.file("cfg/korvane/keys");
  // Every missing level of the three-level path is created; the last one is checked for mode 0700.
  ASSERT_TRUE(CreatePrivateFolders(deep));
  struct stat st {};
  ASSERT_EQ(stat(deep.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(CreatePrivateFolders(deep)) << "folders that exist already are fine";
  EXPECT_TRUE(CreatePrivateFolders(deep + "/")) << "a trailing slash names the same folder";

  ASSERT_TRUE(ReplaceFileContents(dir.file("plain"), "x"));
  EXPECT_FALSE(CreatePrivateFolders(dir.file("plain"))) << "a file where the folder should be";
  EXPECT_FALSE(CreatePrivateFolders(dir.file("plain/under"))) << "a file on the way";
  EXPECT_FALSE(CreatePrivateFolders(""));
}

}  // namespace
