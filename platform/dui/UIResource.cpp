#include "platform/dui/UIResource.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>

#include "platform/dui/UIMarkup.h"
#include "platform/win/AppPath.h"
#include "platform/win/FileSystem.h"
#include "platform/win/PlatformLog.h"
#include "platform/win/Resources.h"

namespace {

// No page or image of a skin comes near these; an entry or a zip above them is damaged or hostile
// (a small zip that inflates to gigabytes).
constexpr zip_uint64_t kMaxSkinEntry = 64u << 20;
constexpr zip_uint64_t kMaxSkinTotal = 512u << 20;
constexpr zip_int64_t kMaxSkinEntries = 20000;

std::string& ResourcePath() {
  static std::string path;
  return path;
}

// A skin name is a relative path inside the skin; one that climbs out, starts at the root or names
// a drive is refused.
bool NormaliseSkinName(std::string name, std::string& normalised) {
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.empty() || name.front() == '/') return false;
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) return false;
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

struct SkinZip {
  std::mutex lock;
  zip_t* archive = nullptr;
  std::unique_ptr<std::string> ownedBytes;  // the zip's bytes unless they are a linked resource
  std::map<std::string, std::string> index;  // id -> file, from res.xml
};

SkinZip& Zip() {
  static SkinZip zip;
  return zip;
}

// Every entry must be a name inside the skin and of a sane size, or the whole zip is refused: a zip
// with one hostile entry is not the program's skin.
bool CheckEntries(zip_t* archive) {
  zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count <= 0 || count > kMaxSkinEntries) {
    PlatformLog(PLATFORM_LOG_ERROR, "skin zip refused: %lld entries\n", static_cast<long long>(count));
    return false;
  }
  zip_uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
        !(stat.valid & ZIP_STAT_SIZE)) {
      PlatformLog(PLATFORM_LOG_ERROR, "skin zip refused: entry %lld cannot be read\n", static_cast<long long>(i));
      return false;
    }
    std::string normalised;
    std::string name = stat.name;
    bool isFolder = !name.empty() && (name.back() == '/' || name.back() == '\\');
    if (!NormaliseSkinName(isFolder ? name.substr(0, name.size() - 1) : name, normalised)) {
      PlatformLog(PLATFORM_LOG_ERROR, "skin zip refused: entry name '%s' lies outside the skin\n", stat.name);
      return false;
    }
    if (stat.size > kMaxSkinEntry) {
      PlatformLog(PLATFORM_LOG_ERROR, "skin zip refused: entry '%s' is %llu bytes\n", stat.name,
               static_cast<unsigned long long>(stat.size));
      return false;
    }
    total += stat.size;
    if (total > kMaxSkinTotal) {
      PlatformLog(PLATFORM_LOG_ERROR, "skin zip refused: its entries hold more than %llu bytes\n",
               static_cast<unsigned long long>(kMaxSkinTotal));
      return false;
    }
  }
  return true;
}

// Opens a zip over bytes that outlive it; NULL (logged) when they are not a zip or it is refused.
zip_t* OpenZipOver(const void* data, size_t size) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
  if (!source) {
    PlatformLog(PLATFORM_LOG_ERROR, "skin zip cannot be opened: %s\n", zip_error_strerror(&error));
    zip_error_fini(&error);
    return nullptr;
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!archive) {
    PlatformLog(PLATFORM_LOG_ERROR, "skin zip cannot be opened: %s\n", zip_error_strerror(&error));
    zip_source_free(source);
  }
  zip_error_fini(&error);
  if (archive && !CheckEntries(archive)) {
    zip_discard(archive);
    archive = nullptr;
  }
  return archive;
}

void ReplaceZip(zip_t* archive, std::unique_ptr<std::string> ownedBytes) {
  SkinZip& zip = Zip();
  std::lock_guard<std::mutex> guard(zip.lock);
  if (zip.archive) zip_discard(zip.archive);
  zip.archive = archive;
  zip.ownedBytes = std::move(ownedBytes);
}

