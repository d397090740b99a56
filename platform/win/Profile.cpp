#include "platform/win/Profile.h"

#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/FileSystem.h"
#include "platform/win/IniDocument.h"

namespace {

// Writers read, change and replace the whole file; one at a time, or a second writer would undo the
// first one's change.
std::mutex& WriteMutex() {
  static std::mutex m;
  return m;
}

CIniDocument LoadDocument(LPCSTR fileName) {
  std::string bytes;
  if (fileName) ReadWholeFile(fileName, bytes);
  return CIniDocument(bytes);
}

DWORD CopyText(std::string_view text, LPSTR out, DWORD size) {
  size_t n = text.size() < size ? text.size() : size - 1;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<DWORD>(n);
}

// Names, each ended by a NUL, then one more NUL. A list that does not fit is cut to size - 2 bytes.
DWORD CopyList(const std::vector<std::string>& names, LPSTR out, DWORD size) {
  std::string joined;
  for (const std::string& name : names) {
    joined += name;
    joined.push_back('\0');
  }
  if (size < 2) {
    out[0] = '\0';
    return 0;
  }
  if (joined.size() + 1 <= size) {
    std::memcpy(out, joined.data(), joined.size());
    out[joined.size()] = '\0';
    return static_cast<DWORD>(joined.size());
  }
  std::memcpy(out, joined.data(), size - 2);
  out[size - 2] = '\0';
  out[size - 1] = '\0';
  return size - 2;
}

std::string_view DefaultText(LPCSTR text) {
  std::string_view v = text ? text : "";
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}

bool HasLineBreak(LPCSTR text) { return text && std::strpbrk(text, "\r\n") != nullptr; }

// A key that would read back as a comment or a section header.
bool LooksLikeMarkup(LPCSTR key) {
  if (!key) return false;
  while (*key == ' ' || *key == '\t') ++key;
  return *key == ';' || *key == '[' || std::strchr(key, '=') != nullptr;
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR returned, DWORD size,
                               LPCSTR fileName) {
  if (!returned || size == 0) return 0;
  CIniDocument doc = LoadDocument(fileName);
  if (!section) return CopyList(doc.SectionNames(), returned, size);
  if (!key) return CopyList(doc.KeyNames(section), returned, size);
  std::optional<std::string> value = doc.GetValue(section, key);
  return CopyText(value ? std::string_view(*value) : DefaultText(defaultText), returned, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
  if (!section || !key) return static_cast<UINT>(defaultValue);
  std::optional<std::string> value = LoadDocument(fileName).GetValue(section, key);
  if (!value || value->empty()) return static_cast<UINT>(defaultValue);
  const char* p = value->c_str();
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  // Unsigned arithmetic: an overlong number wraps as the Windows reader's does, without overflow.
  UINT result = 0;
  for (; *p >= '0' && *p <= '9'; ++p) result = result * 10u + static_cast<UINT>(*p - '0');
  return negative ? 0u - result : result;
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR fileName) {
  if (!section || !fileName || !*fileName) return FALSE;
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(text)) return FALSE;
  if (std::strchr(section, ']') || LooksLikeMarkup(key)) return FALSE;

  std::lock_guard<std::mutex> hold(WriteMutex());
  CIniDocument doc = LoadDocument(fileName);
  if (!key) {
    doc.DeleteSection(section);
  } else if (!text) {
    doc.DeleteKey(section, key);
  } else {
    doc.SetValue(section, key, text);
  }
  return ReplaceFileContents(fileName, doc.Serialize()) ? TRUE : FALSE;
}
