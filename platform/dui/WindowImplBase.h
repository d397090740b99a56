#pragma once
// WindowImplBase: a CWindowWnd whose whole content is a skin page. On WM_CREATE it builds the control
// tree from GetSkinFolder() + GetSkinFile() (tags the builder does not know go to CreateControl),
// takes the window's size, caption, size box, round corners and opacity from the skin's <Window>,
// listens to the controls' notifications ("click" goes to OnClick) and calls InitWindow. The window
// is borderless: the skin's caption rectangle drags it and its size box sizes it; Esc closes it with
// IDCANCEL. The skin's "windowinit" arrives at Notify on the first layout.
#include "platform/dui/UIManager.h"
#include "platform/dui/UIWindow.h"

class WindowImplBase : public CWindowWnd,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback,
                       public IQueryControlText {
 public:
  WindowImplBase();
  ~WindowImplBase() override;

  // Runs after the tree is attached, before the window is shown.
  virtual void InitWindow() {}
  void Notify(TNotifyUI& msg) override;
  virtual void OnClick(TNotifyUI& msg) {}

  CPaintManagerUI& GetPaintManager() { return m_PaintManager; }

 protected:
  // The folder of the skin file inside the skin ("" for its root) and the file ("msgTip.xml").
  virtual CDuiString GetSkinFolder() { return CDuiString(); }
  virtual CDuiString GetSkinFile() = 0;
  LPCTSTR GetWindowClassName() const override = 0;

  CControlUI* CreateControl(LPCTSTR pstrClass) override { return nullptr; }
  LPCTSTR QueryControlText(LPCTSTR lpstrId, LPCTSTR lpstrType) override { return nullptr; }
  // The pre-filter of keys: Esc goes to ResponseDefaultKeyEvent.
  LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
  // Esc closes the window with IDCANCEL; any other key is left to the controls (0).
  virtual LRESULT ResponseDefaultKeyEvent(WPARAM wParam);

  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  // Messages of the subclass that the base does not handle; bHandled TRUE consumes one.
  virtual LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnNcHitTest(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  virtual LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  void OnFinalMessage(HWND hWnd) override;

  // Whether a click at this control is meant for it rather than for dragging the window.
  static bool IsClickableControl(CControlUI* pControl);

  CPaintManagerUI m_PaintManager;
};
