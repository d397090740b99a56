// The crash-safe saves leave no copies behind: temporary files that a killed save left beside its
// target are removed by the next save of that target, a temporary file that a running save holds is
// not, nor is any file that only looks like one; a temporary file is private to the user as long as
// it has its temporary name, and a save killed around its rename leaves the target whole and never
// more open than its own mode.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/StaleSaves.h"
#include "platform/mfc/AfxFile.h"
#include "platform/win/FileSystem.h"
#include "platform/win/SaveTemporary.h"
#include "platform/sys/SecretStore.h"
#include "tests/support/Deadline.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TempConfigHome.h"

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
    const char* const leftovers[] = {".user.dat.krvsave-Ab12Cd", ".user.dat.krvsave-000000",
                                     "user.dat.krvsave-xY9zQ1", "user.dat.krvsave-ZZZZZZ"};
    for (const char* name : leftovers) dir.write(name, name[0] == '.' ? "old" : "");
    // Files that only look alike: another target's copies, other lengths, other suffixes, and other
    // programs' temporary files without the saves' marker.
    const char* const others[] = {".config.ini.krvsave-Ab12Cd", "user.dat.krvsave-Ab12Cd7", "user.dat.bak",
                                  ".user.dat.krvsave-Ab-2Cd", "xuser.dat.krvsave-Ab12Cd", "user.dat.bad",
                                  ".user.dat.Ab12Cd", "user.dat.tmp-xY9zQ1", ".user.dat.tmp-000000"};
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

TEST(SaveLeftovers, ATemporaryFileIsPrivateWhileItIsWrittenAndTheTargetKeepsItsMode) {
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

// Where a traced save is killed: as its rename starts (the target is still the old file) or right
// after the rename has returned.
enum class KillAt { RenameStart, RenameDone };

bool IsRename(long call) { return call == SYS_rename || call == SYS_renameat || call == SYS_renameat2; }
bool IsLink(long call) { return call == SYS_link || call == SYS_linkat; }
bool IsFlush(long call) { return call == SYS_fsync || call == SYS_fdatasync; }

// Runs save in a child process under ptrace and kills it with SIGKILL at `when` of its first rename
// (or of its first call that isCall picks). Returns "" when the child was killed there, else what went
// wrong (tracing not allowed here, the child never renamed).
std::string SaveKilledAtRename(const std::function<void()>& save, KillAt when,
                               bool (*isCall)(long) = IsRename) {
#if defined(__x86_64__)
  const pid_t child = fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(3);
    raise(SIGSTOP);
    save();
    _exit(0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return "the child did not stop";
  ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
  bool inCall = false;
  int pass = 0;  // a signal that stopped the child, handed on
  for (;;) {
    if (ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(static_cast<long>(pass))) != 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return "tracing is not allowed here";
    }
    pass = 0;
    if (waitpid(child, &status, 0) != child) return "waitpid failed";
    if (WIFEXITED(status)) return WEXITSTATUS(status) == 3 ? "tracing is not allowed here" : "the save never renamed";
    if (WIFSIGNALED(status)) return "the child died on its own";
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      pass = WSTOPSIG(status);
      continue;
    }
    user_regs_struct regs;
    if (ptrace(PTRACE_GETREGS, child, nullptr, &regs) != 0) return "registers unreadable";
    const bool entering = !inCall;
    inCall = !inCall;
    if (!isCall(static_cast<long>(regs.orig_rax))) continue;
    if ((when == KillAt::RenameStart) == entering) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return "";
    }
  }
#else
  (void)save;
  (void)when;
  (void)isCall;
  return "tracing is only written for x86-64";
#endif
}

