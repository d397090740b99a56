#pragma once
// The industry pages of the three market hosts: China ("行业板块"), Hong Kong ("恒生行业") and US
// ("热点板块"). Each asks the server for its market's industries ranked by rise, shows them as option
// buttons named by industry code, and points its rank list at the industry the user picks. The China
// page keeps a vertical column, rebuilt every 10 seconds while visible with the user's pick kept; the
// Hong Kong and US pages keep a horizontal strip, built once, with arrows when it is wider than the
// page.
//
// Threads: the reply is read on the network thread, which only stores the codes under the page's
// lock and posts WM_NET_RESPONSE; the options, the arrows and the list descriptor change on the UI
// thread. The China timer (a pool thread) only checks visibility and sends the request. Timer and
// reply callback carry the page's lifetime token.
#include <boost/system/error_code.hpp>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "common/RWSpinLock.h"
#include "market/ChildPages.h"
#include "market/IndustryStrip.h"
#include "net/LifetimeToken.h"
#include "net/NetMsgCallback.h"
#include "ui/UIDialog.h"

class CButtonUI;
class CContainerUI;
class CPoolTimer;
class CUsStockList;

struct IndustryPageSpec {
  const char* skin;
  const char* region;
  const char* marketType;
  const char* listCode;   // the server's list of the market's industries
  int nClassMode;
  const char* group;      // option group; empty: the style's own
  const char* style;
  int nBackTab, nBackPage;
  const char* className;  // in the log lines
  bool bVertical;         // the China column, rebuilt on a timer
};
const IndustryPageSpec& ChinaIndustryPageSpec();
const IndustryPageSpec& HongKongIndustryPageSpec();
const IndustryPageSpec& UsIndustryPageSpec();

class CIndustryPageDlg : public CUIDialog {
 public:
  static constexpr UINT kTemplateId = 130;
  static constexpr int kRefreshMs = 10000;
  static constexpr int kStripScrollStep = 50;

  CIndustryPageDlg(const IndustryPageSpec& spec, CWnd* pParent);
  ~CIndustryPageDlg() override;

  BOOL CreatePage(CWnd* pParent);
  CDuiString GetSkinFile() override { return m_spec.skin; }
  void InitWindow() override;
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  void Notify(TNotifyUI& msg) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // WM_PAGE_REFRESH; returns 1.
  int OnRefresh();
  // The reply handler of the industry request (network thread); always true.
  bool OnIndustryReply(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                       const int64_t& reserved);
  // WM_NET_RESPONSE 30019 on the UI thread: the options from the stored codes.
  void FillIndustryOptions();

  CUsStockList* GetList() const { return m_pList; }
  CContainerUI* GetRegion() const { return m_pRegion; }
  CString GetSelectedIndustry() const { return m_strSelected; }
  int GetStripWidth() const { return m_nTotalWidth; }
  // The China page's timer period (tests).
  // A running rebuild timer takes the new period at once.
  void SetRefreshPeriod(int ms);
  // How the strip measures a text; by default the page window's device context with the skin's font.
  void SetTextMeasurer(TextMeasurer measure) { m_measure = std::move(measure); }

 protected:
  void OnDestroy() override;

 private:
  void SendIndustryRequest();
  void OnRefreshTimer(const boost::system::error_code& error);
  void PointListAt(const CString& industry);
  int MeasureText(const CString& text);
  void StopRefreshing();

  const IndustryPageSpec& m_spec;
  CChildPages m_children;
  CUsStockList* m_pList = nullptr;
  CContainerUI* m_pRegion = nullptr;
  CButtonUI* m_pBtnLeft = nullptr;
  CButtonUI* m_pBtnRight = nullptr;
  CString m_strSelected;  // UI thread
  int m_nTotalWidth = 0;  // UI thread
  TextMeasurer m_measure;

  CRWSpinLock m_lock;  // the codes of the last good reply
  std::vector<CString> m_codes;

  std::unique_ptr<CPoolTimer> m_timer;
  std::atomic<int> m_nRefreshMs{kRefreshMs};
  CLifetimeToken m_token;
};

class CCNIndustryPlateDlg : public CIndustryPageDlg {
 public:
  explicit CCNIndustryPlateDlg(CWnd* pParent) : CIndustryPageDlg(ChinaIndustryPageSpec(), pParent) {}
};

class CHKHsIndustyDlg : public CIndustryPageDlg {
 public:
  explicit CHKHsIndustyDlg(CWnd* pParent) : CIndustryPageDlg(HongKongIndustryPageSpec(), pParent) {}
};

class CUsHotPlateDlg : public CIndustryPageDlg {
 public:
  explicit CUsHotPlateDlg(CWnd* pParent) : CIndustryPageDlg(UsIndustryPageSpec(), pParent) {}
};

// The page makers of the three hosts' industry slots.
CWnd* MakeCNIndustryPage(CWnd* host);
CWnd* MakeHKIndustryPage(CWnd* host);
CWnd* MakeUSIndustryPage(CWnd* host);
