// Any bytes as Halvex.XML: reading never crashes and every entry handed out names a usable port.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/ConfigFile.h"

namespace {

const std::string& ScratchFile() {
  static const std::string path = [] {
    char folder[] = "/tmp/fuzz-serverlist-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    return std::string(folder) + "/Halvex.XML";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = ScratchFile();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  ConfigFile file(path);
  for (const std::string& entry : file.GetTradeIpList()) {
    if (ServerEntryPort(entry) == 0) __builtin_trap();
    std::string host;
    uint16_t port = 0;
    SplitHostPort(entry, host, port);
  }
  return 0;
}
