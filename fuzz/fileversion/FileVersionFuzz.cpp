// Any file may be asked for its version: the section reader must survive every byte string.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/FuzzScratch.h"
#include "platform/sys/FileVersion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // In the target's own scratch folder (under TMPDIR), removed when the run ends.
  const std::string path = fuzzscratch::WriteScratchFile("fileversion", "program", data, size);
  int version[4] = {0, 0, 0, 0};
  GetFileVersion(path.c_str(), version);
  return 0;
}
