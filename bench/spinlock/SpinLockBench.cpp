// CRWSpinLock against std::shared_mutex on the caches' pattern of use: one writer (the network
// thread storing a reply) and seven readers (windows and pool threads copying a record), each hold a
// short copy of a small record. Before timing, each lock must keep the record whole under that pattern
// (no torn copy, no lost write). Prints the ratio of the two times per operation at the end.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "common/RWSpinLock.h"

namespace {

constexpr int kThreads = 8;  // thread 0 writes, the other seven read

struct Record {
  std::array<double, 16> values{};
};

struct SpinShared {
  CRWSpinLock lock;
  Record record;
};

struct MutexShared {
  std::shared_mutex lock;
  Record record;
};

SpinShared g_spin;
MutexShared g_mutex;

void BM_RWSpinLock(benchmark::State& state) {
  const bool writer = state.thread_index() == 0;
  Record local;
  for (auto _ : state) {
    if (writer) {
      CWriteLockGuard hold(g_spin.lock);
      for (double& v : g_spin.record.values) v += 1.0;
    } else {
      CReadLockGuard hold(g_spin.lock);
      local = g_spin.record;
    }
    benchmark::DoNotOptimize(local);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_SharedMutex(benchmark::State& state) {
  const bool writer = state.thread_index() == 0;
  Record local;
  for (auto _ : state) {
    if (writer) {
      std::unique_lock<std::shared_mutex> hold(g_mutex.lock);
      for (double& v : g_mutex.record.values) v += 1.0;
    } else {
      std::shared_lock<std::shared_mutex> hold(g_mutex.lock);
      local = g_mutex.record;
    }
    benchmark::DoNotOptimize(local);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_RWSpinLock)->Threads(kThreads)->UseRealTime();
BENCHMARK(BM_SharedMutex)->Threads(kThreads)->UseRealTime();

// Before timing: the same pattern through a lock (write and read each take it and do one step)
// leaves the record whole: every copy a reader takes has its values equal, and every write is in it
// at the end. How many copies were torn, or -1 when writes were lost.
template <class Shared, class Write, class Read>
long TornCopies(Shared& shared, Write write, Read read, int rounds) {
  std::atomic<long> torn{0};
  std::vector<std::thread> threads;
  threads.emplace_back([&] {
    for (int i = 0; i < rounds; ++i) write(shared);
  });
  for (int t = 1; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < rounds; ++i) {
        const Record copy = read(shared);
        for (double v : copy.values) torn += v != copy.values[0];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (double v : shared.record.values) {
    if (v != rounds) return -1;
  }
  return torn;
}

void CheckBothLocks() {
  constexpr int rounds = 20000;
  SpinShared spin;
  const long spinTorn = TornCopies(
      spin, [](SpinShared& s) { CWriteLockGuard hold(s.lock); for (double& v : s.record.values) v += 1.0; },
      [](SpinShared& s) { CReadLockGuard hold(s.lock); return s.record; }, rounds);
  MutexShared mutex;
  const long mutexTorn = TornCopies(
      mutex, [](MutexShared& s) { std::unique_lock hold(s.lock); for (double& v : s.record.values) v += 1.0; },
      [](MutexShared& s) { std::shared_lock hold(s.lock); return s.record; }, rounds);
  std::printf("%d writes and %d reads each: CRWSpinLock %ld torn copies, std::shared_mutex %ld (-1: writes lost)\n",
              rounds, rounds * (kThreads - 1), spinTorn, mutexTorn);
  if (spinTorn != 0 || mutexTorn != 0) {
    std::printf("the two locks do not do the same job\n");
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return krvbench::RunWithRatios(argc, argv, CheckBothLocks, [](const krvbench::RatioReporter& times) {
    if (const auto ratio = times.Ratio("BM_SharedMutex", "BM_RWSpinLock")) {
      std::printf("1 writer + 7 readers: std::shared_mutex / CRWSpinLock time per operation = %.2f "
                  "(above 1: the spin lock is faster)\n",
                  *ratio);
    }
  });
}
