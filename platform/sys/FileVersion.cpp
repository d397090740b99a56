#include "platform/sys/FileVersion.h"

#include <elf.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifndef KRV_VERSION_TEXT
#define KRV_VERSION_TEXT "0.0.0.0"
#endif

namespace {

// The version lives in a section of its own, the stand-in for a version resource: a text elsewhere
// in a file (a string that merely looks like a version) is never taken for it.
constexpr char kSectionName[] = ".krv_version";
[[gnu::used, gnu::section(".krv_version")]] const char kEmbeddedVersion[] = KRV_VERSION_TEXT;

constexpr size_t kMaxSections = 4096;
constexpr size_t kMaxSectionNames = 1 << 20;

bool ReadAt(FILE* f, uint64_t offset, void* out, size_t size) {
  if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  return std::fread(out, 1, size, f) == size;
}

// Parses "a.b.c.d" (each 0..65535) filling the whole text.
bool ParseVersion(const std::string& text, int out[4]) {
  size_t p = 0;
  for (int part = 0; part < 4; ++part) {
    if (p >= text.size() || text[p] < '0' || text[p] > '9') return false;
    long value = 0;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
      value = value * 10 + (text[p] - '0');
      if (value > 65535) return false;
      ++p;
    }
    out[part] = static_cast<int>(value);
    if (part < 3 && (p >= text.size() || text[p++] != '.')) return false;
  }
  return p == text.size();
}

// The text of the version section of a 64-bit ELF file; false when the file has none. Every offset
// and size from the file is checked before use: any file may be asked.
bool ReadVersionSection(FILE* f, std::string& text) {
  Elf64_Ehdr header;
  if (!ReadAt(f, 0, &header, sizeof(header))) return false;
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return false;
  if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 || header.e_shnum > kMaxSections ||
      header.e_shstrndx >= header.e_shnum) {
    return false;
  }
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  if (!ReadAt(f, header.e_shoff, sections.data(), sections.size() * sizeof(Elf64_Shdr))) return false;
  const Elf64_Shdr& namesSection = sections[header.e_shstrndx];
  if (namesSection.sh_size == 0 || namesSection.sh_size > kMaxSectionNames) return false;
  std::string names(namesSection.sh_size, '\0');
  if (!ReadAt(f, namesSection.sh_offset, names.data(), names.size())) return false;
  names.push_back('\0');

  for (const Elf64_Shdr& s : sections) {
    if (s.sh_name >= names.size() || std::strcmp(names.c_str() + s.sh_name, kSectionName) != 0) continue;
    if (s.sh_type == SHT_NOBITS || s.sh_size == 0 || s.sh_size > 64) return false;
    std::string data(s.sh_size, '\0');
    if (!ReadAt(f, s.sh_offset, data.data(), data.size())) return false;
    text.assign(data.c_str());
    return true;
  }
  return false;
}

}  // namespace

bool GetFileVersion(const char* path, int out[4]) {
  if (!path || !*path || !out) return false;
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  std::string text;
  bool found = ReadVersionSection(f, text);
  std::fclose(f);
  int parsed[4];
  if (!found || !ParseVersion(text, parsed)) return false;
  std::memcpy(out, parsed, sizeof(parsed));
  return true;
}

CString GetFileVersionString(const char* path) {
  int v[4] = {0, 0, 0, 0};
  if (!GetFileVersion(path, v)) return CString("0.0.0.0");
  CString text;
  text.Format("%d.%d.%d.%d", v[0], v[1], v[2], v[3]);
  return text;
}
