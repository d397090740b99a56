/*
 * Checks how CAppSettings loads, defaults and stores its values from the two ini files in the
 * folder that TempAppDir sets up. GuideConfig.ini holds the login, exit, colour, cache, JPJL and
 * [Key] hot-key values, and config.ini holds the [URL] links. The tests read the files back
 * through the same profile API the program uses. Fields are cached when the object is built; the
 * hot keys are read again from the file on every getter call.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "common/AppSettings.h"
#include "platform/win/Profile.h"
#include "tests/support/TempAppDir.h"

namespace {

// Reads an integer straight from GuideConfig.ini. The fallback of -999 tells a key that was never
// written apart from one whose value is 0.
int IniInt(const TempAppDir& dir, const char* section, const char* key) {
  return static_cast<int>(GetPrivateProfileIntA(section, key, -999, dir.file("GuideConfig.ini").c_str()));
}

// Building the object with no ini files must not create either file; every value falls back to its
// built-in default and the links come back empty.
TEST(AppSettingsTest, DefaultsWithoutFilesAndNothingWritten) {
  TempAppDir dir;
  CAppSettings settings;
  EXPECT_EQ(settings.Exit, 1);
  EXPECT_EQ(settings.Auto, 0);
  EXPECT_EQ(settings.Color, 1);
  EXPECT_EQ(settings.AutoShow, 1);
  EXPECT_EQ(settings.DeleteSelectStockCache, 0);
  EXPECT_EQ(settings.DeleteWatchStockCache, 0);
  EXPECT_EQ(settings.CanModifySelectSTTime, 0);
  EXPECT_EQ(settings.GetHelpUrl(), "");
  EXPECT_EQ(settings.GetQueryStockEquityUrl(), "");
  // Both paths sit in the current app folder, which tells us TempAppDir's folder is the one the
  // settings resolve against.
  EXPECT_EQ(std::string(settings.m_szGuideConfigPath), dir.file("GuideConfig.ini"));
  EXPECT_EQ(std::string(settings.m_szConfigPath), dir.file("config.ini"));
  EXPECT_FALSE(dir.exists("GuideConfig.ini"));
  EXPECT_FALSE(dir.exists("config.ini"));
}

// GuideConfig.ini uses CRLF line ends and config.ini uses bare LF, so both kinds must parse.
TEST(AppSettingsTest, ReadsBothFiles) {
  TempAppDir dir;
  dir.write("GuideConfig.ini",
            "[Login]\r\nAuto=1\r\n[Exit]\r\nExit=0\r\n[Color]\r\nColor=0\r\n"
            "[DeleteSelectStockCache]\r\nDeleteSelectStockCache=2\r\n"
            "[DeleteWatchStockCache]\r\nDeleteWatchStockCache=1\r\n[JPJL]\r\nAutoShow=0\r\n");
  // 300 characters is longer than the 259 a link may keep, so this entry has to be cut.
  const std::string longUrl(300, 'u');
  dir.write("config.ini", "[URL]\nhelp=http://h/\nguanwang = http://home/ \nNewStock=n\nCompanyBaseInfo=cb\n"
                          "CompanySeniorInfo=cs\nNotice=no\nNews=ne\nFinance=" + longUrl +
                          "\nQueryStockEquity=q\nCanModifySelectSTTime=1\n");
  CAppSettings settings;
  EXPECT_EQ(settings.Auto, 1);
  EXPECT_EQ(settings.Exit, 0);
  EXPECT_EQ(settings.Color, 0);
  EXPECT_EQ(settings.DeleteSelectStockCache, 2);
  EXPECT_EQ(settings.DeleteWatchStockCache, 1);
  EXPECT_EQ(settings.AutoShow, 0);
  EXPECT_EQ(settings.CanModifySelectSTTime, 1);
  EXPECT_EQ(settings.GetHelpUrl(), "http://h/");
  EXPECT_EQ(settings.GetHomePageUrl(), "http://home/");
  EXPECT_EQ(settings.GetNewStockUrl(), "n");
  EXPECT_EQ(settings.GetCompanyBaseInfoUrl(), "cb");
  EXPECT_EQ(settings.GetCompanySeniorInfoUrl(), "cs");
  EXPECT_EQ(settings.GetNoticeUrl(), "no");
  EXPECT_EQ(settings.GetNewsUrl(), "ne");
  EXPECT_EQ(settings.GetFinanceUrl(), longUrl.substr(0, 259)) << "a link is cut to 259 characters";
  EXPECT_EQ(settings.GetQueryStockEquityUrl(), "q");
}

// Each setter must change the in-memory field and write the file at once, so that a second object
// built afterwards loads the same values.
TEST(AppSettingsTest, SettersUpdateMemberAndFile) {
  TempAppDir dir;
  CAppSettings settings;
  settings.SetExitMode(0);
  settings.SetColorScheme(0);
  settings.SetJpjlAutoShow(0);
  settings.SetAutoStart(1);
  // The two Mark calls take no argument, yet they store different numbers: 2 for the select-stock
  // cache and 1 for the watch-stock cache.
  settings.MarkSelectStockCacheDeleted();
  settings.MarkWatchStockCacheDeleted();
  CAppSettings reread;  // a later start of the program sees what was set

  // Each row pairs a pointer to an atomic field with its ini section and key and the value the
  // setters above should have left there.
  const struct {
    std::atomic<int> CAppSettings::*member;
    const char* section;
    const char* key;
    int value;
  } fields[] = {
      {&CAppSettings::Exit, "Exit", "Exit", 0},
      {&CAppSettings::Color, "Color", "Color", 0},
      {&CAppSettings::AutoShow, "JPJL", "AutoShow", 0},
      {&CAppSettings::Auto, "Login", "Auto", 1},
      {&CAppSettings::DeleteSelectStockCache, "DeleteSelectStockCache", "DeleteSelectStockCache", 2},
      {&CAppSettings::DeleteWatchStockCache, "DeleteWatchStockCache", "DeleteWatchStockCache", 1},
  };
  // Each field is checked three ways: the live object, the raw file, and the freshly loaded copy.
  for (const auto& f : fields) {
    EXPECT_EQ((settings.*f.member).load(), f.value) << f.key;
    EXPECT_EQ(IniInt(dir, f.section, f.key), f.value) << f.key;
    EXPECT_EQ((reread.*f.member).load(), f.value) << f.key;
  }
}

// Every getter must return its default before anything is set. After SetXxx it must return what
// the file now holds, with no cached copy.
TEST(AppSettingsTest, HotKeysAreReadAtEveryUse) {
  TempAppDir dir;
  CAppSettings settings;
  struct {
    UINT (CAppSettings::*get)() const;
    void (CAppSettings::*set)(int);
    const char* key;
    UINT defaultCode;
  } keys[] = {
      {&CAppSettings::GetSellKey, &CAppSettings::SetSellKey, "Sell", 118},
      {&CAppSettings::GetLeftKey, &CAppSettings::SetLeftKey, "Left", 37},
      {&CAppSettings::GetRightKey, &CAppSettings::SetRightKey, "Right", 39},
      {&CAppSettings::GetSmallKey, &CAppSettings::SetSmallKey, "Small", 40},
      {&CAppSettings::GetAddNumKey, &CAppSettings::SetAddNumKey, "AddNum", 39},
      {&CAppSettings::GetDelNumKey, &CAppSettings::SetDelNumKey, "DelNum", 37},
      {&CAppSettings::GetAddPriceKey, &CAppSettings::SetAddPriceKey, "AddPrice", 38},
      {&CAppSettings::GetDelPriceKey, &CAppSettings::SetDelPriceKey, "DelPrice", 40},
  };
  // These are the defaults with no [Key] section present; several keys share a code, for example
  // Left and DelNum are both 37.
  for (const auto& k : keys) EXPECT_EQ((settings.*k.get)(), k.defaultCode) << k.key;
  // Gives each of the eight keys a distinct code from 112 to 119 in table order, so a setter
  // writing the wrong key would show up.
  UINT code = 112;
  for (const auto& k : keys) {
    (settings.*k.set)(static_cast<int>(code));
    EXPECT_EQ(IniInt(dir, "Key", k.key), static_cast<int>(code)) << k.key;
    EXPECT_EQ((settings.*k.get)(), code) << k.key;
    ++code;
  }
  // Another program (or the user) changing the file is seen at the next use.
  WritePrivateProfileStringA("Key", "Sell", "65", settings.m_szGuideConfigPath);
  EXPECT_EQ(settings.GetSellKey(), 65u);

  // Buy and Big have setters checked only against the file; their getters are not exercised here.
  settings.SetBuyKey(113);
  settings.SetBigKey(114);
  EXPECT_EQ(IniInt(dir, "Key", "Buy"), 113);
  EXPECT_EQ(IniInt(dir, "Key", "Big"), 114);
}

// The folder name holds printf conversions. The stored path must keep them literally, and writing
// must land in that folder.
TEST(AppSettingsTest, FolderWithPercentSign) {
  TempAppDir base;
  std::string folder = base.file("100%s%d%n/");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  setenv("KRV_APP_DIR", folder.c_str(), 1);
  CAppSettings settings;
  EXPECT_EQ(std::string(settings.m_szGuideConfigPath), folder + "GuideConfig.ini");
  settings.SetColorScheme(0);
  // A fallback of 9 makes a missed write distinguishable from the 0 just set.
  EXPECT_EQ(GetPrivateProfileIntA("Color", "Color", 9, (folder + "GuideConfig.ini").c_str()), 0u);
}

// g_AppSettings is process-wide and may have loaded from another folder; Load() must pick up both
// the current folder's path and its values.
TEST(AppSettingsTest, LoadRereadsTheProcessWideObject) {
  TempAppDir dir;
  dir.write("GuideConfig.ini", "[Color]\nColor=0\n");
  g_AppSettings.Load();
  EXPECT_EQ(g_AppSettings.Color, 0);
  EXPECT_EQ(std::string(g_AppSettings.m_szGuideConfigPath), dir.file("GuideConfig.ini"));
}

// Per the cases, only 37 to 40 (the arrow names) and 112 to 123 (F1 to F12) have names. Any other
// code returns false and leaves the out-parameter untouched.
TEST(AppSettingsTest, HotKeyNames) {
  struct {
    unsigned code;
    bool ok;
    const char* name;
  } cases[] = {{37, true, "Left"}, {38, true, "Up"},   {39, true, "Right"}, {40, true, "Down"},
               {112, true, "F1"},  {123, true, "F12"}, {111, false, "kept"}, {124, false, "kept"},
               {65, false, "kept"}, {0, false, "kept"}};
  for (const auto& c : cases) {
    // "kept" is a sentinel: a failed lookup must leave it as it is.
    std::string name = "kept";
    EXPECT_EQ(GetHotKeyName(c.code, name), c.ok) << c.code;
    EXPECT_EQ(name, c.name) << c.code;
  }
}

}  // namespace
