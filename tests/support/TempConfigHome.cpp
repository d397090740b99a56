/*
 * Makes a unique folder with mkdtemp, throwing on failure, points XDG_CONFIG_HOME at it, and on
 * destruction restores the variable before removing the folder, ignoring errors.
 */
#include "tests/support/TempConfigHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

TempConfigHome::TempConfigHome() {
  std::string pattern = (fs::temp_directory_path() / "krvconfig-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  m_path = pattern;
  m_env.emplace("XDG_CONFIG_HOME", m_path);
}

TempConfigHome::~TempConfigHome() {
  m_env.reset();
  std::error_code ignored;
  fs::remove_all(m_path, ignored);
}
