/*
 * Adds a delete-row menu to a stock-list page whose codes come from a derived page through
 * CodeList and SaveCodes. A "menu" notify from the list opens the menu. Its click brings the list
 * name and the row's code back to OnMenuClick, which removes that stock from the shown rows, the
 * code list and the kept rows, then saves. Codes and CollectCodes copy the list under the read
 * lock.
 */
#include "selflist/CodeListPage.h"

#include "market/RowDeleteMenu.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIMenu.h"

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
  // The previous menu window is released before a new one is shown, so at most one is held.
  m_pMenu.reset();
  m_pMenu = ShowDeleteRowMenu(&m_PaintManager, GetStockList(), kListName);
  return m_pMenu != nullptr;
}

LRESULT CSelfCodeListPage::OnMenuClick(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
  CString name, code;
  if (!TakeMenuChoice(wParam, &name, &code)) return 0;
  bHandled = TRUE;
  // Choices naming another list are still marked handled but change nothing.
  if (name == kListName) RemoveStock(code);
  return 0;
}

void CSelfCodeListPage::RemoveStock(const CString& code) {
  if (CListUI* list = GetStockList()) {
    for (int i = 0; i < list->GetCount(); ++i) {
      const char* rowCode = list->GetRowText(i, SLC_FULL_CODE);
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
    // CodesChanged runs inside the lock, and only when a code was actually removed.
    if (removed) CodesChanged();
    // The rows kept for the next fill lose it too, so that nothing shows it again before the next reply.
    auto& rows = m_current.MutableRows();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
      if (code != it->cells[SLC_FULL_CODE].c_str()) continue;
      rows.erase(it);
      m_current.Reindex();
      break;
    }
  }
  // The save is made after the lock is released.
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
