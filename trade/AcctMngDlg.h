#pragma once
// CAcctMngDlg: the page behind the main window's account tab (hidden by the skin): an empty layout
// that answers being shown and nothing else.
#include "ui/UIDialog.h"

class CAcctMngDlg : public CUIDialog {
 public:
  static constexpr UINT kTemplateId = 130;
  explicit CAcctMngDlg(CWnd* pParent = nullptr) : CUIDialog(kTemplateId, pParent) {}

  CDuiString GetSkinFile() override { return "AcctMng/AcctMngDlg.xml"; }
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* lRes) override;
};
