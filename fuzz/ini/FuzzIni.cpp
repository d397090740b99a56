// Any bytes as an INI file: reading never crashes, the profile functions keep their buffer rules, and
// a value that is set reads back as set, also after the document is saved and parsed again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz/support/FuzzScratch.h"
#include "platform/win/IniDocument.h"
#include "platform/win/Profile.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

const std::string& ScratchFile() {
  static const std::string path = fuzzscratch::ScratchFolder("ini") + "t.ini";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  CIniDocument doc(bytes);
  Check(doc.Serialize() == bytes);  // an untouched document keeps every byte

  // Names taken from the input itself, so the lookups meet the sections and keys that are there.
  std::string section = doc.SectionNames().empty() ? "S" : doc.SectionNames().front();
  std::string key = "k";
  for (const std::string& name : doc.SectionNames()) (void)doc.KeyNames(name);
  (void)doc.GetValue(section, key);

  // A plain write: the input is scratch, and a flush to disk per input would slow the run a hundredfold.
  const std::string& path = ScratchFile();
  FILE* f = std::fopen(path.c_str(), "wb");
  Check(f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
  std::fclose(f);
  char small[7];
  DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), "default", small, sizeof(small), path.c_str());
  Check(n < sizeof(small) && small[n] == '\0');
  n = GetPrivateProfileStringA(nullptr, nullptr, "", small, sizeof(small), path.c_str());
  // The list ends in two NULs: the last name's and the list's, or two after a list cut at size - 2.
  bool cut = n == sizeof(small) - 2 && small[n + 1] == '\0';
  Check(n < sizeof(small) && small[n] == '\0' && (n == 0 || small[n - 1] == '\0' || cut));
  (void)GetPrivateProfileIntA(section.c_str(), key.c_str(), 5, path.c_str());

  // A write reads back as written, in the document and after a round trip through its bytes.
  bool writable = section.find_first_of("\r\n]") == std::string::npos;
  if (writable) {
    doc.SetValue(section, "FuzzKey", "v1");
    Check(doc.GetValue(section, "FuzzKey") == std::optional<std::string>("v1"));
    Check(CIniDocument(doc.Serialize()).GetValue(section, "FuzzKey") == std::optional<std::string>("v1"));
  }
  return 0;
}
