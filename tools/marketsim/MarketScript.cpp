/*
 * Implements the parts of MarketScript that need more than a guarded field copy. Delays and drops
 * are kept per ask type, with key 0 as the fallback for every type. Drop counts are consumed as
 * requests arrive, and the hook is read under the same single mutex.
 */
#include "tools/marketsim/MarketScript.h"

#include <ctime>

namespace marketsim {

void MarketScript::SetReplyDelay(int64_t askType, std::chrono::milliseconds delay) {
  std::lock_guard<std::mutex> hold(m_mutex);
  m_delays[askType] = delay;
}

int64_t MarketScript::AnswerTime() const {
  const int64_t fixed = Get(m_answerTime);
  // A fixed time of 0 means the machine clock is read anew on every call.
  return fixed != 0 ? fixed : static_cast<int64_t>(std::time(nullptr));
}

void MarketScript::DropReplies(int64_t askType, int count) {
  std::lock_guard<std::mutex> hold(m_mutex);
  m_drops[askType] = count;
}

void MarketScript::SetHook(Hook hook) {
  std::lock_guard<std::mutex> hold(m_mutex);
  m_hook = std::move(hook);
}

// An exact ask-type entry wins over the key-0 entry; with neither, replies are not delayed.
std::chrono::milliseconds MarketScript::ReplyDelay(int64_t askType) const {
  std::lock_guard<std::mutex> hold(m_mutex);
  auto it = m_delays.find(askType);
  if (it != m_delays.end()) return it->second;
  it = m_delays.find(0);
  return it != m_delays.end() ? it->second : std::chrono::milliseconds(0);
}

// The exact key is tried before key 0, and a count of 0 is skipped. Negative counts are never
// decremented, so -1 drops forever. After DropReplies(5, 2), two calls for type 5 return true and
// the third returns false.
bool MarketScript::TakeDrop(int64_t askType) {
  std::lock_guard<std::mutex> hold(m_mutex);
  for (int64_t key : {askType, int64_t(0)}) {
    auto it = m_drops.find(key);
    if (it == m_drops.end() || it->second == 0) continue;
    if (it->second > 0) --it->second;
    return true;
  }
  return false;
}

// The hook is copied under the lock and called outside it. A hook that calls the script's setters
// therefore does not block on the non-recursive mutex.
Reaction MarketScript::React(const ReceivedEntry& entry) const {
  Hook hook;
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    hook = m_hook;
  }
  return hook ? hook(entry) : Reaction::Answer;
}

}  // namespace marketsim
