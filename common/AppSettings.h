#pragma once
// The user's preferences (GuideConfig.ini) and the program's web links (config.ini), both in the
// application folder. g_AppSettings reads them once during static initialisation; the setters keep
// the cached value and the file equal. Hot keys are read from the file at every use.
//
// The cached ints are read on the network and pool threads as well (the rise/fall colour of pushed
// quotes), so each is an atomic written whole by its setter; no lock is taken.
#include <atomic>
#include <string>

#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"

class CAppSettings {
 public:
  CAppSettings();
  ~CAppSettings() = default;
  CAppSettings(const CAppSettings&) = delete;
  CAppSettings& operator=(const CAppSettings&) = delete;

  // Works out both paths from the application folder and reads every cached value again. The
  // constructor calls it; tests call it after pointing KRV_APP_DIR at a fresh folder.
  void Load();

  // [Login] Auto: start with the desktop session; also sets or empties the autostart entry.
  void SetAutoStart(int value);
  // [Exit] Exit: 0 hides to the tray, any other value asks.
  void SetExitMode(int value);
  // [Color] Color: non-zero red rises and green falls, 0 the reverse.
  void SetColorScheme(int value);
  // [JPJL] AutoShow: non-zero opens the keyboard wizard when the user types over a page.
  void SetJpjlAutoShow(int value);
  // Store and write 2 and 1: the screening and watch pages have deleted their old files.
  void MarkSelectStockCacheDeleted();
  void MarkWatchStockCacheDeleted();

  // [Key] hot keys, virtual-key codes written as "%d". Never cached.
  void SetBuyKey(int key);
  void SetSellKey(int key);
  void SetLeftKey(int key);
  void SetRightKey(int key);
  void SetBigKey(int key);
  void SetSmallKey(int key);
  void SetAddNumKey(int key);
  void SetDelNumKey(int key);
  void SetAddPriceKey(int key);
  void SetDelPriceKey(int key);

  // Read from GuideConfig.ini at every call. Buy (117) and Big (38) have no getter: their users read
  // [Key] Buy and [Key] Big from m_szGuideConfigPath themselves.
  UINT GetSellKey() const;
  UINT GetLeftKey() const;
  UINT GetRightKey() const;
  UINT GetSmallKey() const;
  UINT GetAddNumKey() const;
  UINT GetDelNumKey() const;
  UINT GetAddPriceKey() const;
  UINT GetDelPriceKey() const;

  // config.ini [URL] links, read once; "" when absent.
  CString GetNewStockUrl() const { return m_strNewStock; }
  CString GetHelpUrl() const { return m_strHelp; }
  CString GetHomePageUrl() const { return m_strHomePage; }
  CString GetCompanyBaseInfoUrl() const { return m_strCompanyBaseInfo; }
  CString GetCompanySeniorInfoUrl() const { return m_strCompanySeniorInfo; }
  CString GetNoticeUrl() const { return m_strNotice; }
  CString GetNewsUrl() const { return m_strNews; }
  CString GetFinanceUrl() const { return m_strFinance; }
  CString GetQueryStockEquityUrl() const { return m_strQueryStockEquity; }

  char m_szGuideConfigPath[512] = {};
  char m_szConfigPath[512] = {};

  // Cached GuideConfig.ini values, read directly by their users.
  std::atomic<int> Exit{1};
  std::atomic<int> Auto{0};
  std::atomic<int> DeleteSelectStockCache{0};
  std::atomic<int> DeleteWatchStockCache{0};
  std::atomic<int> AutoShow{1};
  std::atomic<int> Color{1};
  // config.ini [URL] CanModifySelectSTTime: 1 lets the user choose the screening date.
  std::atomic<int> CanModifySelectSTTime{0};

 private:
  void WriteInt(const char* section, const char* key, int value) const;
  UINT ReadKey(const char* key, int defaultCode) const;
  CString ReadUrl(const char* key) const;

  CString m_strNewStock;
  CString m_strCompanyBaseInfo;
  CString m_strCompanySeniorInfo;
  CString m_strNotice;
  CString m_strNews;
  CString m_strFinance;
  CString m_strQueryStockEquity;
  CString m_strHelp;
  CString m_strHomePage;
};

extern CAppSettings g_AppSettings;

// Names a key that may serve as a hot key: 37 "Left", 38 "Up", 39 "Right", 40 "Down", 112..123
// "F1".."F12"; true then. Any other code gives false and leaves `name` as it was.
bool GetHotKeyName(unsigned int keyCode, std::string& name);
