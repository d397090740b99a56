#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/RWSpinLock.h"
#include "tests/support/Deadline.h"

namespace {

using namespace std::chrono_literals;

// Polls until `done` holds; false only when that hangs.
template <typename Pred>
bool WaitFor(Pred done) {
  auto deadline = std::chrono::steady_clock::now() + krvtest::kHangDeadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(100us);
  }
  return true;
}

// A thread that takes a hold, says so, and keeps it until told to let go.
class Holder {
 public:
  Holder(CRWSpinLock& lock, bool write) : m_thread([this, &lock, write] {
    write ? lock.LockWrite() : lock.LockRead();
    m_holding = true;
    while (!m_release) std::this_thread::yield();
    write ? lock.UnlockWrite() : lock.UnlockRead();
    m_done = true;
  }) {}
  ~Holder() {
    m_release = true;
    m_thread.join();
  }
  bool Holding() const { return m_holding; }
  void Release() { m_release = true; }
  bool Done() const { return m_done; }

 private:
  std::atomic<bool> m_holding{false};
  std::atomic<bool> m_release{false};
  std::atomic<bool> m_done{false};
  std::thread m_thread;
};

uint32_t Word(const CRWSpinLock& lock) { return lock.m_word.load(); }

TEST(RWSpinLockTest, WriteHoldSetsAndClearsBitZero) {
  CRWSpinLock lock;
  EXPECT_EQ(Word(lock), 0u);
  {
    CWriteLockGuard hold(lock);
    EXPECT_EQ(Word(lock), 1u);
  }
  EXPECT_EQ(Word(lock), 0u);
  lock.LockRead();
  lock.LockRead();
  EXPECT_EQ(Word(lock), 8u) << "readers count in steps of 4";
  lock.UnlockRead();
  lock.UnlockRead();
  EXPECT_EQ(Word(lock), 0u);
}

TEST(RWSpinLockTest, GuardsReleaseWhenTheScopeIsLeftByAnException) {
  CRWSpinLock lock;
  EXPECT_THROW(
      {
        CReadLockGuard hold(lock);
        throw std::runtime_error("leave");
      },
      std::runtime_error);
  EXPECT_EQ(Word(lock), 0u);
  EXPECT_THROW(
      {
        CWriteLockGuard hold(lock);
        throw std::runtime_error("leave");
      },
      std::runtime_error);
  EXPECT_EQ(Word(lock), 0u);
}

// Three readers hold the lock; a writer arrives and waits, and a reader arriving after it waits too
// until the writer has had its turn.
TEST(RWSpinLockTest, WaitingWriterKeepsNewReadersOut) {
  CRWSpinLock lock;
  for (int i = 0; i < 3; ++i) lock.LockRead();
  ASSERT_EQ(Word(lock), 12u);

  Holder writer(lock, true);
  ASSERT_TRUE(WaitFor([&] { return Word(lock) == 14u; }));
  Holder lateReader(lock, false);
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(writer.Holding());
  EXPECT_FALSE(lateReader.Holding());
  EXPECT_EQ(Word(lock), 14u) << "the late reader never added itself";

  for (int i = 0; i < 3; ++i) lock.UnlockRead();
  ASSERT_TRUE(WaitFor([&] { return writer.Holding(); }));
  EXPECT_EQ(Word(lock), 1u);
  EXPECT_FALSE(lateReader.Holding());

  writer.Release();
  ASSERT_TRUE(WaitFor([&] { return lateReader.Holding(); }));
  EXPECT_EQ(Word(lock), 4u);
  lateReader.Release();
  ASSERT_TRUE(WaitFor([&] { return lateReader.Done(); }));
  EXPECT_EQ(Word(lock), 0u);
}

// Readers gone, the waiting writer not yet back: the word is 2 and a reader still keeps out; the
// writer's next try turns 2 into 1.
TEST(RWSpinLockTest, WaitingBitAloneKeepsReadersOut) {
  CRWSpinLock lock;
  lock.m_word = CRWSpinLock::kWriterWaiting;
  Holder reader(lock, false);
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(reader.Holding());
  EXPECT_EQ(Word(lock), 2u);
  lock.LockWrite();
  EXPECT_EQ(Word(lock), 1u);
  EXPECT_FALSE(reader.Holding());
  lock.UnlockWrite();
  ASSERT_TRUE(WaitFor([&] { return reader.Holding(); }));
  EXPECT_EQ(Word(lock), 4u);
}

// A second writer marks itself waiting; the first one's release clears both low bits and the second
// one's next try takes the lock.
TEST(RWSpinLockTest, WritersTakeTurns) {
  CRWSpinLock lock;
  lock.LockWrite();
  Holder second(lock, true);
  ASSERT_TRUE(WaitFor([&] { return Word(lock) == 3u; }));
  EXPECT_FALSE(second.Holding());
  lock.UnlockWrite();
  ASSERT_TRUE(WaitFor([&] { return second.Holding(); }));
  EXPECT_EQ(Word(lock), 1u);
}

// Writers hold the lock alone and readers share it, under contention from both sides.
TEST(RWSpinLockTest, ExclusionUnderContention) {
  CRWSpinLock lock;
  std::atomic<int> readersInside{0};
  std::atomic<int> writersInside{0};
  std::atomic<bool> broken{false};
  long long counter = 0;  // written only under the write hold
  constexpr int kRounds = 20000;

  std::vector<std::thread> threads;
  for (int w = 0; w < 2; ++w) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        CWriteLockGuard hold(lock);
        if (writersInside.fetch_add(1) != 0 || readersInside.load() != 0) broken = true;
        ++counter;
        writersInside.fetch_sub(1);
      }
    });
  }
  for (int r = 0; r < 4; ++r) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        CReadLockGuard hold(lock);
        readersInside.fetch_add(1);
        if (writersInside.load() != 0 || (lock.m_word.load() & CRWSpinLock::kWriter)) broken = true;
        readersInside.fetch_sub(1);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_FALSE(broken);
  EXPECT_EQ(counter, 2LL * kRounds);
  EXPECT_EQ(Word(lock), 0u);
}

}  // namespace
