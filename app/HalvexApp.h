#pragma once
// CHalvexApp: the application object. It prepares the process, runs the login window modally and,
// once the user has signed in, the main window; InitInstance always answers FALSE, so the program
// ends when either window's modal loop ends. It also filters the UI thread's queued messages: Esc
// goes back to the page shown before, and a click anywhere else hides the stock search pop-up.
#include "platform/mfc/WinApp.h"

// The hook code the filter is called with for the messages of the dialogs' modal loops.
#ifndef MSGF_DIALOGBOX
#define MSGF_DIALOGBOX 0
#endif

class CHalvexApp : public CWinApp {
 public:
  CHalvexApp();

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // TRUE consumes the message. Applies only while the main window exists (never during the login).
  virtual BOOL ProcessMessageFilter(int code, LPMSG msg);

  // The stock search pop-up that a click elsewhere hides; the main window sets it when it creates the
  // pop-up and clears it (NULL) before destroying it.
  void SetStockFilterWindow(HWND hwnd) { m_hStockFilterWnd = hwnd; }
  HWND GetStockFilterWindow() const { return m_hStockFilterWnd; }

  // Restart-manager support flags (the framework's restart value); kept for the settings dialog.
  DWORD m_dwRestartManagerSupportFlags = 1;
  ULONG_PTR m_gdiplusToken = 0;

 private:
  HWND m_hStockFilterWnd = nullptr;
};

// The application object of the running program (NULL in tests that make none).
CHalvexApp* GetHalvexApp();

// Makes the skin zip stored in the executable ("ZIPRES" 133) the source of every skin layout and image,
// and reads its index res.xml. Nothing is loaded when the resource is missing or empty; the login
// window then fails to build and says so.
void LoadSkinResources();
