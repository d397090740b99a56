/*
 * Checks the registration and change-of-password forms one condition at a time, in a fixed order,
 * and answers the message of the first that fails, or null. Lengths come from GbkCharCount, so a
 * double-byte character counts once.
 */
#include "app/AccountInput.h"

#include <cstdlib>
#include <cstring>

#include "platform/win/Encoding.h"

namespace {

constexpr int kMinPassword = 6;
constexpr int kMaxPassword = 20;
constexpr int kPhoneLength = 11;

bool PasswordLengthOk(const CString& password) {
  const int n = GbkCharCount(password);
  return n >= kMinPassword && n <= kMaxPassword;
}

}  // namespace

int GbkCharCount(const CString& text) {
  int count = 0;
  // A lead byte followed by a nonzero byte moves two bytes and counts once; a lead byte at the
  // very end counts alone. "ab" plus one Chinese character gives 3.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text.GetString()); *p; ++count) {
    p += (IsGbkLeadByte(*p) && p[1]) ? 2 : 1;
  }
  return count;
}

int64_t ReferralNumber(const CString& code) {
  CString trimmed = code;
  trimmed.Trim(' ');
  const int prefixLength = static_cast<int>(std::strlen(kReferralPrefix));
  // "qilm" alone is not longer than the prefix and gives 0.
  if (trimmed.GetLength() <= prefixLength) return 0;
  CString lower = trimmed;
  lower.MakeLower();
  // Only the prefix is compared lowercased: "QILM12" matches, and the digits are read from the
  // trimmed text, giving 12.
  if (lower.Left(prefixLength) != kReferralPrefix) return 0;
  // strtoll reads what atoll reads, and holds a number too long for 64 bits at the nearest end.
  return std::strtoll(trimmed.Mid(prefixLength).GetString(), nullptr, 10);
}

const char* CheckRegisterInput(const CString& user, const CString& password, const CString& confirm,
                               const CString& referral, int64_t* ctrlId) {
  if (user.IsEmpty() || password.IsEmpty() || confirm.IsEmpty()) return "请输入用户名或者密码！";
  if (GbkCharCount(user) != kPhoneLength) return "请输入有效的手机号！";
  if (!PasswordLengthOk(password)) return "请输入6-20位密码！";
  if (password != confirm) return "密码输入不一致！";
  CString code = referral;
  code.Trim(' ');
  if (code.IsEmpty()) return "请输入推荐码！";
  const int64_t number = ReferralNumber(code);
  if (number == 0) return "请输入有效的推荐码！";
  // ctrlId may be null, and then the input is only checked.
  if (ctrlId) *ctrlId = number;
  return nullptr;
}

const char* CheckNewPasswordInput(const CString& oldPassword, const CString& newPassword, const CString& confirm) {
  if (oldPassword.IsEmpty()) return "请输入旧密码！";
  if (newPassword.IsEmpty()) return "请输入新密码！";
  if (confirm.IsEmpty()) return "请输入确认密码！";
  // Both lengths are checked before equality, so a short confirmation reports the length, not a
  // mismatch.
  if (!PasswordLengthOk(newPassword) || !PasswordLengthOk(confirm)) return "请输入6-20位密码！";
  if (newPassword != confirm) return "密码输入不一致！";
  return nullptr;
}