// 1: read, 0: the zip has no such entry (or there is no zip), -1: the entry is there but unreadable.
int ReadFromZip(const std::string& name, std::string& bytes) {
  SkinZip& zip = Zip();
  std::lock_guard<std::mutex> guard(zip.lock);
  if (!zip.archive) return 0;
  zip_int64_t index = zip_name_locate(zip.archive, name.c_str(), ZIP_FL_NOCASE);
  if (index < 0) {
    // Zips made on Windows may store '\' in their names.
    std::string backslashed = name;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    index = zip_name_locate(zip.archive, backslashed.c_str(), ZIP_FL_NOCASE);
  }
  if (index < 0) return 0;
  zip_stat_t stat;
  if (zip_stat_index(zip.archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
      stat.size > kMaxSkinEntry)
    return -1;
  zip_file_t* file = zip_fopen_index(zip.archive, static_cast<zip_uint64_t>(index), 0);
  if (!file) {
    PlatformLog(PLATFORM_LOG_ERROR, "skin zip entry '%s' cannot be opened: %s\n", name.c_str(), zip_strerror(zip.archive));
    return -1;
  }
  std::string content(static_cast<size_t>(stat.size), '\0');
  zip_int64_t read = stat.size ? zip_fread(file, content.data(), stat.size) : 0;
  zip_fclose(file);
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
    PlatformLog(PLATFORM_LOG_ERROR, "skin zip entry '%s' is damaged\n", name.c_str());
    return -1;
  }
  bytes = std::move(content);
  return 1;
}

}  // namespace

bool SetSkinZipFromResource(const char* type, unsigned int id) {
  const void* data = nullptr;
  size_t size = 0;
  if (!KrvFindResource(type, id, &data, &size)) {
    PlatformLog(PLATFORM_LOG_ERROR, "skin zip resource %s %u is not in the program\n", type ? type : "", id);
    return false;
  }
  // A linked resource lives as long as the program: the zip reads it in place.
  zip_t* archive = OpenZipOver(data, size);
  if (!archive) return false;
  ReplaceZip(archive, nullptr);
  return true;
}

bool SetSkinZipData(const std::string& bytes) {
  // The zip reads its bytes in place, so they live on the heap as long as it does.
  auto held = std::make_unique<std::string>(bytes);
  zip_t* archive = OpenZipOver(held->data(), held->size());
  if (!archive) return false;
  ReplaceZip(archive, std::move(held));
  return true;
}

bool SetSkinZipFile(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    PlatformLog(PLATFORM_LOG_ERROR, "skin zip %s cannot be read\n", path.c_str());
    return false;
  }
  return SetSkinZipData(bytes);
}

void ClearSkinZip() { ReplaceZip(nullptr, nullptr); }

bool HasSkinZip() {
  SkinZip& zip = Zip();
  std::lock_guard<std::mutex> guard(zip.lock);
  return zip.archive != nullptr;
}

bool LoadSkinIndex(const std::string& indexName) {
  std::string bytes;
  if (!LoadSkinFile(indexName, bytes)) {
    PlatformLog(PLATFORM_LOG_ERROR, "skin index %s not found\n", indexName.c_str());
    return false;
  }
  CMarkup markup;
  if (!markup.Load(bytes)) {
    PlatformLog(PLATFORM_LOG_ERROR, "skin index %s: %s\n", indexName.c_str(), markup.GetLastError().c_str());
    return false;
  }
  std::map<std::string, std::string> index;
  for (const auto& child : markup.GetRoot()->children) {
    const char* id = child->GetAttribute("id");
    const char* path = child->GetAttribute("path");
    std::string normalised;
    if (!id || !path || !NormaliseSkinName(path, normalised)) {
      PlatformLog(PLATFORM_LOG_WARN, "skin index %s:%d: an entry needs an id and a path inside the skin\n", indexName.c_str(),
               child->line);
      continue;
    }
    index[id] = normalised;
  }
  SkinZip& zip = Zip();
  std::lock_guard<std::mutex> guard(zip.lock);
  for (auto& [id, path] : index) zip.index[id] = path;
  return true;
}

void ClearSkinIndex() {
  SkinZip& zip = Zip();
  std::lock_guard<std::mutex> guard(zip.lock);
  zip.index.clear();
}

std::string ResolveSkinName(const std::string& nameOrId) {
  SkinZip& zip = Zip();
  std::lock_guard<std::mutex> guard(zip.lock);
  auto it = zip.index.find(nameOrId);
  return it == zip.index.end() ? nameOrId : it->second;
}

void SetSkinResourcePath(const std::string& path) {
  std::string folder = path;
  std::replace(folder.begin(), folder.end(), '\\', '/');
  if (!folder.empty() && folder.back() != '/') folder += '/';
  ResourcePath() = folder;
}

const std::string& GetSkinResourcePath() { return ResourcePath(); }

bool LoadSkinFile(const std::string& name, std::string& bytes) {
  std::string relative;
  if (!NormaliseSkinName(ResolveSkinName(name), relative)) {
    PlatformLog(PLATFORM_LOG_WARN, "skin file name '%s' refused: it lies outside the skin\n", name.c_str());
    return false;
  }
  int fromZip = ReadFromZip(relative, bytes);
  if (fromZip != 0) return fromZip > 0;
  std::string folder = ResourcePath().empty() ? GetAppFolder() : ResourcePath();
  return ReadWholeFile(folder + relative, bytes);
}
