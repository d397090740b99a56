#pragma once
// The UI thread and the skin for the benchmarks that run real windows (offscreen unless the
// environment picks a platform). Header only: those benchmarks link the UI and skin libraries.
#include <cstdio>
#include <cstdlib>

#include "platform/dui/UIResource.h"
#include "platform/win/UiThread.h"

namespace krvbench {

// False, with a line on stderr naming the program, when the skin cannot be read.
inline bool StartSkinnedUi(int* argc, char** argv, const char* program) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  InitUi(argc, argv);
  if (SetSkinZipFromResource() && LoadSkinIndex()) return true;
  std::fprintf(stderr, "%s: the skin could not be read\n", program);
  return false;
}

}  // namespace krvbench
