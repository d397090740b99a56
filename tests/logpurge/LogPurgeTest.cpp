#include "app/LogPurge.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "tests/support/TempAppDir.h"

namespace fs = std::filesystem;

namespace {

time_t LocalTime(int year, int month, int day, int hour) {
  struct tm t = {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_isdst = -1;
  return mktime(&t);
}

class LogPurgeTest : public ::testing::Test {
 protected:
  std::string Logs() const { return dir.file("Logs"); }
  TempAppDir dir;
};

TEST_F(LogPurgeTest, TenDaysBackAndOlderAreDeleted) {
  struct Case {
    const char* name;
    bool kept;
  };
  const Case cases[] = {
      {"2026-12-13.log", true},   // today
      {"2026-12-04.log", true},   // nine days back
      {"2026-12-03.log", false},  // ten days back: the cut-off itself
      {"2026-11-30.log", false},
      {"2025-12-31.log", false},
      {"0-old.log", false},  // titles compare as text, and this one sorts first
      {"zz.log", true},
      {"2026-12-03x.log", true},  // sorts after the cut-off
      {"2026-12-0.log", false},   // a prefix of the cut-off sorts before it
      {"2026-12-01.LOG", false},  // the pattern ignores case, as the Windows search did
      {"2026-12-01.txt", true},   // not a log
      {"2026-12-01.log.bak", true},
      {"2026-12-01", true},
      {".log", false},  // empty title
      {"A-upper.log", true},  // 'A' (0x41) sorts after '2': compared as bytes, case-sensitive
  };
  for (const Case& c : cases) dir.write(std::string("Logs/") + c.name, "x");
  fs::create_directories(Logs() + "/old.log");

  PurgeLogsBefore(Logs(), LocalTime(2026, 12, 13, 12));

  for (const Case& c : cases) EXPECT_EQ(dir.exists(std::string("Logs/") + c.name), c.kept) << c.name;
  EXPECT_TRUE(fs::is_directory(Logs() + "/old.log"));
}


TEST_F(LogPurgeTest, MissingFolderIsNoError) {
  PurgeLogsBefore(Logs(), LocalTime(2026, 12, 13, 12));
  EXPECT_FALSE(dir.exists("Logs"));
}

TEST_F(LogPurgeTest, PurgeOldLogsUsesTheAppFolderAndTheCurrentDate) {
  dir.write("Logs/2000-01-01.log", "x");
  char today[16];
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  strftime(today, sizeof(today), "%Y-%m-%d", &local);
  dir.write(std::string("Logs/") + today + ".log", "x");

  PurgeOldLogs();

  EXPECT_FALSE(dir.exists("Logs/2000-01-01.log"));
  EXPECT_TRUE(dir.exists(std::string("Logs/") + today + ".log"));
}

}  // namespace
