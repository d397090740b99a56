/*
 * Hosts the self-selected tab. Custom controls that the skin names by kSubPageTable tags become
 * sub-pages, and the option buttons switch the tab layout. Refresh and back-navigation messages
 * are passed to the sub-page that is shown. m_pages holds each sub-page by tab index, and
 * m_children hosts and destroys their windows. OnDestroy clears both before the base dialog is
 * torn down.
 */
#include "selflist/SelfMngDlg.h"

#include <strings.h>

#include <memory>

#include "app/MainTabs.h"
#include "market/PageSlots.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIContainer.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/WinMessages.h"
#include "selflist/SelfStockDlg.h"

namespace {

// Links a sub-page's skin tag to the option control that selects it; the array index is the tab
// index.
struct SubPage {
  const char* tag;
  const char* option;
};
constexpr SubPage kSubPageTable[CSelfMngDlg::kSubPages] = {
    {"SelfStockDlg", "Self_Stock_Tab"},
    {"MyPlateDlg", "My_Plate_Tab"},
    {"RecentlyListDlg", "Recently_List_Tab"},
};

// Matching ignores case; a null tag or no match gives -1.
int SubPageOfTag(const char* tag) {
  for (int i = 0; tag && i < CSelfMngDlg::kSubPages; ++i) {
    if (strcasecmp(kSubPageTable[i].tag, tag) == 0) return i;
  }
  return -1;
}

int SubPageOfOption(const char* option) {
  for (int i = 0; option && i < CSelfMngDlg::kSubPages; ++i) {
    if (strcasecmp(kSubPageTable[i].option, option) == 0) return i;
  }
  return -1;
}

}  // namespace

CSelfMngDlg::CSelfMngDlg(CWnd* pParent) : CUIDialog(kPageTemplate, pParent) {}

CSelfMngDlg::~CSelfMngDlg() { m_children.DestroyAll(); }

void CSelfMngDlg::OnDestroy() {
  m_children.DestroyAll();
  // Cleared so GetSubPage never returns a destroyed page.
  std::fill(std::begin(m_pages), std::end(m_pages), nullptr);
  CUIDialog::OnDestroy();
}

BOOL CSelfMngDlg::CreatePage(CWnd* pParent) { return CDialog::Create(kPageTemplate, pParent); }

void CSelfMngDlg::InitWindow() { m_pSwitch = dynamic_cast<CTabLayoutUI*>(m_PaintManager.FindControl("SelfTabSwitch")); }

CControlUI* CSelfMngDlg::CreateControl(LPCTSTR pstrClass) {
  const int index = SubPageOfTag(pstrClass);
  // Returns null for a class that is not a sub-page tag, or whose page already exists, so each
  // sub-page is made at most once.
  if (index < 0 || m_pages[index]) return nullptr;
  CWnd* page = nullptr;
  if (index == 0) {
    auto self = std::make_unique<CSelfStockDlg>(this);
    if (self->CreatePage(this)) page = self.release();
  } else {
    // Plates and recently viewed stocks come from their own library when it is built.
    page = MakeSlotPage(kSubPageTable[index].tag, MAIN_TAB_SELF, this);
  }
  // When creation fails, a null page is recorded here.
  m_pages[index] = page;
  return m_children.Host(page, index == 0);
}

void CSelfMngDlg::Notify(TNotifyUI& msg) {
  if (msg.sType != "selectchanged" || !msg.pSender) return;
  auto* option = dynamic_cast<COptionUI*>(msg.pSender);
  // selectchanged also arrives for the option being unselected; only the newly selected one acts.
  if (option && !option->IsSelected()) return;
  const int index = SubPageOfOption(msg.pSender->GetName().GetString());
  // A name that matches no option leaves the tab as it is, but the refresh below is still posted
  // and goes to whichever sub-page is current.
  if (index >= 0 && m_pSwitch) m_pSwitch->SelectItem(index);
  ::PostMessageA(m_hWnd, WM_PAGE_REFRESH, 0, 0);
}

bool CSelfMngDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (uMsg) {
    case WM_MOUSEMOVE:
      // Mouse moves are also posted to the main window and still reach the base dialog.
      if (CWnd* main = AfxGetMainWnd()) ::PostMessageA(main->GetSafeHwnd(), uMsg, wParam, lParam);
      break;
    case WM_PAGE_REFRESH:
      if (CWnd* page = GetSubPage(GetCurrentSubPage())) ::PostMessageA(page->GetSafeHwnd(), WM_PAGE_REFRESH, wParam, lParam);
      if (pResult) *pResult = 0;
      return true;
    case WM_NAV_BACK:
      // lParam is a kSubPageTable index; when it is out of range nothing is selected, but focus
      // still goes back to the current sub-page.
      if (lParam >= 0 && lParam < kSubPages) {
        if (auto* option = dynamic_cast<COptionUI*>(m_PaintManager.FindControl(kSubPageTable[lParam].option))) {
          option->Selected(true);
        }
      }
      // The sub-page gone back to takes up its keys, unless the keyboard is in another window by now.
      if (CWnd* page = GetSubPage(GetCurrentSubPage()))
        ::RestoreFocusWithinUnlessElsewhere(m_hWnd, page->GetSafeHwnd());
      if (pResult) *pResult = 0;
      return true;
    default:
      break;
  }
  return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
}

BOOL CSelfMngDlg::PreTranslateMessage(MSG* pMsg) {
  // Returning TRUE keeps a message that IsPageKey accepts from going through the base dialog's
  // translation.
  if (IsPageKey(pMsg)) return TRUE;
  return CUIDialog::PreTranslateMessage(pMsg);
}

CWnd* CSelfMngDlg::GetSubPage(int index) const { return index >= 0 && index < kSubPages ? m_pages[index] : nullptr; }

CSelfStockDlg* CSelfMngDlg::GetSelfStockPage() const { return dynamic_cast<CSelfStockDlg*>(m_pages[0]); }

int CSelfMngDlg::GetCurrentSubPage() const { return m_pSwitch ? m_pSwitch->GetCurSel() : -1; }

CWnd* MakeSelfMngPage(CWnd* parent) {
  auto page = std::make_unique<CSelfMngDlg>(parent);
  // If creation fails, the unique_ptr deletes the page and null is returned; on success the caller
  // takes ownership.
  if (!page->CreatePage(parent)) return nullptr;
  return page.release();
}
