/*
 * Keeps the local server's accounts: each name maps to an id and the MD5 hex of its password, and
 * each id maps to a self-selected list. Every member takes the one mutex, so calls may come from
 * several threads. Ids come from a counter starting at 100001, so 0 is free to mean no match.
 */
#include "tools/marketsim/MarketAccounts.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>

namespace marketsim {

std::string Md5Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  std::string hex;
  char two[3];
  // MD5 gives 16 bytes, so the result is 32 lower-case characters.
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(two, sizeof two, "%02x", digest[i]);
    hex += two;
  }
  return hex;
}

void MarketAccounts::AddUser(const std::string& name, const std::string& password) {
  std::lock_guard<std::mutex> hold(m_mutex);
  Account& account = m_users[name];
  // Re-adding a name keeps its id and changes only the password.
  if (account.id == 0) account.id = m_nextId++;
  // emplace leaves an existing list untouched, so re-adding keeps the user's list.
  account.passwordMd5 = Md5Hex(password);
  // A fresh account starts with a few well-known stocks in its list.
  m_selfStocks.emplace(account.id, std::vector<std::string>{"SH600519", "SZ000001", "USAAPL"});
}

int64_t MarketAccounts::SignIn(const std::string& name, const std::string& passwordMd5) const {
  std::lock_guard<std::mutex> hold(m_mutex);
  auto it = m_users.find(name);
  if (it == m_users.end() || it->second.passwordMd5 != passwordMd5) return 0;
  return it->second.id;
}

int MarketAccounts::Register(const std::string& name, const std::string& passwordMd5) {
  std::lock_guard<std::mutex> hold(m_mutex);
  // An empty name also gives 1. Unlike AddUser, no starting list is made, so SelfStocks is empty
  // for a registered user.
  if (name.empty() || m_users.count(name)) return 1;
  Account& account = m_users[name];
  account.id = m_nextId++;
  account.passwordMd5 = passwordMd5;
  return 0;
}

bool MarketAccounts::ChangePassword(int64_t userId, const std::string& oldMd5, const std::string& newMd5) {
  std::lock_guard<std::mutex> hold(m_mutex);
  // Accounts are keyed by name, so finding an id takes a scan.
  for (auto& [name, account] : m_users) {
    if (account.id != userId) continue;
    if (account.passwordMd5 != oldMd5) return false;
    account.passwordMd5 = newMd5;
    return true;
  }
  return false;
}

std::vector<std::string> MarketAccounts::SelfStocks(int64_t userId) const {
  std::lock_guard<std::mutex> hold(m_mutex);
  auto it = m_selfStocks.find(userId);
  return it == m_selfStocks.end() ? std::vector<std::string>() : it->second;
}

bool MarketAccounts::UpdateSelfStocks(int64_t userId, uint32_t operation, const std::vector<std::string>& codes) {
  if (operation != 1 && operation != 2) return false;
  std::lock_guard<std::mutex> hold(m_mutex);
  // operator[] makes an empty list for an unknown id.
  auto& list = m_selfStocks[userId];
  for (const auto& code : codes) {
    auto it = std::find(list.begin(), list.end(), code);
    // For example, list {A, B} with add {B, C} becomes {A, B, C}.
    if (operation == 1 && it == list.end()) list.push_back(code);
    if (operation == 2 && it != list.end()) list.erase(it);
  }
  return true;
}

}  // namespace marketsim
