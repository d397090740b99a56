/*
 * Keeps the one settings object of the process. Its constructor calls Load, which first derives
 * both ini paths from the application folder and then fills the cached ints and the [URL] links
 * from them. Each preference setter stores its atomic first and then writes the same value to
 * GuideConfig.ini through WriteInt. Hot keys bypass the cache: their setters write and their
 * getters read the [Key] section on every call.
 */
#include "common/AppSettings.h"

#include <cstdio>
#include <cstring>

#include "platform/sys/AutoRun.h"
#include "platform/win/AppPath.h"
#include "platform/win/Profile.h"

// Built ahead of the other process-wide objects, whose constructors may already read the settings.
CAppSettings g_AppSettings __attribute__((init_priority(200)));

namespace {

constexpr const char* kGuideConfigName = "GuideConfig.ini";
constexpr const char* kConfigName = "config.ini";
// The executable's fixed file name, as the autostart entry runs it.
constexpr const char* kExecutableName = "KRVTerminal";
// Links are read into a buffer of this size, so at most 259 characters survive.
constexpr DWORD kUrlBuffer = 260;

// Plain copy of at most size - 1 bytes: the folder may hold any character, '%' included.
void CopyPath(char* out, size_t size, const std::string& path) {
  // Example: a 600-character path into the 512-byte field keeps 511 bytes, and out[511] ends the
  // string.
  size_t n = path.size() < size ? path.size() : size - 1;
  std::memcpy(out, path.data(), n);
  out[n] = '\0';
}

int ReadInt(const char* section, const char* key, int defaultValue, const char* path) {
  return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, path));
}

}  // namespace

CAppSettings::CAppSettings() { Load(); }

// The paths are set first because every read below takes them.
void CAppSettings::Load() {
  const std::string folder = GetAppFolder();
  CopyPath(m_szGuideConfigPath, sizeof(m_szGuideConfigPath), folder + kGuideConfigName);
  CopyPath(m_szConfigPath, sizeof(m_szConfigPath), folder + kConfigName);

  // The defaults here match the atomics' initial values, so a missing file leaves the same state
  // as the initialisers.
  Auto = ReadInt("Login", "Auto", 0, m_szGuideConfigPath);
  Exit = ReadInt("Exit", "Exit", 1, m_szGuideConfigPath);
  Color = ReadInt("Color", "Color", 1, m_szGuideConfigPath);
  DeleteSelectStockCache = ReadInt("DeleteSelectStockCache", "DeleteSelectStockCache", 0, m_szGuideConfigPath);
  DeleteWatchStockCache = ReadInt("DeleteWatchStockCache", "DeleteWatchStockCache", 0, m_szGuideConfigPath);
  AutoShow = ReadInt("JPJL", "AutoShow", 1, m_szGuideConfigPath);

  // The links come from config.ini, not GuideConfig.ini, all under [URL].
  m_strNewStock = ReadUrl("NewStock");
  m_strCompanyBaseInfo = ReadUrl("CompanyBaseInfo");
  m_strCompanySeniorInfo = ReadUrl("CompanySeniorInfo");
  m_strNotice = ReadUrl("Notice");
  m_strNews = ReadUrl("News");
  m_strFinance = ReadUrl("Finance");
  m_strQueryStockEquity = ReadUrl("QueryStockEquity");
  m_strHelp = ReadUrl("help");
  m_strHomePage = ReadUrl("guanwang");
  // This one int is read from config.ini too, under the same [URL] section.
  CanModifySelectSTTime = ReadInt("URL", "CanModifySelectSTTime", 0, m_szConfigPath);
}

CString CAppSettings::ReadUrl(const char* key) const {
  // The buffer is zeroed, so an empty read still yields "".
  char buffer[kUrlBuffer] = {};
  GetPrivateProfileStringA("URL", key, "", buffer, kUrlBuffer, m_szConfigPath);
  return CString(buffer);
}

