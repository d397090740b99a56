// Console output of a benchmark program that also keeps each benchmark's time per iteration, so
// that a program can print how two of them compare after the table.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace krvbench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;

  // CPU time per iteration of the benchmark run called `name` (the median of its repetitions when it
  // was repeated), or of the first one of the family `name` ("BM_Lock" for "BM_Lock/threads:8");
  // nullopt when it did not run.
  std::optional<double> TimeOf(const std::string& name) const;

  // The same for the wall-clock time, for the benchmarks timed end to end (UseRealTime).
  std::optional<double> RealTimeOf(const std::string& name) const;

  // A user counter of the same run (its median with repetitions); nullopt when the run or the counter
  // is missing.
  std::optional<double> CounterOf(const std::string& name, const std::string& counter) const;

  // numerator's time / denominator's time; nullopt when either did not run (a filter left it out).
  std::optional<double> Ratio(const std::string& numerator, const std::string& denominator) const;

 private:
  std::map<std::string, double> m_times;
  std::map<std::string, double> m_realTimes;
  std::map<std::string, std::map<std::string, double>> m_counters;
};

// The quick check: with --check on the command line a program checks its baselines against the
// product on small input and times nothing (the test suite runs it so). TakeQuickCheck removes the
// flag from the command line and remembers it; a program that builds data before RunWithRatios calls
// it first. QuickCheck says whether this run is one.
bool TakeQuickCheck(int* argc, char** argv);
bool QuickCheck();
// The size of input for this run: full when timing, small for the quick check.
template <class T>
T SizeFor(T full, T small) {
  return QuickCheck() ? small : full;
}

// Initializes the library, runs prepare (data built and the baselines checked before anything is
// timed), runs the benchmarks the command line selects through a RatioReporter, then hands it to
// printRatios. The machine is shared: unless the command line says otherwise each benchmark runs five
// times, interleaved at random with the others, and every ratio comes from the medians of CPU time.
// With --check it ends after prepare (a baseline that differs stops the program, exit code 1). The
// exit code.
int RunWithRatios(int argc, char** argv, const std::function<void(const RatioReporter&)>& printRatios);
int RunWithRatios(int argc, char** argv, const std::function<void()>& prepare,
                  const std::function<void(const RatioReporter&)>& printRatios);

}  // namespace krvbench
