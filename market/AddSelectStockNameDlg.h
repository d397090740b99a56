#pragma once
// The name dialog: a name for a new screener, or (with other title and tip texts) a new plate.
// Refuses an empty name and a name already in use (exact, case-sensitive); a name of spaces is a
// name. Closes with 0 for "confirm" and 1 for "cancel" or the close box; the caller reads GetName
// after ShowModal and deletes it.
#include <set>

#include "market/ConfirmDialog.h"
#include "platform/mfc/AfxString.h"

class CEditUI;
class CLabelUI;

// Names compared byte by byte, as strcmp does.
struct CStringLess {
  bool operator()(const CString& a, const CString& b) const;
};
typedef std::set<CString, CStringLess> CStringSet;

class CAddSelectStockNameDlg : public CConfirmDialog {
 public:
  CAddSelectStockNameDlg() = default;

  void SetExistingNames(const CStringSet& names) { m_names = names; }
  // The text of the edit (after the window is gone: the name it was confirmed with).
  CString GetName();
  // The title and tip labels, for a creator that shows other texts; null before the window exists.
  CLabelUI* GetTitleLabel();
  CLabelUI* GetTipLabel();

  // Runs the dialog over owner. True with *pName set when the user confirmed a name. title and tip
  // replace the skin's texts when not null.
  static bool Ask(HWND owner, const CStringSet& names, CString* pName, const char* title = nullptr,
                  const char* tip = nullptr);

  void Confirm() override;

 protected:
  CDuiString GetSkinFile() override { return "SelectStockMng/AddSelectStockName.xml"; }
  LPCTSTR GetWindowClassName() const override { return "AddSelectStockNameDlg"; }

 private:
  CStringSet m_names;
  CString m_strName;
};
