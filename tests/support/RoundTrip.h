#pragma once
// Waiting, through the request layer, for the answer to one question to the local market server: what
// a test waits for where everything sent before must have reached the server, or every reply that
// came before must have been through its callback. Needs only the request layer, not the program's
// windows.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "net/ClientAsk.h"
#include "tests/support/Deadline.h"

namespace krvtest {

// Asks through `ask` with a callback that only notes the answer, and waits until it has come.
// Pumping (UI thread), it then also handles what the callbacks before it posted; without pumping,
// the posts wait in the queue. False when nothing ever came.
inline bool AwaitAnswer(const std::function<void(NetMsgCallback)>& ask, bool pump) {
  auto answered = std::make_shared<std::atomic<bool>>(false);
  ask(NetMsgCallback([answered](const Min_Net_MsgBody&, const std::string&, const int64_t&, const int64_t&) {
    *answered = true;
    return true;
  }));
  if (pump) {
    if (!PumpUntil([&] { return answered->load(); })) return false;
    PumpMessages();
    return true;
  }
  return WaitUntil([&] { return answered->load(); });
}

// Asks the server one small question (the US industry names, which no test delays or drops) and
// waits until its answer is in: every request sent earlier on the connection has reached the
// server, and every reply that came before it has been through its callback. Pumping, it then also
// handles what those callbacks posted; without pumping, the posts wait in the queue (for a test of
// the order in which a page takes them). A test waits for this where a wrong reply must have had
// its chance to land before it checks that nothing changed. False when nothing ever came.
inline bool RoundTrip(bool pump) {
  return AwaitAnswer([](NetMsgCallback cb) { theClientAsk.AskUsIndustryBaseInfo(std::move(cb), "USA", false); },
                     pump);
}

}  // namespace krvtest
