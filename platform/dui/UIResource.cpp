#include "platform/dui/UIResource.h"

#include <algorithm>

#include "common/AppDirectory.h"
#include "platform/win/FileSystem.h"

namespace {

std::string& ResourcePath() {
  static std::string path;
  return path;
}

// A skin name is a relative path inside the skin; one that climbs out or starts at the root is refused.
bool NormaliseSkinName(std::string name, std::string& normalised) {
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.empty() || name.front() == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == "..") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  normalised = name;
  return true;
}

}  // namespace

void SetSkinResourcePath(const std::string& path) {
  std::string folder = path;
  std::replace(folder.begin(), folder.end(), '\\', '/');
  if (!folder.empty() && folder.back() != '/') folder += '/';
  ResourcePath() = folder;
}

const std::string& GetSkinResourcePath() { return ResourcePath(); }

bool LoadSkinFile(const std::string& name, std::string& bytes) {
  std::string relative;
  if (!NormaliseSkinName(name, relative)) return false;
  std::string folder = ResourcePath().empty() ? std::string(GetAppDirectory().GetString()) : ResourcePath();
  return ReadWholeFile(folder + relative, bytes);
}
