#pragma once
// The period dialog: the user picks at most two K-line periods for a screener or a watch. A modal
// pop-up owned by the calling page; closes with 0 for "confirm" and 1 for "cancel" or the close box.
// The caller creates it, runs it with ShowModal, reads GetMask and deletes it (it does not delete
// itself).
#include "market/ConfirmDialog.h"

class CCheckBoxUI;

class CSelectStockDateDlg : public CConfirmDialog {
 public:
  CSelectStockDateDlg() = default;

  // Stores the mask and checks the box of each set bit (bits 1 to 9).
  void SetMask(int nMask);
  // The mask of the checked boxes (stored; after the window is gone, the mask it closed with).
  int GetMask();

  // Runs the dialog over owner, preset with the mask. True with *pMask set when the user confirmed.
  static bool Choose(HWND owner, int nMask, int* pMask);

  void InitWindow() override;
  void Confirm() override;

 protected:
  CDuiString GetSkinFile() override { return "SelectStockMng/SelectStockDate.xml"; }
  LPCTSTR GetWindowClassName() const override { return "SelectStockDateDlg"; }

 private:
  void FindBoxes();

  CCheckBoxUI* m_pBoxes[9] = {};
  int m_nMask = 0;
};
