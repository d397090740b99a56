#pragma once
// The list descriptor that a market page hands to its rank list (and the index pages to their rank
// boards): which server list to rank, in which market, by which sort. Every text goes in by bounded
// copy, cut to its field, so a long industry code from the server can never overrun the record.
#include <cstdint>
#include <cstring>
#include <string>

#include "net/RequestRecords.h"

struct RankListParam {
  char szTitle[64];        // title above a rank board; empty for lists
  char szMarketType[4];    // "CNS", "HKS" or "USS"
  char szMarketID[32];     // the server's list code, e.g. "CNC_SHA"
  char szSonMarketID[32];  // the industry code of an industry page; empty elsewhere
  int32_t nSortType;       // 2 ranking by rise, -2 by fall
  int32_t nListKind;       // boards only: 0 stocks, 1 industries, -1 the third board kind

  RankListParam() { Clear(); }
  void Clear() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
  void SetTitle(const std::string& text) { CopyBoundedText(szTitle, sizeof(szTitle), text); }
  void SetMarketType(const std::string& text) { CopyBoundedText(szMarketType, sizeof(szMarketType), text); }
  void SetMarketID(const std::string& text) { CopyBoundedText(szMarketID, sizeof(szMarketID), text); }
  void SetSonMarketID(const std::string& text) { CopyBoundedText(szSonMarketID, sizeof(szSonMarketID), text); }
  // The code the snapshot request names: the sub-list when there is one, else the list.
  std::string SnapshotCode() const {
    return szSonMarketID[0] ? std::string(szSonMarketID, ::strnlen(szSonMarketID, sizeof(szSonMarketID)))
                            : std::string(szMarketID, ::strnlen(szMarketID, sizeof(szMarketID)));
  }
  bool operator==(const RankListParam& other) const { return std::memcmp(this, &other, sizeof(*this)) == 0; }
};

// A list page's descriptor: market type, list code, optional sub-list, sort 2.
RankListParam MakeListParam(const std::string& marketType, const std::string& marketId,
                            const std::string& sonMarketId = std::string());
