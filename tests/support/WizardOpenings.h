#pragma once
// While it lives, the keyboard wizard opens on typing over a page (the user's setting) and each opening
// is counted in place of showing the wizard; the hook and the setting are put back after, also when a
// test ends early.
#include "common/AppSettings.h"
#include "ui/UIDialog.h"

class WizardOpenings {
 public:
  WizardOpenings() : m_previous(SetJpjlWizardHook(&Counted)), m_autoShow(g_AppSettings.AutoShow.load()) {
    g_AppSettings.AutoShow = 1;
    s_count = 0;
  }
  ~WizardOpenings() {
    g_AppSettings.AutoShow = m_autoShow;
    SetJpjlWizardHook(m_previous);
  }
  WizardOpenings(const WizardOpenings&) = delete;
  WizardOpenings& operator=(const WizardOpenings&) = delete;

  int Count() const { return s_count; }
  void Reset() { s_count = 0; }

 private:
  static bool Counted(CUIDialog*, UINT, const CString*) {
    ++s_count;
    return true;
  }
  inline static int s_count = 0;
  JpjlWizardHook m_previous;
  int m_autoShow;
};
