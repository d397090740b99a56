#pragma once
// What each request of the terminal carries: the filled and serialised request message, its ask type
// and whether the connection manager may drop it as a duplicate (and forget it on a reconnect). The
// request layer adds the callback and hands the result to the connection manager; keeping the filling
// here leaves it testable without a connection.
//
// Codes go on the wire in one of two forms: all 32 bytes of the StockCode (the text and its NUL
// padding), or the text up to its first NUL. Texts are given in GBK; user names leave in UTF-8 and
// passwords as the lower-case MD5 hex digest of their GBK bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "common/StockCode.h"

struct AskRequest {
  int askType = 0;
  bool discardable = false;
  std::string payload;  // the serialised request message
};

// The code as a 32-byte field, padding included.
std::string StockCodeField(const StockCode& code);
// The lower-case hex MD5 digest of a password's bytes.
std::string PasswordDigest(const std::string& password);

// 30001: one m_MarkTypeAry item per market.
AskRequest BuildStockNameRequest(const std::vector<std::string>& markets, bool discard);
// 1020003: the date range; every stock of the market.
AskRequest BuildStockUscqRequest(int begin, int end, const std::string& marketType);
// 1050001.
AskRequest BuildLoginRequest(const std::string& user, const std::string& password, const std::string& mac,
                             const std::string& ip, int64_t clientType);
// 1050002: m_UserAttribute 1.
AskRequest BuildRegisterRequest(const std::string& user, const std::string& password, int64_t ctrlId);
// 1050005: the user id widened with its sign.
AskRequest BuildModifyPasswordRequest(int userId, const std::string& oldPassword,
                                      const std::string& newPassword);
// 1050006.
AskRequest BuildSelfStockIdRequest(int userId);
// 1050007: operation 1 adds, 2 removes; codes as text.
AskRequest BuildUpdateSelfStockIdRequest(int userId, uint32_t operation, const std::vector<StockCode>& codes);
// 1020011: the market type only when it is not empty.
AskRequest BuildUsIndustryBaseInfoRequest(const std::string& marketType, bool discard);
// 30002: 32-byte codes, market "CNS".
AskRequest BuildStockDetailRequest(const std::vector<StockCode>& codes, bool discard);
// 30002: one list or industry code as the caller gives it.
AskRequest BuildStockDetailExRequest(const std::string& marketType, const std::string& code, bool discard);

// The fields of a K-line request, in the order the windows pass them.
struct KLineAsk {
  int klineType = 0;
  int singleSize = 0;
  int page = 0;
  int exType = 0;
  int startDate = 0;
  int endDate = 0;
};
// 30006 and 30007.
AskRequest BuildKlineDaylineRequest(const KLineAsk& ask, bool discard, const StockCode& code);
AskRequest BuildKlineMinRequest(const KLineAsk& ask, bool discard, const StockCode& code);
// 30008.
AskRequest BuildTickRequest(int flag, int tickState, bool discard, const StockCode& code);
// 30009.
AskRequest BuildStockCjmxRequest(const StockCode& code, int singleSize, int page, bool discard);
// 30011.
AskRequest BuildStockCjmxtjQjRequest(int singleSize, int page, int sort, bool discard, const StockCode& code);
// 30018: a negative sort asks the falling end: m_SortType |sort| and m_Page -n; otherwise page 0.
AskRequest BuildStockRankRequest(int sort, int n, int singleSize, bool discard, const std::string& marketType,
                                 const std::string& marketId, const std::string& subMarketId);
// 30019: paging as for 30018.
AskRequest BuildIndustryRankRequest(int sort, int classMode, int n, int singleSize, bool discard,
                                    const std::string& marketType, const std::string& marketId);
// 30023: 32-byte codes.
AskRequest BuildCalSelectStockRequest(const std::vector<StockCode>& codes, int klineType, int indexType,
                                      const std::string& marketType, int lineNums, bool discard);
// 1020028.
AskRequest BuildShortStatisticalDetailRequest(int begin, int end, bool discard, const StockCode& code);
// 20003: flag 0 subscribes, 1 cancels; always discardable.
AskRequest BuildSubscribeRequest(const std::vector<StockCode>& codes, int subscribeFlag);
