/*
 * Runs InstallCrashHandler inside gtest death-test children that fault or call std::terminate,
 * then checks in the parent what the child left in a TempAppDir: the dump files under Dmps and
 * today's log under Logs. Each crashing block runs in a forked child through EXPECT_EXIT, so the
 * parent sees only those files and the signal that ended the child. The helpers list the dump
 * names, rebuild the time-stamped dump name, read today's log and check that substrings appear in
 * order.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <exception>
#include <string>
#include <vector>

#include "common/Log.h"
#include "platform/sys/CrashHandler.h"
#include "tests/support/TempAppDir.h"

namespace {

// A missing Dmps folder gives an empty list rather than an error, which
// MissingFolderIsLoggedAndTheProcessStillEnds relies on.
std::vector<std::string> DumpNames(const TempAppDir& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.file("Dmps").c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

// The fields are joined without padding, so 2024-03-05 09:07:08 local gives "2024359708".
std::string DumpName(time_t t) {
  struct tm f;
  localtime_r(&t, &f);
  char name[64];
  std::snprintf(name, sizeof(name), "%d%d%d%d%d%d", f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min,
                f.tm_sec);
  return name;
}

// Returns an empty string when the day's log does not exist, so a test can assert that nothing was
// logged at all.
std::string TodayLog(const TempAppDir& dir) {
  time_t now = time(nullptr);
  struct tm f;
  localtime_r(&now, &f);
  char name[64];
  std::snprintf(name, sizeof(name), "Logs/%04d-%02d-%02d.log", f.tm_year + 1900, f.tm_mon + 1, f.tm_mday);
  return dir.exists(name) ? dir.read(name) : "";
}

// Lines in order, each found after the previous one.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& parts) {
  // Each search starts where the previous match ended, so the parts must appear in this order and
  // must not overlap.
  size_t at = 0;
  for (const std::string& part : parts) {
    size_t found = text.find(part, at);
    // ASSERT_NE only leaves this helper, but the failure is still recorded against the calling
    // test.
    ASSERT_NE(found, std::string::npos) << "missing in order: " << part << "\n" << text;
    at = found + part.size();
  }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
// noinline keeps the faulting store in a call of its own; the fault test expects fault address
// 0x0000000000000008.
[[gnu::noinline]] void WriteThroughNull() {
  // Not null itself (the sanitizers stop a null store before it faults), yet inside the unmapped page.
  volatile int* nowhere = reinterpret_cast<volatile int*>(static_cast<uintptr_t>(8));
  *nowhere = 1;
}
#pragma GCC diagnostic pop

// Jumps to address 0x10, which lies in no loaded module; the log is then expected to name Unknown
// with 00000010.
[[gnu::noinline]] void CallOutsideAnyModule() {
  void (*nowhere)() = reinterpret_cast<void (*)()>(0x10);
  nowhere();
}

class CrashHandlerTest : public ::testing::Test {
 protected:
  // The "fast" style forks the child directly, so the child works in the same m_dir as the parent.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
  TempAppDir m_dir;
};

TEST_F(CrashHandlerTest, FaultWritesDumpAndLogLines) {
  time_t before = time(nullptr);
  EXPECT_EXIT(
      {
        InitLog();
        InstallCrashHandler();
        WriteThroughNull();
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  // before and after bracket the crash, and the dump name must match one second in [before,
  // after].
  time_t after = time(nullptr);

  std::vector<std::string> names = DumpNames(m_dir);
  ASSERT_EQ(names.size(), 1u);
  bool named = false;
  for (time_t t = before; t <= after; ++t) named = named || names[0] == DumpName(t) + ".dmp";
  EXPECT_TRUE(named) << names[0];

  std::string dump = m_dir.read("Dmps/" + names[0]);
  ExpectInOrder(dump, {"signal: 11 SIGSEGV", "fault address: 0x0000000000000008", "module: test_crash",
                       "registers:", "rip = 0x", "backtrace:\n"});

  // The error line gives the signal number in hex: 0x0000000b for 11.
  ExpectInOrder(TodayLog(m_dir), {" [INFO]  dump path:" + m_dir.path() + "Dmps/" + names[0] + "\n",
                                  " [INFO]  dump start\n", " [INFO]  dump success\n",
                                  " [INFO]  检测到错误(0x0000000b)发生于test_crash(0033:"});
}

TEST_F(CrashHandlerTest, TerminateWritesDump) {
  EXPECT_EXIT(
      {
        InitLog();
        InstallCrashHandler();
        std::terminate();
      },
      ::testing::KilledBySignal(SIGABRT), "");
  std::vector<std::string> names = DumpNames(m_dir);
  ASSERT_EQ(names.size(), 1u);
  ExpectInOrder(m_dir.read("Dmps/" + names[0]), {"signal: 6 SIGABRT", "std::terminate", "backtrace:\n"});
  // With no fault address, the log names Unknown(0000:00000000) and signal 6 as 0x00000006.
  ExpectInOrder(TodayLog(m_dir), {"dump start\n", "dump success\n", "检测到错误(0x00000006)发生于Unknown(0000:00000000)\n"});
}

TEST_F(CrashHandlerTest, AddressOutsideAnyModuleIsUnknown) {
  EXPECT_EXIT(
      {
        InitLog();
        InstallCrashHandler();
        CallOutsideAnyModule();
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  ExpectInOrder(TodayLog(m_dir), {"dump start\n", "dump success\n", "检测到错误(0x0000000b)发生于Unknown(0033:00000010)\n"});
}

TEST_F(CrashHandlerTest, ExistingDumpsAreNeverOverwritten) {
  // Every name the crash can get in the next seconds is taken already.
  mkdir(m_dir.file("Dmps").c_str(), 0755);
  time_t now = time(nullptr);
  std::vector<std::string> taken;
  for (time_t t = now; t <= now + 5; ++t) {
    taken.push_back(DumpName(t) + ".dmp");
    m_dir.write("Dmps/" + taken.back(), "earlier dump");
  }
  EXPECT_EXIT(
      {
        InstallCrashHandler();
        WriteThroughNull();
      },
      ::testing::KilledBySignal(SIGSEGV), "");

  // Each pre-written file must still hold its own text.
  for (const std::string& name : taken) EXPECT_EQ(m_dir.read("Dmps/" + name), "earlier dump") << name;
  std::vector<std::string> names = DumpNames(m_dir);
  // One more file than before: every old file is kept and exactly one dump is new.
  ASSERT_EQ(names.size(), taken.size() + 1);
  bool renamed = false;
  for (const std::string& name : names) renamed = renamed || name.find("-1.dmp") != std::string::npos;
  EXPECT_TRUE(renamed);
  // The logger was never switched on: the dump exists, the log does not.
  EXPECT_EQ(TodayLog(m_dir), "");
}

TEST_F(CrashHandlerTest, MissingFolderIsLoggedAndTheProcessStillEnds) {
  EXPECT_EXIT(
      {
        InitLog();
        InstallCrashHandler();
        rmdir(m_dir.file("Dmps").c_str());
        WriteThroughNull();
      },
      ::testing::KilledBySignal(SIGSEGV), "");
  EXPECT_TRUE(DumpNames(m_dir).empty());
  std::string log = TodayLog(m_dir);
  ExpectInOrder(log, {"dump path:", " [ERROR] create dump file failed!", " [INFO]  检测到错误(0x0000000b)"});
  EXPECT_EQ(log.find("dump start"), std::string::npos);
}

}  // namespace
