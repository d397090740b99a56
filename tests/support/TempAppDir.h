#pragma once
// A fresh application folder for one test: created under the system temp folder, exported as
// KRV_APP_DIR while the object lives, removed afterwards.
#include <optional>
#include <string>

#include "tests/support/ScopedEnv.h"

class TempAppDir {
 public:
  TempAppDir();
  ~TempAppDir();
  TempAppDir(const TempAppDir&) = delete;
  TempAppDir& operator=(const TempAppDir&) = delete;

  // The folder with a trailing '/'.
  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + name; }

  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string m_path;
  std::optional<ScopedEnv> m_env;
};

// Folder for files that tests leave for people to look at (PNG captures); created on demand.
std::string TestArtifactDir();
