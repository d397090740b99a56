/*
 * Setters copy or move a whole table in under the exclusive hold, and getters copy out under a
 * shared one. SetStockTable also rebuilds a hash index of pointers into the code table and bumps
 * its version, and GetStockInfo answers through that index. Previous/next navigation picks the
 * browse list or the tradable table by the browse-list flag and wraps at either end.
 */
#include "net/MarketCache.h"

#include <algorithm>
#include <cstring>

namespace {

// Only the first two characters decide, compared exactly as written. A code shorter than two
// characters never matches.
bool HasPrefix(const CStockInfo& info, const char* prefix) { return std::strncmp(info.szCode, prefix, 2) == 0; }

bool InMarket(const CStockInfo& info, int market) {
  switch (market) {
    case CMarketCache::MARKET_US: return HasPrefix(info, "US");
    case CMarketCache::MARKET_HK: return HasPrefix(info, "HK");
    case CMarketCache::MARKET_CN:
      return HasPrefix(info, "SZ") || HasPrefix(info, "SH") || HasPrefix(info, "BJ");
    // Any market number outside the three keeps every record.
    default: return true;
  }
}

}  // namespace

void CMarketCache::SetStockTable(const StockInfoMap& table) {
  CWriteLockGuard hold(m_lock);
  // Skips the copy when handed its own table, but still rebuilds the index.
  if (&table != &m_stocks) m_stocks = table;
  // The index holds pointers into m_stocks, whose nodes the copy has just replaced, so it is
  // rebuilt before the hold ends. Map nodes stay put afterwards, so the pointers hold until the
  // next SetStockTable.
  m_stockIndex.clear();
  m_stockIndex.reserve(m_stocks.size());
  for (const auto& [code, info] : m_stocks) m_stockIndex.emplace(code, &info);
  // A reader that finds this number changed knows that anything it derived from the old table is
  // stale.
  ++m_stockTableVersion;
}

uint64_t CMarketCache::GetStockTableVersion() {
  CReadLockGuard hold(m_lock);
  return m_stockTableVersion;
}

void CMarketCache::SetTradableStockTable(const StockInfoMap& table) {
  CWriteLockGuard hold(m_lock);
  // There is no index or version here. Within this class the tradable table is only walked, in
  // code order, by AdjacentInTable.
  if (&table != &m_tradable) m_tradable = table;
}

void CMarketCache::SetStockIndustries(StockIndustryMap industries) {
  CWriteLockGuard hold(m_lock);
  m_industries = std::move(industries);
}

void CMarketCache::SetBoardList(int board, const std::vector<StockCode>& codes) {
  CWriteLockGuard hold(m_lock);
  m_boards[board] = codes;
}

void CMarketCache::SetCorpActionTable(const CorpActionTable& table) {
  CWriteLockGuard hold(m_lock);
  if (&table != &m_corpActions) m_corpActions = table;
}

void CMarketCache::SetIndustryNames(std::map<std::string, std::string> names) {
  CWriteLockGuard hold(m_lock);
  m_industryNames = std::move(names);
}

void CMarketCache::SetSelfStockList(std::vector<StockCode> codes) {
  CWriteLockGuard hold(m_lock);
  m_selfStocks = std::move(codes);
}

void CMarketCache::SetFloatShares(const StockCode& code, int64_t shares) {
  CWriteLockGuard hold(m_lock);
  // Each call sets one code's count, and other codes keep theirs.
  m_floatShares[code] = shares;
}

void CMarketCache::SetBrowseList(std::vector<StockCode> codes) {
  CWriteLockGuard hold(m_lock);
  m_browseList = std::move(codes);
}

void CMarketCache::SetBrowseListFlag(int flag) {
  CWriteLockGuard hold(m_lock);
  m_browseListFlag = flag;
}

bool CMarketCache::GetStockInfo(CStockInfo* out, const StockCode& code) {
  CReadLockGuard hold(m_lock);
  auto it = m_stockIndex.find(code);
  if (it == m_stockIndex.end()) {
    // Zeroes the record so that a miss leaves none of its earlier contents.
    out->Zero();
    return false;
  }
  *out = *it->second;
  return true;
}

size_t CMarketCache::CodeHashNoCase::operator()(const StockCode& code) const {
  // FNV-1a over the text folded to upper case, as CompareNoCase compares it.
  uint64_t hash = 14695981039346656037ull;
  // Stops at the first NUL or after kSize characters, so a code that fills its buffer is hashed
  // without reading past it.
  for (size_t i = 0; i < StockCode::kSize && code.m_szCode[i] != '\0'; ++i) {
    unsigned char c = static_cast<unsigned char>(code.m_szCode[i]);
    // Only ASCII letters fold. Other bytes, such as GBK ones, are hashed as they are.
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - ('a' - 'A'));
    hash = (hash ^ c) * 1099511628211ull;
  }
  return static_cast<size_t>(hash);
}

bool CMarketCache::IsStockFlagY(const StockCode& code) {
  CStockInfo info;
  // A code missing from the table gives false without the flag being read.
  return GetStockInfo(&info, code) && info.IsFlagY();
}

