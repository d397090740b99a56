#pragma once
// The envelope QZ_Net_Pack: the names the program uses for its parts, the message types, and the
// small stateless functions that build what the sender needs.
#include <cstdint>
#include <string>
#include <vector>

#include "MidWare/ProtoBuf/Proto/NetProtoBuf.pb.h"

// The header of one inner message and one entry of an envelope.
typedef QZ::QZ_Net_Pack_Net_Pack_Min_Net_MsgBody Min_Net_MsgBody;
typedef QZ::QZ_Net_Pack_Net_Pack Net_Pack;

// Values of Min_Net_MsgBody.m_cMsgType.
enum : int {
  NET_MSGTYPE_REQUEST = 0,       // client to server
  NET_MSGTYPE_HEARTBEAT = 3,     // client to server
  NET_MSGTYPE_NOTICE = 9,        // push
  NET_MSGTYPE_PUSH = 11,         // push
  NET_MSGTYPE_BROADCAST = 13,    // push, to the push handler only
  NET_MSGTYPE_LOGIN_STATE = 10001,
};

// The one ask type the connection layer owns; a reply under it is ignored.
constexpr uint32_t ASK_HEARTBEAT = 10006;

// Fills a header for sending: ack type 1, send count 1, the current time in seconds, the given
// message type, ask type (zero-extended), discard flag and sequence; every other field 0.
void InitMsgBody(Min_Net_MsgBody& head, int msgType, int askType, int discard, int64_t sequence);

// Sets the entry's header to a copy of head and its message bytes to payload. Returns 0.
int FillNetPack(Net_Pack& entry, const Min_Net_MsgBody& head, const std::string& payload);

// Inserts a copy of entry under key 0. Returns -1 without inserting when the entry serialises to
// no bytes at all, else 0. An entry already under key 0 is kept.
int AddNetPack(QZ::QZ_Net_Pack& pack, const Net_Pack& entry);

// Serialises a fresh one-entry envelope holding payload under head. Every frame the client sends
// is built this way.
void BuildEnvelope(std::string& out, const Min_Net_MsgBody& head, const std::string& payload);

// Moves the entries of a received envelope out, ordered by key: protobuf promises no map order,
// and handlers must see the entries of one frame in the same order every time.
void TakeEntriesInKeyOrder(QZ::QZ_Net_Pack& pack, std::vector<Net_Pack>& out);