void CAppSettings::WriteInt(const char* section, const char* key, int value) const {
  // 16 bytes hold any int, the longest being "-2147483648" at 11 characters plus the terminator.
  char text[16];
  std::snprintf(text, sizeof(text), "%d", value);
  // A failed write is not reported: the cached value is what the program goes by.
  WritePrivateProfileStringA(section, key, text, m_szGuideConfigPath);
}

// The default code comes back whenever the key is absent from [Key].
UINT CAppSettings::ReadKey(const char* key, int defaultCode) const {
  return GetPrivateProfileIntA("Key", key, defaultCode, m_szGuideConfigPath);
}

// The cached value and the file are updated before the autostart entry.
void CAppSettings::SetAutoStart(int value) {
  Auto = value;
  WriteInt("Login", "Auto", value);
  // Off empties the entry's command rather than removing the entry. Failure is not reported.
  std::string command = value ? GetAppFolder() + kExecutableName : std::string();
  SetAutoRunValue(command.c_str());
}

void CAppSettings::SetExitMode(int value) {
  Exit = value;
  WriteInt("Exit", "Exit", value);
}

void CAppSettings::SetColorScheme(int value) {
  Color = value;
  WriteInt("Color", "Color", value);
}

void CAppSettings::SetJpjlAutoShow(int value) {
  AutoShow = value;
  WriteInt("JPJL", "AutoShow", value);
}

void CAppSettings::MarkSelectStockCacheDeleted() {
  // The screening page's mark is 2, while the watch page's mark below is 1.
  DeleteSelectStockCache = 2;
  WriteInt("DeleteSelectStockCache", "DeleteSelectStockCache", 2);
}

void CAppSettings::MarkWatchStockCacheDeleted() {
  DeleteWatchStockCache = 1;
  WriteInt("DeleteWatchStockCache", "DeleteWatchStockCache", 1);
}

void CAppSettings::SetBuyKey(int key) { WriteInt("Key", "Buy", key); }
void CAppSettings::SetSellKey(int key) { WriteInt("Key", "Sell", key); }
void CAppSettings::SetLeftKey(int key) { WriteInt("Key", "Left", key); }
void CAppSettings::SetRightKey(int key) { WriteInt("Key", "Right", key); }
void CAppSettings::SetBigKey(int key) { WriteInt("Key", "Big", key); }
void CAppSettings::SetSmallKey(int key) { WriteInt("Key", "Small", key); }
void CAppSettings::SetAddNumKey(int key) { WriteInt("Key", "AddNum", key); }
void CAppSettings::SetDelNumKey(int key) { WriteInt("Key", "DelNum", key); }
void CAppSettings::SetAddPriceKey(int key) { WriteInt("Key", "AddPrice", key); }
void CAppSettings::SetDelPriceKey(int key) { WriteInt("Key", "DelPrice", key); }

// By GetHotKeyName's table the defaults are 118 "F7", 37 "Left", 38 "Up", 39 "Right" and 40
// "Down".
UINT CAppSettings::GetSellKey() const { return ReadKey("Sell", 118); }
UINT CAppSettings::GetLeftKey() const { return ReadKey("Left", 37); }
UINT CAppSettings::GetRightKey() const { return ReadKey("Right", 39); }
UINT CAppSettings::GetSmallKey() const { return ReadKey("Small", 40); }
UINT CAppSettings::GetAddNumKey() const { return ReadKey("AddNum", 39); }
UINT CAppSettings::GetDelNumKey() const { return ReadKey("DelNum", 37); }
UINT CAppSettings::GetAddPriceKey() const { return ReadKey("AddPrice", 38); }
UINT CAppSettings::GetDelPriceKey() const { return ReadKey("DelPrice", 40); }

bool GetHotKeyName(unsigned int keyCode, std::string& name) {
  switch (keyCode) {
    case 37: name = "Left"; return true;
    case 38: name = "Up"; return true;
    case 39: name = "Right"; return true;
    case 40: name = "Down"; return true;
    default: break;
  }
  // F keys run consecutively: 112 gives "F1" and 123 gives "F12".
  if (keyCode >= 112 && keyCode <= 123) {
    name = "F" + std::to_string(keyCode - 111);
    return true;
  }
  return false;
}
