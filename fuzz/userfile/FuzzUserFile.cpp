// Any bytes as user.dat, and any password sealed into a well-formed one: reading never crashes, the
// record handed back is always terminated, and a remembered password is only ever one that was
// sealed with this user's key. Odd first bytes make a file whose protected blob is genuine (the
// rest of the input is the record and the password), so the reader's unprotected path is reached too.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/UserFile.h"
#include "fuzz/support/FuzzScratch.h"
#include "platform/sys/SecretStore.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool Terminated(const char* text, size_t size) { return std::memchr(text, '\0', size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The key and the file live in the scratch folder, never in the user's own configuration.
  const std::string& folder = fuzzscratch::ScratchFolder("userfile");
  setenv("XDG_CONFIG_HOME", (folder + "config").c_str(), 1);
  setenv("KRV_APP_DIR", folder.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string sealed;
  if (data[0] & 1) {
    // The record as given (padded), the flag set, then the password sealed for real.
    std::string record = file.substr(0, std::min<size_t>(file.size(), 128));
    std::string password = file.substr(record.size());
    record.resize(128, '\0');
    // The password field stays zero, as every file written since the password was protected has it.
    std::fill(record.begin() + 64, record.end(), '\0');
    const int32_t flag = 1;
    std::string blob;
    if (!ProtectSecret(password, blob)) return 0;
    const int32_t length = static_cast<int32_t>(blob.size());
    file = record + std::string(reinterpret_cast<const char*>(&flag), 4) +
           std::string(reinterpret_cast<const char*>(&length), 4) + blob;
    sealed = password;
  }
  const std::string path = fuzzscratch::WriteScratchFile("userfile", "user.dat", file.data(), file.size());
  UserRecord record;
  if (!ReadUserFile(path, record)) return 0;
  Check(Terminated(record.szUser, sizeof(record.szUser)));
  Check(Terminated(record.szPassword, sizeof(record.szPassword)));
  if (data[0] & 1) {
    // A genuine blob gives back its password (cut to the field) unless the password holds a NUL.
    if (sealed.find('\0') == std::string::npos && sealed.size() < sizeof(record.szPassword)) {
      Check(sealed == record.szPassword);
    }
  }
  return 0;
}
