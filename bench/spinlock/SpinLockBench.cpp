// CRWSpinLock against std::shared_mutex on the caches' pattern of use: one writer (the network
// thread storing a reply) and seven readers (windows and pool threads copying a record), each hold a
// short copy of a small record. Prints the ratio of the two times per operation at the end.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>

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

// Console output as usual, keeping each benchmark's time per operation for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double TimeOf(const std::string& prefix) const {
    for (const auto& [name, time] : m_times) {
      if (name.rfind(prefix, 0) == 0) return time;
    }
    return 0;
  }

 private:
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  double spin = reporter.TimeOf("BM_RWSpinLock");
  double mutex = reporter.TimeOf("BM_SharedMutex");
  if (spin > 0 && mutex > 0) {
    std::printf("1 writer + 7 readers: std::shared_mutex / CRWSpinLock time per operation = %.2f "
                "(above 1: the spin lock is faster)\n",
                mutex / spin);
  }
  return 0;
}
