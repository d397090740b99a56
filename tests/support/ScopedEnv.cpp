/*
 * Saves any earlier value before overwriting it, and on destruction restores that value or unsets
 * a variable that was absent.
 */
#include "tests/support/ScopedEnv.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : m_name(name) {
  // Copied at once, since setenv below may invalidate the pointer getenv returned.
  if (const char* previous = std::getenv(name)) {
    m_hadPrevious = true;
    m_previous = previous;
  }
  setenv(name, value.c_str(), 1);
  if (std::strcmp(name, "TZ") == 0) tzset();  // the C library reads TZ only when told
}

ScopedEnv::~ScopedEnv() {
  if (m_hadPrevious) {
    setenv(m_name.c_str(), m_previous.c_str(), 1);
  } else {
    unsetenv(m_name.c_str());
  }
  if (m_name == "TZ") tzset();
}
