// Benchmark programs on the shared machine: each benchmark runs five times, interleaved at random with
// the others, and the program compares the medians of their CPU times after the table.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace krvbench {

// Keeps the median CPU time of each benchmark (or the single run's, without repetitions), in the
// benchmark's own time unit.
class MedianCpuReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  // 0 when the benchmark did not run.
  double TimeOf(const std::string& name) const;

 private:
  std::map<std::string, double> m_times;
};

// Runs the benchmarks with five interleaved repetitions and aggregates only (flags on the command line
// still win), then hands the medians to printRatios. The program's exit code.
int RunWithMedians(int argc, char** argv, const std::function<void(const MedianCpuReporter&)>& printRatios);

}  // namespace krvbench
