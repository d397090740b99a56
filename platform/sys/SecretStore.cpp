#include "platform/sys/SecretStore.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/win/FileSystem.h"
#include "platform/win/SaveTemporary.h"

namespace {

constexpr unsigned char kVersion = 1;
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
constexpr size_t kOverhead = 1 + kNonceSize + kTagSize;

using Key = std::string;

struct CipherFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

std::string ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config";
  return "";
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

bool ReadExactly(int fd, char* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = read(fd, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteExactly(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A key file is trusted only when it is ours alone: a regular file of this user, readable by no one
// else, of exactly the key's size. Anything else may have been planted or read by someone else.
enum class KeyRead { kOk, kMissing, kRefused };

KeyRead ReadKeyFile(const std::string& path, Key& key) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? KeyRead::kMissing : KeyRead::kRefused;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            (st.st_mode & 077) == 0 && st.st_size == static_cast<off_t>(kKeySize);
  key.assign(kKeySize, '\0');
  ok = ok && ReadExactly(fd, key.data(), kKeySize);
  close(fd);
  if (!ok) key.clear();
  return ok ? KeyRead::kOk : KeyRead::kRefused;
}

// The new key is written whole to a private temporary file and then linked to its name, which fails
// when the name exists: two programs starting at once end up sharing the first key made, and a
// reader never sees a half-written key. The temporary file is one of the saves' (private, locked while
// it is written), so that a copy of a key left by a kill is found and removed like theirs.
bool CreateKeyFile(const std::string& path) {
  Key fresh(kKeySize, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(fresh.data()), kKeySize) != 1) return false;
  std::string temp;
  int fd = CreateSaveTemporary(path, SaveTempName::Suffix, temp);
  if (fd < 0) return false;
  bool ok = WriteExactly(fd, fresh.data(), fresh.size()) && fsync(fd) == 0;
  ok = ok && (link(temp.c_str(), path.c_str()) == 0 || errno == EEXIST);
  unlink(temp.c_str());
  ok = close(fd) == 0 && ok;
  OPENSSL_cleanse(fresh.data(), fresh.size());
  return ok;
}

bool LoadKey(bool create, Key& key) {
  const std::string path = GetSecretKeyPath();
  if (path.empty()) return false;
  // A kill between the link and the unlink leaves a copy of the key beside it; each use clears such
  // copies that no running creation holds.
  RemoveStaleSaveTemporaries(path);
  KeyRead got = ReadKeyFile(path, key);
  if (got != KeyRead::kMissing || !create) return got == KeyRead::kOk;
  if (!CreatePrivateFolders(FolderOf(path)) || !CreateKeyFile(path)) return false;
  return ReadKeyFile(path, key) == KeyRead::kOk;
}

const unsigned char* Bytes(const char* p) { return reinterpret_cast<const unsigned char*>(p); }
unsigned char* Bytes(char* p) { return reinterpret_cast<unsigned char*>(p); }

bool Seal(const Key& key, std::string_view plain, std::string& blob) {
  blob.assign(kOverhead + plain.size(), '\0');
  blob[0] = static_cast<char>(kVersion);
  char* nonce = blob.data() + 1;
  char* body = nonce + kNonceSize;
  char* tag = body + plain.size();
  if (RAND_bytes(Bytes(nonce), kNonceSize) != 1) return false;
  CipherContext ctx(EVP_CIPHER_CTX_new());
  int len = 0;
  return ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
         EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(key.data()), Bytes(nonce)) == 1 &&
         EVP_EncryptUpdate(ctx.get(), nullptr, &len, Bytes(blob.data()), 1) == 1 &&
         EVP_EncryptUpdate(ctx.get(), Bytes(body), &len, Bytes(plain.data()),
                           static_cast<int>(plain.size())) == 1 &&
         EVP_EncryptFinal_ex(ctx.get(), Bytes(body) + len, &len) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
}

bool Open(const Key& key, std::string_view blob, std::string& plain) {
  const size_t bodySize = blob.size() - kOverhead;
  const char* nonce = blob.data() + 1;
  const char* body = nonce + kNonceSize;
  std::string tag(body + bodySize, kTagSize);
  plain.assign(bodySize, '\0');
  CipherContext ctx(EVP_CIPHER_CTX_new());
  int len = 0;
  return ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1 &&
         EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(key.data()), Bytes(nonce)) == 1 &&
         EVP_DecryptUpdate(ctx.get(), nullptr, &len, Bytes(blob.data()), 1) == 1 &&
         EVP_DecryptUpdate(ctx.get(), Bytes(plain.data()), &len, Bytes(body),
                           static_cast<int>(bodySize)) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1 &&
         EVP_DecryptFinal_ex(ctx.get(), Bytes(plain.data()) + len, &len) == 1;
}

// The secrets here are passwords; anything near the int range of the cipher calls is not one.
constexpr size_t kMaxPlain = 1 << 20;

}  // namespace

std::string GetSecretKeyPath() {
  std::string base = ConfigHome();
  return base.empty() ? base : base + "/korvane/secret.key";
}

bool ProtectSecret(std::string_view plain, std::string& blob) {
  blob.clear();
  Key key;
  if (plain.size() > kMaxPlain || !LoadKey(true, key)) return false;
  bool ok = Seal(key, plain, blob);
  OPENSSL_cleanse(key.data(), key.size());
  if (!ok) blob.clear();
  return ok;
}

bool UnprotectSecret(std::string_view blob, std::string& plain) {
  plain.clear();
  if (blob.size() < kOverhead || blob.size() - kOverhead > kMaxPlain) return false;
  if (static_cast<unsigned char>(blob[0]) != kVersion) return false;
  Key key;
  if (!LoadKey(false, key)) return false;
  bool ok = Open(key, blob, plain);
  OPENSSL_cleanse(key.data(), key.size());
  if (!ok) {
    OPENSSL_cleanse(plain.data(), plain.size());
    plain.clear();
  }
  return ok;
}
