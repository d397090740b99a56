/*
 * Builds outgoing envelopes that hold one entry under key 0, and unpacks received envelopes into a
 * list ordered by key.
 */
#include "net/NetPack.h"

#include <algorithm>
#include <ctime>

void InitMsgBody(Min_Net_MsgBody& head, int msgType, int askType, int discard, int64_t sequence) {
  // Clearing first leaves at 0 every field that the setters below do not touch.
  head.Clear();
  head.set_m_cmsgacktype(1);
  head.set_m_cmsgtype(msgType);
  head.set_m_lasktype(static_cast<uint32_t>(askType));
  head.set_m_idiscard(discard);
  head.set_m_lasksequence(static_cast<uint64_t>(sequence));
  head.set_m_ssendcount(1);
  head.set_m_isendtimeapp(static_cast<uint64_t>(std::time(nullptr)));
}

int FillNetPack(Net_Pack& entry, const Min_Net_MsgBody& head, const std::string& payload) {
  entry.mutable_m_msgbody()->CopyFrom(head);
  entry.set_m_msg(payload);
  return 0;
}

int AddNetPack(QZ::QZ_Net_Pack& pack, const Net_Pack& entry) {
  if (entry.ByteSizeLong() == 0) return -1;
  pack.mutable_m_net_pack()->insert({0u, entry});
  return 0;
}

void BuildEnvelope(std::string& out, const Min_Net_MsgBody& head, const std::string& payload) {
  Net_Pack entry;
  FillNetPack(entry, head, payload);
  QZ::QZ_Net_Pack pack;
  AddNetPack(pack, entry);
  out.clear();
  pack.SerializeToString(&out);
}

void TakeEntriesInKeyOrder(QZ::QZ_Net_Pack& pack, std::vector<Net_Pack>& out) {
  auto& entries = *pack.mutable_m_net_pack();
  std::vector<uint32_t> keys;
  keys.reserve(entries.size());
  for (const auto& kv : entries) keys.push_back(kv.first);
  std::sort(keys.begin(), keys.end());
  for (uint32_t key : keys) {
    out.emplace_back();
    // Swap moves each entry's contents into out without a copy. The key is present because it was
    // read from this map.
    out.back().Swap(&entries[key]);
  }
  // Drops the emptied entries. Out is appended to, not cleared, so anything already in it stays
  // ahead.
  entries.clear();
}
