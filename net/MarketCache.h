#pragma once
// The shared store of the market data that many windows need at once: the code table and its
// tradable subset, the stocks' industries, the board lists, the ex-rights table, the US industry
// names, the self-selected list, the float shares, the browse list and the (empty) trade channels.
//
// One reader/writer spin lock guards all of it: every read takes a shared hold and copies out, every
// change an exclusive hold, so no caller ever keeps a pointer into a cache. Writers replace whole
// tables, so a reader sees the old or the new content, never a mix. The lock is not re-entrant: no
// member calls another member while it holds it.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/RWSpinLock.h"
#include "common/StockCode.h"
#include "net/ReplyRecords.h"
#include "net/RequestRecords.h"

class CMarketCache {
 public:
  // Market numbers of GetStockInfoList.
  enum : int { MARKET_US = 0, MARKET_HK = 1, MARKET_CN = 2 };

  // The lock of every table here. Owners that keep further state under the same hold (the request
  // layer's subscription and page stack) take it through this; never while calling a member.
  CRWSpinLock& Lock() { return m_lock; }

  // --- writers (the login window, on the network thread) ---
  void SetStockTable(const StockInfoMap& table);
  void SetTradableStockTable(const StockInfoMap& table);
  void SetStockIndustries(StockIndustryMap industries);
  void SetBoardList(int board, const std::vector<StockCode>& codes);
  void SetCorpActionTable(const CorpActionTable& table);
  void SetIndustryNames(std::map<std::string, std::string> names);
  void SetSelfStockList(std::vector<StockCode> codes);
  void SetFloatShares(const StockCode& code, int64_t shares);
  // The rows of the stock list the user last worked in; the flag says whether previous/next uses it.
  void SetBrowseList(std::vector<StockCode> codes);
  void SetBrowseListFlag(int flag);

  // --- readers ---
  // Changes with every SetStockTable: what is prepared from the code table is kept while it stands.
  uint64_t GetStockTableVersion();
  // True with the record when the code is in the code table (case-blind); otherwise out is all zero.
  bool GetStockInfo(CStockInfo* out, const StockCode& code);
  bool GetStockInfo(const StockCode& code, CStockInfo* out) { return GetStockInfo(out, code); }
  // The flag at character 28 of the varieties text; false for a code not in the table.
  bool IsStockFlagY(const StockCode& code);
  // Cleared, then the records of one market in code order: "US" (0), "HK" (1), "SZ"/"SH"/"BJ" (2),
  // every record for any other value. The prefix test is case-sensitive.
  void GetStockInfoList(std::list<CStockInfo>* out, int market);
  // The code after (bNext) or before the given one, wrapping at the ends: from the browse list when
  // its flag is set, else from the tradable table. Out is written in every case; returns out.
  StockCode* GetAdjacentStock(StockCode* out, bool bNext, const StockCode& code);
  StockCode GetAdjacentStock(const StockCode& code, bool bNext);
  // The two branches of GetAdjacentStock on their own, whatever the browse-list flag says: the code
  // before or after the given one in the browse list, or in the tradable table in code order.
  StockCode GetAdjacentInList(const StockCode& code, bool bNext);
  StockCode GetAdjacentInTable(const StockCode& code, bool bNext);
  std::vector<IndustryEntry> GetStockIndustries(const StockCode& code);
  // The name of a US industry code, "未知行业" when unknown.
  std::string GetIndustryName(const std::string& industry);
  // A copy of a known board's list; out is left as it was for an unknown board.
  void GetBoardList(int board, std::vector<StockCode>* out);
  // The same, but out is emptied for an unknown board.
  void GetMarketGroupList(int board, std::vector<StockCode>& out);
  int64_t GetFloatShares(const StockCode& code);
  // True with a copy of the stock's actions when it has any; otherwise out is left as it was.
  bool GetCorpActions(const StockCode& code, CorpActionMap* out);
  bool IsSelfStock(const StockCode& code);
  void CopySelfStockList(std::vector<StockCode>* out);
  void GetTradeChannels(std::map<std::string, std::string>* out);
  // True for an empty text or a known channel.
  bool IsTradeChannel(const std::string& text);
  int GetBrowseListFlag();

 private:
  static StockCode AdjacentInList(const std::vector<StockCode>& list, bool bNext, const StockCode& code);
  static StockCode AdjacentInTable(const StockInfoMap& table, bool bNext, const StockCode& code);

  // The code table's records by a case-blind hash of their codes: GetStockInfo, which every list row
  // and page calls, finds a record in one probe instead of a walk down the ordered table.
  struct CodeHashNoCase {
    size_t operator()(const StockCode& code) const;
  };
  using StockIndex = std::unordered_map<StockCode, const CStockInfo*, CodeHashNoCase>;

  CRWSpinLock m_lock;
  StockInfoMap m_stocks;
  StockIndex m_stockIndex;  // into m_stocks, rebuilt with it
  StockInfoMap m_tradable;
  StockIndustryMap m_industries;
  BoardListMap m_boards;
  CorpActionTable m_corpActions;
  std::map<std::string, std::string> m_industryNames;
  std::vector<StockCode> m_selfStocks;
  std::map<StockCode, int64_t> m_floatShares;
  std::vector<StockCode> m_browseList;
  int m_browseListFlag = 0;
  uint64_t m_stockTableVersion = 0;
  std::map<std::string, std::string> m_tradeChannels;  // nothing fills it in this version
};
