#pragma once
// user.dat: the last user who signed in and, when "保存密码" was ticked, the remembered password.
//
// Layout (little-endian), in the application folder:
//   0   64  szUser         user name as typed (GBK), NUL-terminated, rest zero
//   64  64  szPassword     always written as zero bytes
//   128  4  nSavePassword  1 when the password is remembered, else 0
//   132  4  length N       only when nSavePassword is 1
//   136  N  the password protected for this user (SecretStore), no terminator
// Files of exactly 132 bytes from earlier versions may hold the password in clear in szPassword.
#include <cstdint>
#include <string>

struct UserRecord {
  char szUser[64];
  // In memory the password the user typed (or that was remembered); never stored in this field.
  char szPassword[64];
  int32_t nSavePassword;
};
static_assert(sizeof(UserRecord) == 132, "user.dat starts with the 132-byte record");

// GetAppDirectory() + "user.dat".
std::string GetUserFilePath();

// Fills `record` from the file: the user name, the flag, and the remembered password unprotected
// into szPassword (empty when there is none or it cannot be unprotected). A password found in clear
// is taken, and the file is rewritten at once without it in clear. false, with an all-zero record,
// when the file is missing or shorter than the record.
bool ReadUserFile(const std::string& path, UserRecord& record);

// Writes the record with a zero password field and, when nSavePassword is 1, the protected password
// after it. When the password cannot be protected the record is still written (user name and flag)
// but the password is not, and the result is false. false also when the file cannot be replaced.
bool WriteUserFile(const std::string& path, const UserRecord& record);
