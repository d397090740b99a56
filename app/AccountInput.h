#pragma once
// The checks of the registration and change-of-password forms: what the user typed, checked in the
// windows' fixed order. Each answers the message of the first problem, or null when the input may be
// sent. Texts are GBK as the edits hold them; lengths count characters, as the edits limit them.
#include <cstdint>

#include "platform/mfc/AfxString.h"

// The fixed beginning of every referral code, compared without regard to case.
constexpr const char* kReferralPrefix = "qilm";

// The number of a referral code: the code trimmed of spaces at both ends must be longer than the
// prefix and begin with it; the rest read as a decimal number (leading spaces, a sign and the digits
// up to the first other character) is the number. 0 when the code is not valid.
int64_t ReferralNumber(const CString& code);

// Characters of a GBK text (a double-byte character counts once).
int GbkCharCount(const CString& text);

// The registration form, in its order: user name, password, confirmation (each present), an
// 11-character user name, a password of 6 to 20 characters equal to its confirmation, a referral code
// present and valid. *ctrlId takes the referral number when the input passes.
const char* CheckRegisterInput(const CString& user, const CString& password, const CString& confirm,
                               const CString& referral, int64_t* ctrlId);

// The change-of-password form: old, new and confirmation present, new password and confirmation of
// 6 to 20 characters each and equal. The old password's length is the server's business.
const char* CheckNewPasswordInput(const CString& oldPassword, const CString& newPassword, const CString& confirm);
