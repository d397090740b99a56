/*
 * Keeps a tab strip and a tab layout in step: each added tab puts an option into the strip and a
 * CWndUI host into the layout at the same index, and records both with the child page in an owned
 * entry. A selectchanged from the strip goes through RouteTabNotify to ShowTab, which refreshes
 * the child and switches the layout to the option's index. Closing takes the option and the host
 * out and parks the option in m_retiredTabs, because it is still sending its notification. The
 * option is deleted at the next AddTabPage or at destruction. Methods that need the strip or the
 * layout return early while Attach has not supplied them.
 */
#include "market/BrowserTabPages.h"

#include "net/ClientAsk.h"
#include "platform/dui/UIBrowserTab.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIManager.h"
#include "platform/dui/UIWnd.h"
#include "platform/win/WinMessages.h"
#include "ui/UIDialog.h"

// The child is deleted even when its window is already gone; IsWindow keeps DestroyWindow off a
// dead handle.
BrowserTabPage::~BrowserTabPage() {
  if (pChild) {
    if (::IsWindow(pChild->GetSafeHwnd())) pChild->DestroyWindow();
    delete pChild;
    pChild = nullptr;
  }
}

// Options retired by the last CloseTab are freed here, since no later AddTabPage may come to do
// it.
CBrowserTabCollection::~CBrowserTabCollection() { DeleteRetiredTabs(); }

void CBrowserTabCollection::Attach(CPaintManagerUI* pManager, CContainerUI* pStrip, CTabLayoutUI* pLayout,
                                   const char* tabStyle) {
  m_pManager = pManager;
  m_pStrip = pStrip;
  m_pLayout = pLayout;
  m_strTabStyle = tabStyle ? tabStyle : "";
}

void CBrowserTabCollection::DeleteRetiredTabs() {
  for (CBrowserTabUI* tab : m_retiredTabs) delete tab;
  m_retiredTabs.clear();
}

int CBrowserTabCollection::AddTabPage(int nIndex, const CString& strText, const CString& strName, CUIDialog* pChild,
                                      bool bSelect) {
  // An option retired by an earlier close has finished its notification by now, so it is freed
  // here.
  DeleteRetiredTabs();
  auto entry = std::make_unique<BrowserTabPage>();
  auto* tab = new CBrowserTabUI;
  // Option and host go in at the same nIndex, so strip item i and layout page i stay one tab;
  // ShowTab relies on that when it passes a strip index to the layout.
  if (m_pStrip) m_pStrip->AddAt(tab, nIndex);
  tab->SetName(strName);
  tab->SetText(strText);
  if (!m_strTabStyle.IsEmpty()) tab->SetAttribute("style", m_strTabStyle);

  auto* host = new CWndUI;
  if (m_pLayout) m_pLayout->AddAt(host, nIndex);
  // A child without a window gets a host with nothing to move, yet the entry still owns and later
  // deletes it.
  if (pChild && ::IsWindow(pChild->GetSafeHwnd())) host->Attach(pChild->GetSafeHwnd());
  if (bSelect) host->SetVisible(true);
  // The host's size event lets OnBrowserTabHostSize move the child's window over the host's
  // rectangle.
  host->OnSize += [this](void* sender) { return OnBrowserTabHostSize(sender); };

  entry->pTab = tab;
  entry->pHost = host;
  entry->pChild = pChild;
  m_vecTabPages.push_back(std::move(entry));
  return nIndex;
}

int CBrowserTabCollection::AppendTab(const CString& strName, CUIDialog* pChild, bool bSelect) {
  // The count is taken before inserting, so with 3 options the new one goes in at index 3.
  const int index = AddTabPage(GetCount(), strName, strName, pChild, bSelect);
  if (bSelect) SelectTab(index);
  return index;
}

void CBrowserTabCollection::SelectTab(int nIndex) {
  if (!m_pStrip) return;
  if (auto* option = dynamic_cast<COptionUI*>(m_pStrip->GetItemAt(nIndex))) option->Selected(true);
}

