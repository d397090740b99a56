#pragma once
// One request held by the connection manager from the moment it is made until its reply has been
// handed to its callback (or it is dropped at a reconnect).
#include <chrono>
#include <cstdint>
#include <string>

#include "net/NetMsgCallback.h"

struct CPendingAsk {
  int64_t sequence = 0;        // m_lAskSequence of the frame
  int64_t askType = 0;
  std::string frame;           // the serialised envelope, built once and re-sent unchanged
  std::string payload;         // the inner message: two requests are duplicates when it is equal
  NetMsgCallback callback;     // may be empty
  bool discardable = false;
  std::chrono::steady_clock::time_point made;
};

// A host and port of the failover list; extra is a tag that travels with the entry, never read.
struct ServerEntry {
  std::string host;
  uint16_t port = 0;
  std::string extra;
};
