// CRWSpinLock against std::shared_mutex on the caches' pattern of use: one writer (the network
// thread storing a reply) and seven readers (windows and pool threads copying a record), each hold a
// short copy of a small record. Prints the ratio of the two times per operation at the end.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <mutex>
#include <shared_mutex>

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

}  // namespace

int main(int argc, char** argv) {
  return krvbench::RunWithRatios(argc, argv, [](const krvbench::RatioReporter& times) {
    if (const auto ratio = times.Ratio("BM_SharedMutex", "BM_RWSpinLock")) {
      std::printf("1 writer + 7 readers: std::shared_mutex / CRWSpinLock time per operation = %.2f "
                  "(above 1: the spin lock is faster)\n",
                  *ratio);
    }
  });
}
