/*
 * Checks WriteLog's output in the daily file under the app folder's Logs directory. It covers
 * nothing being written before InitLog, the per-level line format, the 8000-character cut and
 * whole lines under concurrent writers. The fixture resets the global switches before each test,
 * so InitLog is what turns file logging on.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/Log.h"
#include "tests/support/TempAppDir.h"

namespace {

// Builds the expected file name from local time, in the same YYYY-MM-DD form the log uses.
std::string TodayLogName() {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char name[64];
  std::snprintf(name, sizeof(name), "Logs/%04d-%02d-%02d.log", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  return name;
}

// Each test starts from a fresh folder with logging in its before-start-up state.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_bLogDisabled = 1;
    g_bLogToConsole = 0;
    g_bLogToDebugger = 0;
    g_bLogToFile = 0;
  }
  TempAppDir dir;
};

TEST_F(LogTest, NothingBeforeInit) {
  WriteLog(LOG_ERROR, "lost\n");
  EXPECT_FALSE(dir.exists(TodayLogName()));
}

// LOG_DEBUG and level 0 write nothing. Level 5 writes the stamp directly followed by the text,
// with no tag. A message without a newline runs straight into the next line's stamp.
TEST_F(LogTest, LineFormatPerLevel) {
  InitLog();
  WriteLog(LOG_DEBUG, "debug %d\n", 1);
  WriteLog(LOG_INFO, "info %d\n", 2);
  WriteLog(LOG_WARN, "warn\n");
  WriteLog(LOG_ERROR, "%s--%d--%s--%d!\n", "text", 30006, "CKlineDlg", 120);
  WriteLog(5, "no tag\n");
  WriteLog(0, "level zero\n");
  WriteLog(LOG_INFO, "no newline");
  WriteLog(LOG_INFO, "joined\n");
  const std::string stamp = R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})";
  std::regex expected("^" + stamp + R"( \[INFO\]  info 2\n)" + stamp + R"( \[WARN\]  warn\n)" + stamp +
                      R"( \[ERROR\] text--30006--CKlineDlg--120!\n)" + stamp + R"(no tag\n)" + stamp +
                      R"( \[INFO\]  no newline)" + stamp + R"( \[INFO\]  joined\n$)");
  std::string content = dir.read(TodayLogName());
  EXPECT_TRUE(std::regex_match(content, expected)) << content;
}

TEST_F(LogTest, LongMessageIsCutAt8000) {
  InitLog();
  WriteLog(LOG_INFO, "%s", std::string(9000, 'x').c_str());
  std::string content = dir.read(TodayLogName());
  // 19 characters of stamp plus 9 for " [INFO]  " plus the message cut to 8000.
  EXPECT_EQ(content.size(), 19u + 9u + 8000u);
}

// 8 threads each write 200 lines of 300 letters. Every line must match the regex in full, and its
// letter must match its thread, so an interleaved line fails.
TEST_F(LogTest, ConcurrentLinesDoNotInterleave) {
  InitLog();
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) WriteLog(LOG_INFO, "thread %d line %d %s\n", t, i, std::string(300, 'a' + t).c_str());
    });
  }
  for (auto& th : threads) th.join();
  std::string content = dir.read(TodayLogName());
  std::regex line(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} \[INFO\]  thread (\d) line \d+ ([a-h])\2{299}$)");
  size_t lines = 0, pos = 0;
  while (pos < content.size()) {
    size_t end = content.find('\n', pos);
    ASSERT_NE(end, std::string::npos);
    std::string one = content.substr(pos, end - pos);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(one, m, line)) << one.substr(0, 80);
    EXPECT_EQ(m[2].str()[0], 'a' + (m[1].str()[0] - '0'));
    ++lines;
    pos = end + 1;
  }
  // 8 × 200 = 1600; no line may be lost or split.
  EXPECT_EQ(lines, 1600u);
}

}  // namespace
