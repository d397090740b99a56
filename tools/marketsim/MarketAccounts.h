#pragma once
// The accounts of the local market server: user names with the digest of their password, the user
// ids handed out at sign-in and each user's self-selected list.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace marketsim {

// Lower-case hexadecimal MD5 of bytes, as the terminal sends passwords.
std::string Md5Hex(const std::string& bytes);

class MarketAccounts {
 public:
  // Adds or replaces an account; the password as typed.
  void AddUser(const std::string& name, const std::string& password);
  // The user id for a name and password digest; 0 when they do not match an account.
  int64_t SignIn(const std::string& name, const std::string& passwordMd5) const;
  // 0 on success; 1 when the name is taken.
  int Register(const std::string& name, const std::string& passwordMd5);
  // false when the old digest does not match.
  bool ChangePassword(int64_t userId, const std::string& oldMd5, const std::string& newMd5);

  std::vector<std::string> SelfStocks(int64_t userId) const;
  // operation 1 adds the codes (at the end, once each), 2 removes them.
  bool UpdateSelfStocks(int64_t userId, uint32_t operation, const std::vector<std::string>& codes);

 private:
  struct Account {
    int64_t id = 0;
    std::string passwordMd5;
  };
  mutable std::mutex m_mutex;
  std::map<std::string, Account> m_users;
  std::map<int64_t, std::vector<std::string>> m_selfStocks;
  int64_t m_nextId = 100001;
};

}  // namespace marketsim
