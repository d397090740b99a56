#pragma once
// Every duration of the connection, as parameters: the defaults are the product's values; tests
// scale them down so that time-outs and reconnects happen in milliseconds.
#include <chrono>
#include <algorithm>
#include <cstddef>

#include "net/FrameCodec.h"

struct NetTimings {
  using ms = std::chrono::milliseconds;
  ms connectTimeout{6000};         // a connect attempt has this long
  ms receiveTimeout{18000};        // closed when no complete header or body arrives for this long
  ms heartbeatFirst{1000};         // first beat after a connection comes up
  ms heartbeatInterval{8000};      // then one beat per interval while the link is idle
  ms reconnectDelay{2000};         // from a loss to the next server
  ms discardableStale{30000};      // a discardable request older than this no longer blocks a twin
  ms loginReparseInterval{2000};   // an unparsable sign-in reply is replayed at most this often

  // Frames larger than this (on the wire or inflated) close the connection instead of being
  // allocated: the biggest real replies (code table, long K-line pages) stay far below it.
  std::size_t maxFrameBytes = kMaxFrameBodyLength;

  // All durations divided by factor (at least 1 ms each).
  NetTimings Scaled(int factor) const {
    NetTimings t = *this;
    auto div = [factor](ms v) { return ms(std::max<long long>(1, v.count() / factor)); };
    t.connectTimeout = div(connectTimeout);
    t.receiveTimeout = div(receiveTimeout);
    t.heartbeatFirst = div(heartbeatFirst);
    t.heartbeatInterval = div(heartbeatInterval);
    t.reconnectDelay = div(reconnectDelay);
    t.discardableStale = div(discardableStale);
    t.loginReparseInterval = div(loginReparseInterval);
    return t;
  }
};
