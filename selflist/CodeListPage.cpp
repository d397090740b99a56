#include "selflist/CodeListPage.h"

#include "platform/dui/UIListElements.h"
#include "platform/dui/UIMenu.h"
#include "platform/win/WinUser.h"

namespace {
constexpr const char* kListName = "US_Stock_Listex";
}  // namespace

CSelfCodeListPage::CSelfCodeListPage(CWnd* pParent, const char* className)
    : CStockListPage(pParent, className, &m_nSortColumn) {}

CSelfCodeListPage::~CSelfCodeListPage() = default;

void CSelfCodeListPage::OnDestroy() {
  m_pMenu.reset();
  CStockListPage::OnDestroy();
}

void CSelfCodeListPage::InitWindow() {
  CStockListPage::InitWindow();
  if (CListUI* list = GetStockList()) {
    list->SetAttribute("itemrselected", "true");
    list->SetAttribute("menu", "true");
  }
}

void CSelfCodeListPage::Notify(TNotifyUI& msg) {
  if (msg.sType == "menu" && msg.pSender && msg.pSender == GetStockList()) {
    ShowRowMenu();
    return;
  }
  CStockListPage::Notify(msg);
}

bool CSelfCodeListPage::ShowRowMenu() {
  CListUI* list = GetStockList();
  if (!list) return false;
  const int sel = list->GetCurSel();
  if (sel < 0 || sel >= list->GetCount()) return false;
  auto* row = dynamic_cast<CListTextElementUI*>(list->GetItemAt(sel));
  if (!row) return false;
  m_pMenu.reset();
  auto menu = std::make_unique<CMenuWnd>();
  POINT at{};
  ::GetCursorPos(&at);
  if (!menu->Init("menu.xml", at, &m_PaintManager)) return false;
  auto* item = new CMenuElementUI;
  item->SetFixedWidth(80);
  item->SetFixedHeight(25);
  item->SetText("删除");
  item->SetName(kListName);
  const char* fullCode = row->GetText(SLC_FULL_CODE);
  item->SetUserData(fullCode ? fullCode : "");
  if (CMenuUI* items = menu->GetMenuUI()) items->Add(item);
  menu->ResizeMenu();
  m_pMenu = std::move(menu);
  return true;
}

LRESULT CSelfCodeListPage::OnMenuClick(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
  auto* cmd = reinterpret_cast<MenuCmd*>(wParam);
  if (!cmd) return 0;
  const CString name = cmd->szName;
  const CString code = cmd->szUserData;
  CPaintManagerUI::DeletePtr(cmd);
  bHandled = TRUE;
  if (name == kListName) RemoveStock(code);
  return 0;
}

void CSelfCodeListPage::RemoveStock(const CString& code) {
  if (CListUI* list = GetStockList()) {
    for (int i = 0; i < list->GetCount(); ++i) {
      auto* row = dynamic_cast<CListTextElementUI*>(list->GetItemAt(i));
      const char* rowCode = row ? row->GetText(SLC_FULL_CODE) : nullptr;
      if (!rowCode || code != rowCode) continue;
      list->RemoveAt(i);
      m_PaintManager.SendNotify(list, "sortcomplete");
      break;
    }
  }
  bool removed = false;
  {
    CWriteLockGuard hold(m_lock);
    if (CCodeArray* codes = CodeList()) removed = RemoveFirstCode(*codes, code);
    // The rows kept for the next fill lose it too, so that nothing shows it again before the next reply.
    auto& rows = m_current.MutableRows();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
      if (code != it->cells[SLC_FULL_CODE].c_str()) continue;
      rows.erase(it);
      m_current.Reindex();
      break;
    }
  }
  if (removed) SaveCodes();
}

std::vector<CString> CSelfCodeListPage::Codes() {
  std::vector<CString> out;
  CReadLockGuard hold(m_lock);
  if (CCodeArray* codes = CodeList()) {
    for (int i = 0; i < codes->GetSize(); ++i) out.push_back((*codes)[i]);
  }
  return out;
}

void CSelfCodeListPage::CollectCodes(std::vector<StockCode>& codes) {
  CReadLockGuard hold(m_lock);
  CCodeArray* list = CodeList();
  if (!list) return;
  codes.reserve(static_cast<size_t>(list->GetSize()));
  for (int i = 0; i < list->GetSize(); ++i) codes.emplace_back((*list)[i].GetString());
}
