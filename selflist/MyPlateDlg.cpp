/*
 * Hosts the plate tabs. The windowinit notify loads the plate file and adopts each plate as a tab,
 * selecting the first, and the add button asks for a name and adopts an empty plate. Each tab's
 * page owns its plate, while m_plates keeps pointers to the same plates in order for saving. Every
 * path that frees a plate therefore also erases its pointer. Closing a tab drops its plate and
 * rewrites the file. Messages from the plate pages trigger a save or a refresh of the selected
 * tab, or are forwarded to the main window.
 */
#include "selflist/MyPlateDlg.h"

#include <algorithm>
#include <memory>

#include "app/MainTabs.h"
#include "common/Log.h"
#include "market/AddSelectStockNameDlg.h"
#include "market/ChildPages.h"
#include "platform/dui/UIContainer.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"
#include "selflist/MyPlateChildDlg.h"
#include "selflist/SelfListFiles.h"
#include "ui/MsgWnd.h"

namespace {
constexpr int kPlatesSubPage = 1;
}  // namespace

CMyPlateDlg::CMyPlateDlg(CWnd* pParent) : CUIDialog(kPageTemplate, pParent) {}

CMyPlateDlg::~CMyPlateDlg() = default;

BOOL CMyPlateDlg::CreatePage(CWnd* pParent) { return CDialog::Create(kPageTemplate, pParent); }

void CMyPlateDlg::InitWindow() {
  m_tabs.Attach(&m_PaintManager, dynamic_cast<CContainerUI*>(m_PaintManager.FindControl("myPlateSk_Navigate")),
                dynamic_cast<CTabLayoutUI*>(m_PaintManager.FindControl("myPlateStock_switch")), "myPlateTab_style");
  m_pMainSwitch = dynamic_cast<CTabLayoutUI*>(m_PaintManager.FindControl("plate_main_switch"));
}

void CMyPlateDlg::ShowPlates(bool bHavePlates) {
  if (m_pMainSwitch) m_pMainSwitch->SelectItem(bHavePlates ? 1 : 0);
}

void CMyPlateDlg::AddPlate() {
  // The limit is checked before the name dialog opens, so a sixteenth plate is refused without
  // asking for a name.
  if (m_tabs.GetCount() >= kMaxPlates) {
    ShowMessageBox(m_hWnd, "板块数量已超出最大限制", 0, "确认", "取消");
    return;
  }
  CStringSet names;
  // The texts of the open tabs are passed so that the dialog can refuse a name already in use.
  for (const CString& text : m_tabs.TabTexts()) names.insert(text);
  CString name;
  if (!CAddSelectStockNameDlg::Ask(m_hWnd, names, &name, "添加板块", "板块名称：")) return;
  AdoptPlate(CMyPlateContent::MakeNew(name), true);
  SavePlates();
}

void CMyPlateDlg::AdoptPlate(CMyPlateContent* plate, bool bSelect) {
  m_plates.push_back(plate);
  AddPlateTab(plate, bSelect);
}

void CMyPlateDlg::AddPlateTab(CMyPlateContent* plate, bool bSelect) {
  // The plates view is shown before the page is made, and hidden again on failure when no tab
  // remains.
  ShowPlates(true);
  auto page = std::make_unique<CMyPlateChildDlg>(this);
  if (!page->CreatePage(this)) {
    // On failure no page owns the plate yet, so it leaves m_plates and is deleted here.
    m_plates.erase(std::remove(m_plates.begin(), m_plates.end(), plate), m_plates.end());
    delete plate;
    WriteLog(LOG_ERROR, "the page of a plate could not be made\n");
    if (m_tabs.GetCount() == 0) ShowPlates(false);
    return;
  }
  // The page takes the plate before the tab takes the released page pointer.
  page->SetPlate(plate);
  m_tabs.AppendTab(plate->m_strName, page.release(), bSelect);
}

void CMyPlateDlg::ClosePlate(CControlUI* pSender, WPARAM wParam) {
  const bool closed = m_tabs.CloseTab(pSender, wParam, [this](BrowserTabPage& entry) {
    // The tab's own plate, by identity: two plates of one name in a file must not leave the collection
    // pointing at the one the page is about to free.
    auto* page = dynamic_cast<CMyPlateChildDlg*>(entry.pChild);
    CMyPlateContent* plate = page ? page->GetPlate() : nullptr;
    m_plates.erase(std::remove(m_plates.begin(), m_plates.end(), plate), m_plates.end());
  });
  // Nothing is saved when no tab was closed.
  if (!closed) return;
  SavePlates();
  if (m_tabs.GetCount() == 0) ShowPlates(false);
}

void CMyPlateDlg::SavePlates() {
  const std::string path = SelfListFilePath(kPlateFileName);
  if (!SavePlateFile(path, m_plates)) WriteLog(LOG_ERROR, "plate file %s could not be written\n", path.c_str());
}

void CMyPlateDlg::LoadPlates() {
  std::vector<std::unique_ptr<CMyPlateContent>> plates;
  LoadPlateFile(SelfListFilePath(kPlateFileName), &plates);
  // Only the first plate loaded is selected; an empty list of plates adopts nothing.
  bool first = true;
  for (auto& plate : plates) {
    AdoptPlate(plate.release(), first);
    first = false;
  }
}

CMyPlateChildDlg* CMyPlateDlg::SelectedPlatePage() const { return m_tabs.SelectedChild<CMyPlateChildDlg>(); }

void CMyPlateDlg::Notify(TNotifyUI& msg) {
  CControlUI* sender = msg.pSender;
  const CDuiString name = sender ? sender->GetName() : CDuiString();
  if (msg.sType == "windowinit") {
    // After loading, windowinit falls through to the base Notify.
    LoadPlates();
  } else if (msg.sType == "click" && name.CompareNoCase("add_myplate_btn") == 0) {
    AddPlate();
    return;
  } else if (m_tabs.RouteTabNotify(msg, [this](CControlUI* tab, WPARAM wParam) { ClosePlate(tab, wParam); })) {
    return;
  }
  CUIDialog::Notify(msg);
}

bool CMyPlateDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (uMsg) {
    case WM_MOUSEMOVE:
      // The main window also receives the mouse move, and the base handler still processes it.
      if (CWnd* main = AfxGetMainWnd()) ::PostMessageA(main->GetSafeHwnd(), WM_MOUSEMOVE, wParam, lParam);
      return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
    case WM_PAGE_REFRESH:
      if (pResult) *pResult = m_tabs.RefreshSelectedTabPage(m_hWnd);
      return true;
    case WM_NAV_BACK:
      // Back asks the main window for sub-page 1 of the self-selected tab, the plates page.
      if (CWnd* main = AfxGetMainWnd()) ::PostMessageA(main->GetSafeHwnd(), WM_NAV_BACK, MAIN_TAB_SELF, kPlatesSubPage);
      if (pResult) *pResult = 0;
      return true;
    case WM_SAVE_DATA:
      SavePlates();
      if (pResult) *pResult = 0;
      return true;
    default:
      return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
  }
}

BOOL CMyPlateDlg::PreTranslateMessage(MSG* pMsg) {
  if (IsPageKey(pMsg)) return TRUE;
  return CUIDialog::PreTranslateMessage(pMsg);
}

CWnd* MakeMyPlatePage(CWnd* host) {
  auto page = std::make_unique<CMyPlateDlg>(host);
  if (!page->CreatePage(host)) return nullptr;
  return page.release();
}
