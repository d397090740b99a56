/*
 * Makes a uniquely named folder with mkdtemp, exports it as KRV_APP_DIR for the object's life, and
 * removes it whole afterwards; the file helpers join names onto its path.
 */
#include "tests/support/TempAppDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempAppDir::TempAppDir() {
  std::string pattern = (fs::temp_directory_path() / "krvapp-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX in place, so pattern becomes the real folder; failure throws
  // rather than leaving a test without one.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  m_path = pattern + "/";
  m_env.emplace("KRV_APP_DIR", m_path);
}

TempAppDir::~TempAppDir() {
  // The variable is restored before the folder goes, and removal errors are swallowed so the
  // destructor never throws.
  m_env.reset();
  std::error_code ignored;
  fs::remove_all(m_path, ignored);
}

void TempAppDir::write(const std::string& name, const std::string& bytes) const {
  fs::path target = m_path + name;
  // A name with folders, such as "cfg/a.ini", gets them made first; an existing file is truncated.
  fs::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TempAppDir::read(const std::string& name) const {
  std::ifstream in(m_path + name, std::ios::binary);
  std::ostringstream all;
  // A missing file yields an empty string.
  all << in.rdbuf();
  return all.str();
}

bool TempAppDir::exists(const std::string& name) const { return fs::exists(m_path + name); }

std::string TestArtifactDir() {
  const char* configured = std::getenv("KRV_TEST_ARTIFACTS");
  // An empty KRV_TEST_ARTIFACTS counts as unset.
  std::string dir = configured && *configured ? configured : (fs::temp_directory_path() / "krv-artifacts").string();
  fs::create_directories(dir);
  return dir + "/";
}
