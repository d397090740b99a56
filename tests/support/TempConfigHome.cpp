#include "tests/support/TempConfigHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

TempConfigHome::TempConfigHome() {
  std::string pattern = (fs::temp_directory_path() / "krvconfig-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  m_path = pattern;
  if (const char* previous = std::getenv("XDG_CONFIG_HOME")) {
    m_hadPrevious = true;
    m_previous = previous;
  }
  setenv("XDG_CONFIG_HOME", m_path.c_str(), 1);
}

TempConfigHome::~TempConfigHome() {
  if (m_hadPrevious) {
    setenv("XDG_CONFIG_HOME", m_previous.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  std::error_code ignored;
  fs::remove_all(m_path, ignored);
}
