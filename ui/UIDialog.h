#pragma once
// CUIDialog: an MFC dialog whose whole content is a skin page. When the window is created the page
// is built from GetSkinFile() (a file inside the skin or an id of the skin index; with a non-empty
// GetSkinType(), a numbered resource of that type), tags the skin library does not know going to
// CreateControl, and InitWindow runs. Every window message reaches HandleMessage first (the subclass's,
// then this one's, which hands WM_MENU_CLICK to OnMenuClick and the rest to the paint manager), and
// only when none of them takes it the dialog's own handlers. The window is borderless: the skin's
// caption rectangle drags it and its size box sizes it. Typing over a page opens the keyboard wizard
// while [JPJL] AutoShow is on; Enter is swallowed.
#include "platform/dui/UIManager.h"
#include "platform/mfc/Dialog.h"

class CUIDialog;

// The application shell's keyboard wizard. Called while [JPJL] AutoShow is on for a key typed over a
// page (pImeText NULL) or an input-method result (nVirtKey 0, pImeText the text): the shell takes it
// as the wizard's first text (CaptureJpjlFirstKey / SetJpjlFirstKey), runs the wizard modally and
// answers true; false leaves the key to the page (a key that does not open the wizard).
typedef bool (*JpjlWizardHook)(CUIDialog* pPage, UINT nVirtKey, const CString* pImeText);
// Sets the hook (NULL: no wizard) and answers the previous one.
JpjlWizardHook SetJpjlWizardHook(JpjlWizardHook hook);
// The hook now set, for painted pages that are not skin pages but open the wizard the same way.
JpjlWizardHook GetJpjlWizardHook();

class CUIDialog : public CDialogEx, public INotifyUI, public IDialogBuilderCallback, public IQueryControlText {
 public:
  explicit CUIDialog(UINT nIDTemplate, CWnd* pParent = nullptr);
  ~CUIDialog() override;

  virtual CDuiString GetSkinFile();
  virtual CDuiString GetSkinType();
  // Runs once, right after the tree is attached, before the window is shown.
  virtual void InitWindow();
  // SIZE_MAXIMIZED, SIZE_MINIMIZED, or SIZE_RESTORED after a maximise.
  virtual void OnWindowStateChanged(UINT nSizeType);
  // Whether a click at this control is meant for it rather than for dragging the window.
  virtual BOOL IsInStaticControl(CControlUI* pControl);
  // The hit-test code of a screen point by the skin's caption and size box; 0 for none.
  virtual LRESULT HitTestBorder(HWND hWnd, int x, int y);
  // true when the message is handled, with its result in *pResult.
  virtual bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // WM_MENU_CLICK: wParam is the chosen item's heap record, which the handler frees with
  // CPaintManagerUI::DeletePtr. The base leaves it unhandled.
  virtual LRESULT OnMenuClick(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);

  void Notify(TNotifyUI& msg) override;
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  LPCTSTR QueryControlText(LPCTSTR lpstrId, LPCTSTR lpstrType) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CPaintManagerUI& GetPaintManager() { return m_PaintManager; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The page's fields are its tab stops; this takes the Tab typed in a window the page hosts as one
  // (a field of its own window class), which the page would not see otherwise.
  BOOL OnDialogTab(MSG* msg) override;
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  LRESULT OnNcHitTest(CPoint point) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  // Takes the window out of every list of the request layer (quotes, self list, tab switch, fast
  // trade, account, recently viewed): nothing is posted to it, or to a later window of its handle.
  void OnDestroy() override;

  CPaintManagerUI m_PaintManager;
  int m_nLastSizeType = SIZE_RESTORED;

 private:
  bool OpenWizard(UINT nVirtKey, const CString* pImeText);
};
