#pragma once
// An environment variable set for one test while the object lives; its earlier value (or its
// absence) comes back afterwards. For TZ the C library's time zone follows both changes.
#include <string>

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_name;
  std::string m_previous;
  bool m_hadPrevious = false;
};
