#pragma once
// A browser-style tab collection: a strip of closable tab options over a tab layout whose pages host
// child page windows, one entry per tab tying option, host and child together. The screener page and
// the plates page both keep their tabs here.
//
// Usage:
//   m_tabs.Attach(&m_PaintManager, strip, layout, "SelectSkTab_style");
//   m_tabs.AppendTab(name, pChild, true);          // the entry owns pChild
//   Notify: if (m_tabs.RouteTabNotify(msg, [this](CControlUI* tab, WPARAM wParam) { ... })) return;
//           ("selectchanged" shows the tab; "tabclose" goes to the page, which calls
//            m_tabs.CloseTab(tab, wParam, beforeDestroy) and keeps its own records and file)
//   WM_PAGE_REFRESH:                     m_tabs.RefreshSelectedTabPage(m_hWnd);
// UI thread only.
#include <functional>
#include <memory>
#include <vector>

#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"
#include "ui/UIDialog.h"

class CBrowserTabUI;
class CContainerUI;
class CControlUI;
class CPaintManagerUI;
class CTabLayoutUI;
class CWndUI;
struct TNotifyUI;

// One tab. Destroying it destroys the child's window and deletes the child; the option and the host
// belong to the skin tree and are removed by the collection.
struct BrowserTabPage {
  CBrowserTabUI* pTab = nullptr;
  CWndUI* pHost = nullptr;
  CUIDialog* pChild = nullptr;

  BrowserTabPage() = default;
  ~BrowserTabPage();
  BrowserTabPage(const BrowserTabPage&) = delete;
  BrowserTabPage& operator=(const BrowserTabPage&) = delete;
};

class CBrowserTabCollection {
 public:
  CBrowserTabCollection() = default;
  ~CBrowserTabCollection();
  CBrowserTabCollection(const CBrowserTabCollection&) = delete;
  CBrowserTabCollection& operator=(const CBrowserTabCollection&) = delete;

  // The strip (holding the options) and the layout (holding the hosts) of the page's skin. tabStyle is
  // the skin style given to every new option.
  void Attach(CPaintManagerUI* pManager, CContainerUI* pStrip, CTabLayoutUI* pLayout, const char* tabStyle);

  // Inserts an option (text, control name) and a host at nIndex and ties pChild (whose window, when it
  // exists, the host takes) to them. With bSelect the host is made visible. Returns nIndex.
  int AddTabPage(int nIndex, const CString& strText, const CString& strName, CUIDialog* pChild, bool bSelect);
  // AddTabPage at the end of the strip with strName as text and control name; bSelect also selects
  // the option. Returns its index.
  int AppendTab(const CString& strName, CUIDialog* pChild, bool bSelect);
  // Selects the option at nIndex (the strip sends "selectchanged").
  void SelectTab(int nIndex);

  // The host's size event: moves the window of the first entry hosted by pSender over the host.
  bool OnBrowserTabHostSize(void* pSender);
  // Makes page the active page, then posts WM_PAGE_REFRESH to the child of the selected option.
  // Returns 1.
  int RefreshSelectedTabPage(HWND page);
  // "selectchanged": refreshes the sender's child and shows its page.
  void ShowTab(CControlUI* pSender);
  // "tabclose": selects a neighbour when the closed option was the selected one (wParam not 0), takes
  // the option and the host out, calls beforeDestroy with the entry (its child still alive) and
  // destroys the entry. False when the sender is no tab of this collection.
  bool CloseTab(CControlUI* pSender, WPARAM wParam, const std::function<void(BrowserTabPage&)>& beforeDestroy);
  // The strip's notifications from a BrowserTabUI: "selectchanged" goes to ShowTab, "tabclose" to
  // onClose with the sender and wParam. False for any other notification, which the page handles.
  bool RouteTabNotify(const TNotifyUI& msg, const std::function<void(CControlUI*, WPARAM)>& onClose);

  int GetCount() const;  // options in the strip
  const std::vector<std::unique_ptr<BrowserTabPage>>& Entries() const { return m_vecTabPages; }
  BrowserTabPage* FindByTab(CControlUI* pTab) const;
  // The entry of the selected option; null when none is selected.
  BrowserTabPage* SelectedEntry() const;
  // The child of the selected option as the page's own child class; null when none is selected.
  template <class Child>
  Child* SelectedChild() const {
    BrowserTabPage* entry = SelectedEntry();
    return entry ? dynamic_cast<Child*>(entry->pChild) : nullptr;
  }
  // Texts of every option, for a name dialog.
  std::vector<CString> TabTexts() const;

 private:
  void DeleteRetiredTabs();

  CPaintManagerUI* m_pManager = nullptr;
  CContainerUI* m_pStrip = nullptr;
  CTabLayoutUI* m_pLayout = nullptr;
  CString m_strTabStyle;
  std::vector<std::unique_ptr<BrowserTabPage>> m_vecTabPages;
  // Options taken out of the strip while they were still sending "tabclose": deleted at the next
  // change, once nothing of theirs is on the stack.
  std::vector<CBrowserTabUI*> m_retiredTabs;
};
