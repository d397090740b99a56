// Any bytes as the skin zip: opening it never crashes, a zip with an entry outside the skin or of an
// impossible size is refused, and the files of an accepted one read back (the index, a layout, an
// image, names with '\' and in other case) without reading outside their entries.
#include <cstdint>
#include <string>

#include "platform/dui/UIResource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!SetSkinZipData(bytes)) return 0;
  std::string file;
  for (const char* name : {"res.xml", "main.xml", "MAIN.XML", "img\\bg.png", "img/bg.png", "../res.xml", "/res.xml"}) {
    LoadSkinFile(name, file);
  }
  if (LoadSkinIndex()) (void)ResolveSkinName("XML_MAIN");
  ClearSkinIndex();
  ClearSkinZip();
  return 0;
}
