#pragma once
// A scratch folder for fuzz targets that must hand their input to code reading a file: one folder per
// process under the system temp folder, removed with everything in it when the process exits (libFuzzer
// ends a bounded run with exit), so that runs leave nothing behind.
#include <ftw.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzscratch {

inline std::string& Folder() {
  static std::string folder;
  return folder;
}

inline int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  ::remove(path);
  return 0;
}

inline void RemoveFolder() {
  if (!Folder().empty()) nftw(Folder().c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

// The folder, with a trailing '/'; made on the first call, named after the target.
inline const std::string& ScratchFolder(const char* target) {
  static const std::string path = [target] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz-" + target + "-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    Folder() = pattern;
    std::atexit(RemoveFolder);
    return pattern + "/";
  }();
  return path;
}

// Writes bytes to a file in the folder (a plain write: the input is scratch, and a flush to disk per
// input would slow the run a hundredfold). Returns the file's path.
inline std::string WriteScratchFile(const char* target, const std::string& name, const void* data, size_t size) {
  const std::string path = ScratchFolder(target) + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path;
}

}  // namespace fuzzscratch
