// The checks of the registration and change-of-password forms, in their fixed order. (UTF-8 literals:
// the program's texts are compared as GBK.)
#include <gtest/gtest.h>

#include <string>

#include "app/AccountInput.h"
#include "tests/account/AccountWindowSupport.h"

namespace {

TEST(ReferralCode, NumberFollowsThePrefix) {
  struct Case {
    const char* code;
    int64_t number;  // 0: refused
  } const cases[] = {
      {"QILM12", 12},               // the prefix in upper case
      {"qIlM12", 12},               // any case
      {"qilm", 0},                  // the prefix alone
      {"qilm0", 0},                 // the number 0
      {"qilmabc", 0},               // letters only after the prefix
      {"abcd12", 0},                // the right length without the prefix
      {"xqilm12", 0},               // the prefix not at the start
      {"qilm7a", 7},                // digits up to the first other character
      {"  qilm5  ", 5},             // spaces around the whole code
      {"qilm-3", -3},               // a sign is read as atoll reads it
      {"qilm+8", 8},
      {"qilm 9", 9},                // spaces before the digits
      {"qilm99999999999999999999", INT64_MAX},  // held at the end of the range, never undefined
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.number, ReferralNumber(c.code));
  }
}

TEST(RegisterInput, FirstProblemInTheFormsOrder) {
  const std::string pw20(20, 'a'), pw21(21, 'a');
  struct Case {
    const char* what;
    std::string user, password, confirm, referral;
    const char* message;  // null: accepted
    int64_t ctrlId;
  } const cases[] = {
      {"all empty", "", "", "", "", "请输入用户名或者密码！"},
      {"no password", "13800001111", "", "x", "qilm1", "请输入用户名或者密码！"},
      {"no confirmation: as an empty user name", "13800001111", "abcdef", "", "qilm1", "请输入用户名或者密码！"},
      {"short number", "1380000111", "abcdef", "abcdef", "qilm1", "请输入有效的手机号！"},
      {"long number before a bad password", "138000011112", "abc", "abc", "", "请输入有效的手机号！"},
      {"5-character password", "13800001111", "abcde", "abcde", "qilm1", "请输入6-20位密码！"},
      {"21-character password", "13800001111", pw21, pw21, "qilm1", "请输入6-20位密码！"},
      {"confirmation differs in case", "13800001111", "abcdef", "ABCDEF", "qilm1", "密码输入不一致！"},
      {"no referral code", "13800001111", "abcdef", "abcdef", "", "请输入推荐码！"},
      {"referral code of spaces", "13800001111", "abcdef", "abcdef", "   ", "请输入推荐码！"},
      {"bad referral code", "13800001111", "abcdef", "abcdef", "qilm0", "请输入有效的推荐码！"},
      {"6-character password", "13800001111", "abcdef", "abcdef", "QILM12", nullptr, 12},
      {"20-character password", "13800001111", pw20, pw20, " qilm5 ", nullptr, 5},
      {"Chinese password counts characters", "13800001111", "密码密码密码", "密码密码密码", "qilm3", nullptr, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int64_t ctrlId = -1;
    const char* message = CheckRegisterInput(c.user.c_str(), Gbk(c.password.c_str()).c_str(),
                                             Gbk(c.confirm.c_str()).c_str(), c.referral.c_str(), &ctrlId);
    if (c.message) {
      ASSERT_NE(nullptr, message);
      EXPECT_EQ(Gbk(c.message), message);
      EXPECT_EQ(-1, ctrlId);
    } else {
      EXPECT_EQ(nullptr, message) << Utf8(message);
      EXPECT_EQ(c.ctrlId, ctrlId);
    }
  }
}

TEST(NewPasswordInput, FirstProblemInTheFormsOrder) {
  struct Case {
    const char* what;
    const char* oldPassword;
    const char* newPassword;
    const char* confirm;
    const char* message;
  } const cases[] = {
      {"no old password", "", "abcdef", "abcdef", "请输入旧密码！"},
      {"no new password", "old", "", "abcdef", "请输入新密码！"},
      {"no confirmation", "old", "abcdef", "", "请输入确认密码！"},
      {"short new password", "old", "abcde", "abcdef", "请输入6-20位密码！"},
      {"short confirmation", "old", "abcdef", "abcde", "请输入6-20位密码！"},
      {"long new password", "old", "abcdefghijklmnopqrstu", "abcdefghijklmnopqrstu", "请输入6-20位密码！"},
      {"differ", "old", "abcdef", "abcdeg", "密码输入不一致！"},
      {"a 5-character old password is the server's business", "12345", "abcdef", "abcdef", nullptr},
      {"20 characters", "old", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const char* message = CheckNewPasswordInput(c.oldPassword, c.newPassword, c.confirm);
    if (c.message) {
      ASSERT_NE(nullptr, message);
      EXPECT_EQ(Gbk(c.message), message);
    } else {
      EXPECT_EQ(nullptr, message) << Utf8(message);
    }
  }
}

}  // namespace