bool CBrowserTabCollection::OnBrowserTabHostSize(void* pSender) {
  if (m_vecTabPages.empty()) return true;
  for (const auto& entry : m_vecTabPages) {
    // Only the entry whose host sent the event moves, and a host with no attached window is passed
    // over.
    if (static_cast<void*>(entry->pHost) != pSender || !entry->pHost->GetHWND()) continue;
    const RECT rc = entry->pHost->GetPos();
    ::SetWindowPos(entry->pHost->GetHWND(), nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    break;
  }
  return true;
}

BrowserTabPage* CBrowserTabCollection::FindByTab(CControlUI* pTab) const {
  for (const auto& entry : m_vecTabPages) {
    if (static_cast<CControlUI*>(entry->pTab) == pTab) return entry.get();
  }
  return nullptr;
}

BrowserTabPage* CBrowserTabCollection::SelectedEntry() const {
  if (!m_pStrip) return nullptr;
  for (int i = 0; i < m_pStrip->GetCount(); ++i) {
    auto* option = dynamic_cast<COptionUI*>(m_pStrip->GetItemAt(i));
    if (option && option->IsSelected()) return FindByTab(option);
  }
  return nullptr;
}

int CBrowserTabCollection::RefreshSelectedTabPage(HWND page) {
  theClientAsk.SetActiveDialog(page);
  // A layout showing no page (GetCurSel below 0) refreshes nothing; the page is still made active
  // and 1 is returned either way.
  if (!m_pLayout || m_pLayout->GetCurSel() < 0) return 1;
  BrowserTabPage* entry = SelectedEntry();
  if (entry && entry->pChild && ::IsWindow(entry->pChild->GetSafeHwnd()))
    ::PostMessageA(entry->pChild->GetSafeHwnd(), WM_PAGE_REFRESH, 0, 0);
  return 1;
}

void CBrowserTabCollection::ShowTab(CControlUI* pSender) {
  if (!m_pStrip || !m_pLayout) return;
  // The index comes from the strip and is used on the layout, which works only while both hold the
  // tab at the same position.
  const int index = m_pStrip->GetItemIndex(pSender);
  BrowserTabPage* entry = FindByTab(pSender);
  if (!entry || !entry->pChild) return;
  // The refresh is posted, so the child handles it after the layout has switched to its page.
  if (::IsWindow(entry->pChild->GetSafeHwnd())) ::PostMessageA(entry->pChild->GetSafeHwnd(), WM_PAGE_REFRESH, 0, 0);
  m_pLayout->SelectItem(index);
}

bool CBrowserTabCollection::CloseTab(CControlUI* pSender, WPARAM wParam,
                                     const std::function<void(BrowserTabPage&)>& beforeDestroy) {
  auto it = m_vecTabPages.begin();
  while (it != m_vecTabPages.end() && static_cast<CControlUI*>((*it)->pTab) != pSender) ++it;
  if (it == m_vecTabPages.end() || !m_pStrip || !m_pLayout) return false;
  BrowserTabPage& entry = **it;
  const int count = m_pStrip->GetCount();
  // With three options, closing the selected index 2 selects index 1, and closing index 0 selects
  // index 1; a lone option gets no neighbour.
  if (wParam != 0 && count > 1) {
    const int index = m_pStrip->GetItemIndex(pSender);
    SelectTab(index + 1 < count ? index + 1 : index - 1);
  }
  // The option is still inside its own notification: take it out now, delete it later.
  m_pStrip->SetAutoDestroy(false);
  m_pLayout->Remove(entry.pHost);  // the host goes with auto-destroy on: nothing of it runs now
  m_pStrip->Remove(pSender);
  // Auto-destroy is turned back on so that later removals delete their controls.
  m_pStrip->SetAutoDestroy(true);
  // Kept until DeleteRetiredTabs: deleting it now would free the control whose tabclose is still
  // on the stack.
  m_retiredTabs.push_back(entry.pTab);
  // beforeDestroy sees the entry while its child is alive; erasing the entry then destroys the
  // child's window and deletes the child.
  if (beforeDestroy) beforeDestroy(entry);
  m_vecTabPages.erase(it);
  return true;
}

bool CBrowserTabCollection::RouteTabNotify(const TNotifyUI& msg,
                                           const std::function<void(CControlUI*, WPARAM)>& onClose) {
  CControlUI* sender = msg.pSender;
  // The sender is recognised by class name, so notifications from other controls fall through to
  // the page.
  if (!sender || CDuiString(sender->GetClass()) != "BrowserTabUI") return false;
  if (msg.sType == "selectchanged") {
    ShowTab(sender);
    return true;
  }
  if (msg.sType == "tabclose") {
    if (onClose) onClose(sender, msg.wParam);
    return true;
  }
  return false;
}

int CBrowserTabCollection::GetCount() const { return m_pStrip ? m_pStrip->GetCount() : 0; }

std::vector<CString> CBrowserTabCollection::TabTexts() const {
  std::vector<CString> texts;
  // m_pStrip is tested on each pass, so with no strip the list comes back empty.
  for (int i = 0; m_pStrip && i < m_pStrip->GetCount(); ++i) texts.push_back(m_pStrip->GetItemAt(i)->GetText());
  return texts;
}
