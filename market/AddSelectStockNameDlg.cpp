/*
 * Runs the name dialog. Ask fills it with the names in use and the optional texts, focuses the
 * edit and shows it modally. Confirm keeps it open on an empty or taken name and otherwise closes
 * it with 0, after which Ask reads the name back through GetName.
 */
#include "market/AddSelectStockNameDlg.h"

#include <cstring>

#include "platform/dui/UIEdit.h"
#include "platform/dui/UILabel.h"
#include "ui/MsgWnd.h"

bool CStringLess::operator()(const CString& a, const CString& b) const {
  return std::strcmp(a.GetString(), b.GetString()) < 0;
}

CString CAddSelectStockNameDlg::GetName() {
  // With no window there is no edit to read, so the name Confirm last stored is returned.
  if (!m_hWnd) return m_strName;
  if (CControlUI* edit = m_PaintManager.FindControl("selectSkName")) m_strName = edit->GetText().GetString();
  return m_strName;
}

CLabelUI* CAddSelectStockNameDlg::GetTitleLabel() {
  return dynamic_cast<CLabelUI*>(m_PaintManager.FindControl("wndtitle"));
}

CLabelUI* CAddSelectStockNameDlg::GetTipLabel() {
  return dynamic_cast<CLabelUI*>(m_PaintManager.FindControl("edittips"));
}

void CAddSelectStockNameDlg::Confirm() {
  const CString name = GetName();
  if (name.IsEmpty()) {
    ShowMessageBox(m_hWnd, "名称不能为空，请重新输入", 0, "确认", "取消");
    return;
  }
  // m_names orders with strcmp, so "Abc" and "abc" are different names and both may exist.
  if (m_names.count(name)) {
    ShowMessageBox(m_hWnd, "名称已存在，请重新输入", 0, "确认", "取消");
    return;
  }
  Close(0);
}

bool CAddSelectStockNameDlg::Ask(HWND owner, const CStringSet& names, CString* pName, const char* title,
                                 const char* tip) {
  CAddSelectStockNameDlg dlg;
  dlg.SetExistingNames(names);
  if (!dlg.Create(owner, nullptr, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW)) return false;
  if (title) {
    if (CLabelUI* label = dlg.GetTitleLabel()) label->SetText(title);
  }
  if (tip) {
    if (CLabelUI* label = dlg.GetTipLabel()) label->SetText(tip);
  }
  if (CControlUI* edit = dlg.m_PaintManager.FindControl("selectSkName")) edit->SetFocus();
  dlg.CenterWindow();
  if (dlg.ShowModal() != 0) return false;
  *pName = dlg.GetName();
  return true;
}
