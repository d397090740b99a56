#pragma once
// A fresh per-user configuration folder for one test: created under the system temp folder, exported
// as XDG_CONFIG_HOME while the object lives (so nothing touches the real user's ~/.config), removed
// afterwards.
#include <optional>
#include <string>

#include "tests/support/ScopedEnv.h"

class TempConfigHome {
 public:
  TempConfigHome();
  ~TempConfigHome();
  TempConfigHome(const TempConfigHome&) = delete;
  TempConfigHome& operator=(const TempConfigHome&) = delete;

  // The folder without a trailing '/'.
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
  std::optional<ScopedEnv> m_env;
};
