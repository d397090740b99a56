#include "common/RWSpinLock.h"

#include <sched.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

constexpr uint32_t kMaxPauses = 16;

void CpuPause() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#elif defined(__aarch64__)
  asm volatile("yield" ::: "memory");
#endif
}

// Pauses k times and doubles k while k is at most 16; from then on gives the time slice away, so
// that a waiting thread does not starve the holder on a busy machine.
void BackOff(uint32_t& k) {
  if (k <= kMaxPauses) {
    for (uint32_t i = 0; i < k; ++i) CpuPause();
    k *= 2;
  } else {
    sched_yield();
  }
}

}  // namespace

void CRWSpinLock::LockWrite() {
  uint32_t k = 1;
  for (;;) {
    uint32_t seen = m_word.load(std::memory_order_relaxed);
    if ((seen & ~kWriterWaiting) == 0) {
      if (m_word.compare_exchange_strong(seen, kWriter, std::memory_order_acq_rel, std::memory_order_relaxed)) {
        return;
      }
      k = 1;
    } else if ((seen & kWriterWaiting) == 0) {
      m_word.fetch_or(kWriterWaiting, std::memory_order_acq_rel);
    }
    BackOff(k);
  }
}

void CRWSpinLock::LockRead() {
  uint32_t k = 1;
  for (;;) {
    uint32_t seen = m_word.load(std::memory_order_relaxed);
    if ((seen & (kWriter | kWriterWaiting)) == 0) {
      uint32_t before = m_word.fetch_add(kReader, std::memory_order_acq_rel);
      if ((before & kWriter) == 0) return;
      // A writer got in between the look and the add: take the count back out.
      m_word.fetch_sub(kReader, std::memory_order_acq_rel);
    }
    BackOff(k);
  }
}
