// Any bytes as Halvex.XML: reading never crashes and every entry handed out names a usable port.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/ConfigFile.h"
#include "fuzz/support/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzscratch::WriteScratchFile("serverlist", "Halvex.XML", data, size);
  ConfigFile file(path);
  for (const std::string& entry : file.GetTradeIpList()) {
    if (ServerEntryPort(entry) == 0) __builtin_trap();
    std::string host;
    uint16_t port = 0;
    SplitHostPort(entry, host, port);
  }
  return 0;
}
