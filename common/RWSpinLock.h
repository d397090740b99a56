#pragma once
// Reader/writer spin lock in one 32-bit word, for the short critical sections of data that the
// network threads and the UI thread share (copying a cached record, a map insert, a buffer swap).
//
//   bit 0      a writer holds the lock
//   bit 1      a writer is waiting; new readers keep out until a writer has held and released it
//   bits 2-31  readers holding the lock, 4 each
//
// Waiting is a busy loop that pauses 1, 2, 4, 8 and 16 times and then yields the time slice on every
// further try. Holds never nest: a second hold of the same lock on one thread waits forever.
#include <atomic>
#include <cstdint>

class CRWSpinLock {
 public:
  static constexpr uint32_t kWriter = 1;
  static constexpr uint32_t kWriterWaiting = 2;
  static constexpr uint32_t kReader = 4;

  void LockWrite();
  void LockRead();
  // The release steps, for code that takes a hold in one place and gives it up in another.
  void UnlockWrite() { m_word.fetch_and(~(kWriter | kWriterWaiting), std::memory_order_acq_rel); }
  void UnlockRead() { m_word.fetch_sub(kReader, std::memory_order_acq_rel); }

  // The lock word itself: zero when free. Public so that its state can be looked at and set in tests.
  std::atomic<uint32_t> m_word{0};
};

class CReadLockGuard {
 public:
  explicit CReadLockGuard(CRWSpinLock& lock) : m_pLock(&lock) { m_pLock->LockRead(); }
  ~CReadLockGuard() { m_pLock->UnlockRead(); }
  CReadLockGuard(const CReadLockGuard&) = delete;
  CReadLockGuard& operator=(const CReadLockGuard&) = delete;

 private:
  CRWSpinLock* m_pLock;
};

class CWriteLockGuard {
 public:
  explicit CWriteLockGuard(CRWSpinLock& lock) : m_pLock(&lock) { m_pLock->LockWrite(); }
  ~CWriteLockGuard() { m_pLock->UnlockWrite(); }
  CWriteLockGuard(const CWriteLockGuard&) = delete;
  CWriteLockGuard& operator=(const CWriteLockGuard&) = delete;

 private:
  CRWSpinLock* m_pLock;
};