TEST(SaveLeftovers, ASaveKilledAroundItsRenameLeavesTheTargetWholeAndNoCopyOthersCanRead) {
  struct Case {
    KillAt when;
    const char* content;  // what the target holds afterwards
    int mode;             // and its mode: its own, or private when the kill came before the new file took it
  } const cases[] = {{KillAt::RenameStart, "old", 0640}, {KillAt::RenameDone, "new", 0600}};
  for (const Saver& saver : kSavers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(saver.name) + (c.when == KillAt::RenameStart ? " killed at the rename" : " killed after it"));
      TempAppDir dir;
      const std::string target = dir.file("screener.dat");
      dir.write("screener.dat", "old");
      ASSERT_EQ(0, chmod(target.c_str(), 0640));
      const std::string trouble = SaveKilledAtRename([&] { saver.save(target, "new"); }, c.when);
      if (trouble == "tracing is not allowed here" || trouble == "tracing is only written for x86-64") GTEST_SKIP() << trouble;
      ASSERT_EQ("", trouble);
      EXPECT_EQ(c.content, dir.read("screener.dat"));
      EXPECT_EQ(c.mode, Mode(target));
      // A copy left at the rename is still private.
      for (const std::string& name : Names(dir.path())) {
        if (name != "screener.dat") {
          EXPECT_EQ(0600, Mode(dir.file(name))) << name;
        }
      }
      // The next save keeps that mode and clears what the kill left.
      ASSERT_TRUE(saver.save(target, "newer"));
      EXPECT_EQ(c.mode, Mode(target));
      EXPECT_EQ(std::set<std::string>{"screener.dat"}, Names(dir.path()));
    }
  }
}

// A save killed while it flushes its copy to the disk (the longest step of a save, seconds on a busy
// disk) leaves the target as it was and a copy that nobody else can read, whatever the target's mode.
TEST(SaveLeftovers, ASaveKilledWhileItFlushesLeavesAPrivateCopy) {
  for (const Saver& saver : kSavers) {
    for (int mode : {0644, 0640}) {
      SCOPED_TRACE(std::string(saver.name) + " " + std::to_string(mode));
      TempAppDir dir;
      const std::string target = dir.file("user.dat");
      dir.write("user.dat", "old");
      ASSERT_EQ(0, chmod(target.c_str(), static_cast<mode_t>(mode)));
      const std::string trouble =
          SaveKilledAtRename([&] { saver.save(target, "new"); }, KillAt::RenameStart, IsFlush);
      if (trouble == "tracing is not allowed here" || trouble == "tracing is only written for x86-64") GTEST_SKIP() << trouble;
      ASSERT_EQ("", trouble);
      EXPECT_EQ("old", dir.read("user.dat"));
      EXPECT_EQ(mode, Mode(target));
      const std::set<std::string> names = Names(dir.path());
      ASSERT_EQ(2u, names.size()) << "the copy the kill left";
      for (const std::string& name : names) {
        if (name != "user.dat") {
          EXPECT_EQ(0600, Mode(dir.file(name))) << name;
        }
      }
    }
  }
}

// The secret key is made the same way (a private temporary file linked to its name): a kill around the
// link leaves a copy of the key, which the next use of the key removes.
TEST(SaveLeftovers, AKeyCreationKilledAroundItsLinkLeavesNoCopyOfTheKey) {
  for (KillAt when : {KillAt::RenameStart, KillAt::RenameDone}) {
    SCOPED_TRACE(when == KillAt::RenameStart ? "killed at the link" : "killed after it");
    TempConfigHome home;
    const std::string folder = home.path() + "/korvane";
    const std::string trouble = SaveKilledAtRename(
        [] {
          std::string blob;
          ProtectSecret("secret", blob);
        },
        when, IsLink);
    if (trouble == "tracing is not allowed here" || trouble == "tracing is only written for x86-64") GTEST_SKIP() << trouble;
    ASSERT_EQ("", trouble);
    EXPECT_EQ(when == KillAt::RenameStart ? 1u : 2u, Names(folder).size()) << "what the kill left";

    std::string blob;
    std::string plain;
    ASSERT_TRUE(ProtectSecret("secret", blob));
    ASSERT_TRUE(UnprotectSecret(blob, plain));
    EXPECT_EQ("secret", plain);
    EXPECT_EQ(std::set<std::string>{"secret.key"}, Names(folder));
    EXPECT_EQ(0600, Mode(folder + "/secret.key"));
  }
}

