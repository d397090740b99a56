#pragma once
// CDialog: a window made from a dialog template. DoModal runs a nested modal loop with the owner
// disabled; Create makes it modeless. Esc and Enter become IDCANCEL and IDOK as in a dialog's keyboard
// handling, so a subclass that must not close on them filters them in PreTranslateMessage.
#include "platform/mfc/Wnd.h"

class CDialog : public CWnd {
 public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  virtual INT_PTR DoModal();
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  using CWnd::Create;
  void EndDialog(int result);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  BOOL PreTranslateMessage(MSG* msg) override;
  // The dialog's plain keyboard handling, as the dialog manager gives it when it takes a key of one of
  // the dialog's windows for itself: Esc, Enter and Tab as in PreTranslateMessage; any other key goes on to
  // its window, and no window further out (an enclosing page, the main window) is offered it, so none
  // of their shortcuts fire on a key typed into one of this dialog's fields.
  BOOL PreTranslatePlainly(MSG* msg);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  UINT GetTemplateId() const { return m_nIDTemplate; }

 protected:
  // A Tab (Shift+Tab) typed in one of the dialog's windows, before that window sees it: TRUE when the
  // dialog moved the keyboard to its next (previous) stop, which takes the key. The base keeps no tab
  // order of its own and leaves the key to the window.
  virtual BOOL OnDialogTab(MSG* msg) { return FALSE; }

  UINT m_nIDTemplate = 0;
  CWnd* m_pParentWnd = nullptr;
  int m_nModalResult = -1;
  bool m_bModal = false;

 private:
  BOOL CreateFromTemplate(HWND parent);
};

typedef CDialog CDialogEx;
