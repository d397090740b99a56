#pragma once
// The scripted side of the local market server: what tests ask it to do besides answering
// normally. Every setter is thread-safe; the server reads the script on its own thread.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace marketsim {

// One envelope entry as it arrived.
struct ReceivedEntry {
  int session = 0;
  int64_t askType = 0;
  int msgType = 0;
  uint64_t sequence = 0;
  int discard = 0;
  std::string payload;
  std::chrono::steady_clock::time_point at;
};

// What to do with one arriving request instead of (or besides) answering it.
enum class Reaction { Answer, Drop, Close, HalfClose };

class MarketScript {
 public:
  using Hook = std::function<Reaction(const ReceivedEntry&)>;

  void SetAnswerHeartbeats(bool on) { Set(m_answerHeartbeats, on); }
  // Replies to askType (0: every ask type) leave this much later.
  void SetReplyDelay(int64_t askType, std::chrono::milliseconds delay);
  // The next count requests of askType (0: any) get no reply; count -1 means all of them.
  void DropReplies(int64_t askType, int count);
  // Every reply is written twice.
  void SetDuplicateReplies(bool on) { Set(m_duplicate, on); }
  // Sign-ins are refused with this code (0: normal sign-in); garbage answers with bytes that are no
  // sign-in reply at all.
  void SetLoginError(int errCode) { Set(m_loginError, errCode); }
  void SetLoginReplyGarbage(bool on) { Set(m_loginGarbage, on); }
  // Frames are written in pieces of this many bytes, each piece a write of its own (0: whole).
  void SetFragmentSize(std::size_t bytes) { Set(m_fragment, bytes); }
  // Decides per request; runs on the server thread before any other rule.
  void SetHook(Hook hook);
  // Seconds the newest bar of a stock with moving states stays lifted, then dropped (MovingStates.h);
  // 0 (the default of a server started in-process) keeps every bar still.
  void SetStateSwingSeconds(int seconds) { Set(m_swingSeconds, seconds); }
  // Answers as of this time (seconds since 1970) instead of the machine's clock; 0 goes back to the
  // clock. A test that computes what the server answers holds the server's time where its own is.
  void SetAnswerTime(int64_t seconds) { Set(m_answerTime, seconds); }

  // Read by the server.
  bool AnswerHeartbeats() const { return Get(m_answerHeartbeats); }
  std::chrono::milliseconds ReplyDelay(int64_t askType) const;
  bool TakeDrop(int64_t askType);
  bool DuplicateReplies() const { return Get(m_duplicate); }
  int LoginError() const { return Get(m_loginError); }
  bool LoginReplyGarbage() const { return Get(m_loginGarbage); }
  int StateSwingSeconds() const { return Get(m_swingSeconds); }
  std::size_t FragmentSize() const { return Get(m_fragment); }
  // The time a reply is computed for: the fixed time when one is set, else the clock.
  int64_t AnswerTime() const;
  Reaction React(const ReceivedEntry& entry) const;

 private:
  template <class T>
  void Set(T& field, T value) {
    std::lock_guard<std::mutex> hold(m_mutex);
    field = value;
  }
  template <class T>
  T Get(const T& field) const {
    std::lock_guard<std::mutex> hold(m_mutex);
    return field;
  }

  mutable std::mutex m_mutex;
  bool m_answerHeartbeats = true;
  bool m_duplicate = false;
  int m_loginError = 0;
  bool m_loginGarbage = false;
  int m_swingSeconds = 0;
  std::size_t m_fragment = 0;
  int64_t m_answerTime = 0;
  std::map<int64_t, std::chrono::milliseconds> m_delays;
  std::map<int64_t, int> m_drops;
  Hook m_hook;
};

}  // namespace marketsim
