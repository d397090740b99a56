/*
 * GetAppFolder returns the KRV_APP_DIR environment value when set, with a slash added, and
 * otherwise the executable's own folder ending in a slash.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/win/AppPath.h"
#include "tests/support/TempAppDir.h"

namespace {

TEST(AppPathTest, EnvironmentReplacesExecutableFolder) {
  {
    TempAppDir dir;
    EXPECT_EQ(GetAppFolder(), dir.path());
  }
  unsetenv("KRV_APP_DIR");
  std::string folder = GetAppFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(GetExecutablePath().rfind(folder, 0), 0u);
  setenv("KRV_APP_DIR", "/tmp/no-slash", 1);
  EXPECT_EQ(GetAppFolder(), "/tmp/no-slash/");
  unsetenv("KRV_APP_DIR");
}

}  // namespace