void CMarketCache::GetStockInfoList(std::list<CStockInfo>* out, int market) {
  out->clear();
  CReadLockGuard hold(m_lock);
  for (const auto& [code, info] : m_stocks) {
    if (InMarket(info, market)) out->push_back(info);
  }
}

StockCode CMarketCache::AdjacentInList(const std::vector<StockCode>& list, bool bNext, const StockCode& code) {
  // An empty list hands back the given code itself.
  if (list.empty()) return code;
  auto it = std::find(list.begin(), list.end(), code);
  // A code not in the list leads to the first entry, whatever the direction.
  if (it == list.end()) return list.front();
  size_t i = static_cast<size_t>(it - list.begin());
  // Wraps both ways: with the list A, B, C, the code after C is A and the code before A is C.
  if (bNext) return i + 1 < list.size() ? list[i + 1] : list.front();
  return i > 0 ? list[i - 1] : list.back();
}

StockCode CMarketCache::AdjacentInTable(const StockInfoMap& table, bool bNext, const StockCode& code) {
  if (table.empty()) return code;
  auto it = table.find(code);
  // A miss starts again at the table's first code.
  if (it == table.end()) return table.begin()->first;
  if (bNext) {
    ++it;
    return it == table.end() ? table.begin()->first : it->first;
  }
  // The code before the first is the last, through rbegin.
  return it == table.begin() ? table.rbegin()->first : std::prev(it)->first;
}

StockCode* CMarketCache::GetAdjacentStock(StockCode* out, bool bNext, const StockCode& code) {
  StockCode result;
  {
    CReadLockGuard hold(m_lock);
    // The result goes to a local, and out is written only after that. So out may be the very
    // object passed as code.
    result = m_browseListFlag != 0 ? AdjacentInList(m_browseList, bNext, code)
                                   : AdjacentInTable(m_tradable, bNext, code);
  }
  *out = result;
  return out;
}

StockCode CMarketCache::GetAdjacentInList(const StockCode& code, bool bNext) {
  CReadLockGuard hold(m_lock);
  return AdjacentInList(m_browseList, bNext, code);
}

StockCode CMarketCache::GetAdjacentInTable(const StockCode& code, bool bNext) {
  CReadLockGuard hold(m_lock);
  return AdjacentInTable(m_tradable, bNext, code);
}

StockCode CMarketCache::GetAdjacentStock(const StockCode& code, bool bNext) {
  StockCode out;
  GetAdjacentStock(&out, bNext, code);
  return out;
}

std::vector<IndustryEntry> CMarketCache::GetStockIndustries(const StockCode& code) {
  CReadLockGuard hold(m_lock);
  auto it = m_industries.find(code);
  return it == m_industries.end() ? std::vector<IndustryEntry>() : it->second;
}

std::string CMarketCache::GetIndustryName(const std::string& industry) {
  CReadLockGuard hold(m_lock);
  auto it = m_industryNames.find(industry);
  return it == m_industryNames.end() ? std::string("未知行业") : it->second;
}

void CMarketCache::GetBoardList(int board, std::vector<StockCode>* out) {
  CReadLockGuard hold(m_lock);
  auto it = m_boards.find(board);
  if (it != m_boards.end()) *out = it->second;
}

void CMarketCache::GetMarketGroupList(int board, std::vector<StockCode>& out) {
  CReadLockGuard hold(m_lock);
  auto it = m_boards.find(board);
  if (it != m_boards.end()) {
    out = it->second;
  } else {
    out.clear();
  }
}

int64_t CMarketCache::GetFloatShares(const StockCode& code) {
  CReadLockGuard hold(m_lock);
  auto it = m_floatShares.find(code);
  // A code never given float shares reads as 0.
  return it == m_floatShares.end() ? 0 : it->second;
}

bool CMarketCache::GetCorpActions(const StockCode& code, CorpActionMap* out) {
  CReadLockGuard hold(m_lock);
  auto it = m_corpActions.find(code);
  if (it == m_corpActions.end()) return false;
  *out = it->second;
  return true;
}

bool CMarketCache::IsSelfStock(const StockCode& code) {
  CReadLockGuard hold(m_lock);
  return std::find(m_selfStocks.begin(), m_selfStocks.end(), code) != m_selfStocks.end();
}

void CMarketCache::CopySelfStockList(std::vector<StockCode>* out) {
  CReadLockGuard hold(m_lock);
  *out = m_selfStocks;
}

void CMarketCache::GetTradeChannels(std::map<std::string, std::string>* out) {
  CReadLockGuard hold(m_lock);
  *out = m_tradeChannels;
}

bool CMarketCache::IsTradeChannel(const std::string& text) {
  // Answers before taking the lock, since an empty text needs no table.
  if (text.empty()) return true;
  CReadLockGuard hold(m_lock);
  return m_tradeChannels.count(text) != 0;
}

int CMarketCache::GetBrowseListFlag() {
  CReadLockGuard hold(m_lock);
  return m_browseListFlag;
}