// The program's start clears what killed saves left everywhere it keeps files, so that a copy of a
// file that is seldom saved (config.ini, the secret key) does not stay for good; it takes only the
// saves' own temporary files, and none that a save running in another instance holds.
TEST(SaveLeftovers, TheProgramsStartRemovesEveryStaleCopyAndNothingElse) {
  TempAppDir app;
  TempConfigHome home;
  const std::string keyFolder = home.path() + "/korvane";
  const std::string autostart = home.path() + "/autostart";
  ASSERT_EQ(0, mkdir(keyFolder.c_str(), 0700));
  ASSERT_EQ(0, mkdir(autostart.c_str(), 0700));
  ASSERT_EQ(0, mkdir(app.file("Logs").c_str(), 0700));
  auto put = [](const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << path;
    close(fd);
  };
  struct Folder {
    std::string path;
    std::vector<std::string> stale;  // what the start removes
    std::vector<std::string> kept;   // files that only look alike, and the targets themselves
  } const folders[] = {
      {app.path(),
       {".config.ini.krvsave-Ab12Cd", "user.dat.krvsave-xY9zQ1", ".MyPlateStockData.dat.krvsave-000000",
        "WatchData.dat.krvsave-ZZZZZZ"},
       {"config.ini", "user.dat", "notes.krvsave-Ab12Cd7", ".krvsave-Ab12Cd", "..krvsave-Ab12Cd",
        "x.krvsave-Ab-2Cd", "user.dat.tmp-xY9zQ1", "user.dat.bad"}},
      // The key's folder and the desktop's autostart folder: only the copies of our two files.
      {keyFolder, {"secret.key.krvsave-Ab12Cd"}, {"secret.key", "other.key.krvsave-Ab12Cd"}},
      {autostart, {".KORVANE.desktop.krvsave-Ab12Cd"}, {"KORVANE.desktop", ".other.desktop.krvsave-Ab12Cd"}},
  };
  for (const Folder& folder : folders) {
    for (const auto* names : {&folder.stale, &folder.kept}) {
      for (const std::string& name : *names) put(folder.path + "/" + name);
    }
  }
  // Not regular files of the folder: a folder, a link to a leftover, and a leftover one level down.
  ASSERT_EQ(0, mkdir(app.file("dir.dat.krvsave-Ab12Cd").c_str(), 0700));
  ASSERT_EQ(0, symlink(app.file("user.dat.krvsave-xY9zQ1").c_str(), app.file("link.dat.krvsave-Ab12Cd").c_str()));
  put(app.file("Logs/a.log.krvsave-Ab12Cd"));
  // A save of another instance that is still writing holds its temporary file locked.
  std::string running;
  const int fd = CreateSaveTemporary(app.file("RecentlyList.dat"), SaveTempName::Suffix, running);
  ASSERT_GE(fd, 0);

  EXPECT_EQ(6, RemoveStaleSaves());
  for (const Folder& folder : folders) {
    std::set<std::string> expected(folder.kept.begin(), folder.kept.end());
    if (folder.path == app.path()) {
      expected.insert({"Logs", "dir.dat.krvsave-Ab12Cd", "link.dat.krvsave-Ab12Cd", running.substr(app.path().size())});
    }
    EXPECT_EQ(expected, Names(folder.path)) << folder.path;
  }
  EXPECT_EQ(std::set<std::string>{"a.log.krvsave-Ab12Cd"}, Names(app.file("Logs")));
  close(fd);
}

// The program itself clears them as it starts, before anyone signs in: its login window is all it
// reaches here.
TEST(SaveLeftovers, TheProgramClearsThemAsItStarts) {
  TempAppDir app;
  TempConfigHome home;
  ASSERT_EQ(0, mkdir((home.path() + "/korvane").c_str(), 0700));
  const std::string leftovers[] = {app.file(".config.ini.krvsave-Ab12Cd"),
                                   home.path() + "/korvane/secret.key.krvsave-Ab12Cd"};
  for (const std::string& path : leftovers) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << path;
    close(fd);
  }
  const char* program = std::getenv("KRV_PROGRAM");
  ASSERT_NE(program, nullptr) << "ctest names the program in KRV_PROGRAM";
  std::string path = program;
  char* const argv[] = {path.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(0, posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ)) << path;
  const bool cleared = krvtest::WaitUntil([&] {
    for (const std::string& path : leftovers) {
      if (access(path.c_str(), F_OK) == 0) return false;
    }
    return true;
  });
  int status = 0;
  const bool running = waitpid(pid, &status, WNOHANG) == 0;
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  EXPECT_TRUE(cleared);
  EXPECT_TRUE(running) << "the program was still at its login window";
}

}  // namespace
