#pragma once
// Helpers shared by the request-layer tests.
#include <filesystem>
#include <string>

#include "tests/support/TempAppDir.h"

// UTF-8 text as the server sends it (u8 literals keep their bytes whatever the execution charset).
inline std::string Utf8(const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); }

// Everything the daily log holds in the test's application folder.
inline std::string ReadAllLogs(const TempAppDir& dir) {
  std::string log;
  if (!std::filesystem::exists(dir.file("Logs"))) return log;
  for (const auto& e : std::filesystem::directory_iterator(dir.file("Logs"))) {
    log += dir.read("Logs/" + e.path().filename().string());
  }
  return log;
}
