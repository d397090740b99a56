/*
 * A console reporter that also keeps, per run name, the CPU time, wall time and user counters of
 * the run that stands for that name. The file also holds the entry points that run a program with
 * five interleaved repetitions or, with --check, only its preparation. A lookup tries the exact
 * name first, then the first run of the family whose names begin with that name and a slash. The
 * --check state lives in a file-wide flag that TakeQuickCheck sets and QuickCheck reads.
 */
#include "bench/support/RatioReporter.h"

#include <cstdio>
#include <cstring>

namespace krvbench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  // With repetitions the median stands for the name; otherwise the single run does. A run that did
  // no iteration, or stopped with an error, has no time.
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
    if (run.run_type == Run::RT_Iteration && run.iterations <= 0) continue;
    // A later run of the same name overwrites the earlier entry in all three maps.
    m_times[run.run_name.str()] = run.GetAdjustedCPUTime();
    m_realTimes[run.run_name.str()] = run.GetAdjustedRealTime();
    auto& counters = m_counters[run.run_name.str()];
    // Only the counter's value is kept; its flags are dropped.
    for (const auto& [counter, value] : run.counters) counters[counter] = value.value;
  }
  ConsoleReporter::ReportRuns(runs);
}

namespace {

template <typename Value>
std::optional<Value> Find(const std::map<std::string, Value>& runs, const std::string& name) {
  if (auto exact = runs.find(name); exact != runs.end()) return exact->second;
  const std::string family = name + "/";
  // lower_bound on "BM_Lock/" lands on the first key at or after it, which may be an unrelated
  // name such as "BM_Lockless". The prefix compare then accepts only a true family member such as
  // "BM_Lock/threads:8".
  const auto first = runs.lower_bound(family);
  if (first != runs.end() && first->first.compare(0, family.size(), family) == 0) return first->second;
  return std::nullopt;
}

}  // namespace

std::optional<double> RatioReporter::TimeOf(const std::string& name) const { return Find(m_times, name); }

std::optional<double> RatioReporter::RealTimeOf(const std::string& name) const { return Find(m_realTimes, name); }

std::optional<double> RatioReporter::CounterOf(const std::string& name, const std::string& counter) const {
  // Find returns the run's whole counter map by value inside an optional.
  const auto counters = Find(m_counters, name);
  if (!counters) return std::nullopt;
  const auto it = counters->find(counter);
  if (it == counters->end()) return std::nullopt;
  return it->second;
}

std::optional<double> RatioReporter::Ratio(const std::string& numerator, const std::string& denominator) const {
  const auto top = TimeOf(numerator);
  const auto bottom = TimeOf(denominator);
  // A zero or negative denominator gives nullopt rather than an infinite or negative ratio.
  if (!top || !bottom || *bottom <= 0) return std::nullopt;
  return *top / *bottom;
}

namespace {
bool g_quickCheck = false;
}  // namespace

bool TakeQuickCheck(int* argc, char** argv) {
  int kept = 1;
  // Compacts argv in place, dropping each "--check" and keeping the order of the rest; argv[0]
  // always stays.
  for (int i = 1; i < *argc; ++i) {
    if (std::strcmp(argv[i], "--check") == 0) {
      g_quickCheck = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  *argc = kept;
  // Keeps argv ending in a null pointer at its new end.
  argv[kept] = nullptr;
  return g_quickCheck;
}

bool QuickCheck() { return g_quickCheck; }

int RunWithRatios(int argc, char** argv, const std::function<void(const RatioReporter&)>& printRatios) {
  return RunWithRatios(argc, argv, [] {}, printRatios);
}

int RunWithRatios(int argc, char** argv, const std::function<void()>& prepare,
                  const std::function<void(const RatioReporter&)>& printRatios) {
  // With --check, prepare is the only work: the benchmark library is never initialized and nothing
  // is timed.
  if (TakeQuickCheck(&argc, argv)) {
    prepare();
    std::printf("quick check: the baselines agree with the product\n");
    return 0;
  }
  // The defaults go first, so that the same flags given on the command line still win.
  std::vector<char*> args(argv, argv + argc);
  static char repetitions[] = "--benchmark_repetitions=5";
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  static char aggregates[] = "--benchmark_report_aggregates_only=true";
  args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
  int count = static_cast<int>(args.size());
  // The trailing null is not counted in count and mirrors argv's own terminator.
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  // prepare runs only after flag parsing, so a bad flag ends the program before any data is built.
  prepare();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace krvbench
