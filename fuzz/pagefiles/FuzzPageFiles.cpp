// Any bytes as one of the page files, through the loader the page itself calls: the first byte picks
// the screeners (SelectStockData.dat), the watches (WatchData.dat), the plates (MyPlateStockData.dat)
// or the recently viewed list (RecentlyList.dat), the rest is the file. Nothing may crash or leak, and
// what a loader hands back holds codes that a stock code can hold.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/FuzzScratch.h"
#include "screening/ScreenerFile.h"
#include "selflist/SelfListFiles.h"
#include "watch/WatchFile.h"

// The pages' code reaches the theme's fonts: fontconfig keeps its caches for the life of the process
// and never frees them, which is no leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void CheckCodes(const CCodeArray& codes) {
  for (int i = 0; i < codes.GetSize(); ++i) Check(codes[i].GetLength() <= 31);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Damaged files are copied aside next to them: that copy stays in the scratch folder too.
  setenv("KRV_APP_DIR", fuzzscratch::ScratchFolder("pagefiles").c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  const uint8_t kind = data[0] % 4;
  static const char* const kNames[] = {kScreenerFileName, "WatchData.dat", kPlateFileName, kRecentFileName};
  const std::string path = fuzzscratch::WriteScratchFile("pagefiles", kNames[kind], data + 1, size - 1);
  switch (kind) {
    case 0: {
      std::vector<std::unique_ptr<CStockFilterContent>> screeners;
      LoadScreenerFile(path, &screeners);
      for (const auto& s : screeners) Check(s != nullptr);
      break;
    }
    case 1: {
      CWatchFile file(path);
      CWatchFile::LoadResult loaded = file.Load();
      for (const auto& w : loaded.records) Check(w != nullptr);
      break;
    }
    case 2: {
      std::vector<std::unique_ptr<CMyPlateContent>> plates;
      LoadPlateFile(path, &plates);
      for (const auto& p : plates) {
        Check(p != nullptr);
        CheckCodes(p->m_arrCodes);
      }
      break;
    }
    case 3: {
      std::unique_ptr<CRecentlyListContent> recent;
      LoadRecentFile(path, &recent);
      if (recent) CheckCodes(recent->m_arrCodes);
      break;
    }
  }
  return 0;
}
