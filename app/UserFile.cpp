#include "app/UserFile.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "common/AppDirectory.h"
#include "platform/sys/SecretStore.h"
#include "platform/win/FileSystem.h"

namespace {

constexpr size_t kRecordSize = sizeof(UserRecord);
constexpr size_t kLengthSize = 4;

std::string_view FieldText(const char (&field)[64]) {
  const void* nul = std::memchr(field, 0, sizeof(field));
  size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - field) : sizeof(field);
  return std::string_view(field, n);
}

// The in-memory password field holds at most 63 bytes and always ends with a NUL.
void SetPassword(UserRecord& record, std::string_view text) {
  std::memset(record.szPassword, 0, sizeof(record.szPassword));
  std::memcpy(record.szPassword, text.data(), std::min(text.size(), sizeof(record.szPassword) - 1));
}

uint32_t ReadLength(const std::string& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + kRecordSize);
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void AppendLength(std::string& out, uint32_t n) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((n >> shift) & 0xFF));
}

// The protected password after the record; empty when there is none, its length reaches past the end
// of the file, or it was protected by another user or damaged.
std::string RememberedPassword(const std::string& bytes) {
  if (bytes.size() < kRecordSize + kLengthSize) return "";
  uint64_t length = ReadLength(bytes);
  if (length > bytes.size() - kRecordSize - kLengthSize) return "";
  std::string plain;
  UnprotectSecret(std::string_view(bytes).substr(kRecordSize + kLengthSize, length), plain);
  return plain;
}

bool HasClearPassword(const UserRecord& onDisk) { return !FieldText(onDisk.szPassword).empty(); }

}  // namespace

std::string GetUserFilePath() { return std::string(GetAppDirectory().GetString()) + "user.dat"; }

bool ReadUserFile(const std::string& path, UserRecord& record) {
  std::memset(&record, 0, sizeof(record));
  std::string bytes;
  if (!ReadWholeFile(path, bytes) || bytes.size() < kRecordSize) return false;
  UserRecord onDisk;
  std::memcpy(&onDisk, bytes.data(), kRecordSize);
  std::memcpy(record.szUser, onDisk.szUser, sizeof(record.szUser));
  record.szUser[sizeof(record.szUser) - 1] = '\0';
  record.nSavePassword = onDisk.nSavePassword;

  const bool legacy = bytes.size() == kRecordSize && HasClearPassword(onDisk);
  if (record.nSavePassword == 1) {
    SetPassword(record, legacy ? std::string(FieldText(onDisk.szPassword)) : RememberedPassword(bytes));
  }
  // A password lying in clear in the file is moved into the protected form (or dropped when it was
  // not to be remembered) as soon as it is seen, not only at the next sign-in.
  if (HasClearPassword(onDisk)) WriteUserFile(path, record);
  return true;
}

bool WriteUserFile(const std::string& path, const UserRecord& record) {
  UserRecord onDisk;
  std::memset(&onDisk, 0, sizeof(onDisk));
  std::string_view user = FieldText(record.szUser);
  std::memcpy(onDisk.szUser, user.data(), std::min(user.size(), sizeof(onDisk.szUser) - 1));
  onDisk.nSavePassword = record.nSavePassword;

  std::string bytes(reinterpret_cast<const char*>(&onDisk), kRecordSize);
  bool protectedOk = true;
  if (record.nSavePassword == 1) {
    std::string blob;
    protectedOk = ProtectSecret(FieldText(record.szPassword), blob);
    if (protectedOk) {
      AppendLength(bytes, static_cast<uint32_t>(blob.size()));
      bytes += blob;
    }
  }
  return ReplaceFileContents(path, bytes) && protectedOk;
}
