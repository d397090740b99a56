/*
 * Runs the benchmarks through a console reporter that also records each run's CPU time by name.
 * When runs are repeated, only the median aggregate is recorded. The recorded times go to the
 * caller's printer after every selected benchmark has finished.
 */
#include "bench/support/MedianRatios.h"

namespace krvbench {

void MedianCpuReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // Mean, stddev and the other aggregates are skipped. Iteration runs still pass, which covers a
    // program run without repetitions.
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
    m_times[run.run_name.str()] = run.GetAdjustedCPUTime();
  }
  ConsoleReporter::ReportRuns(runs);
}

double MedianCpuReporter::TimeOf(const std::string& name) const {
  const auto it = m_times.find(name);
  return it == m_times.end() ? 0 : it->second;
}

int RunWithMedians(int argc, char** argv, const std::function<void(const MedianCpuReporter&)>& printRatios) {
  std::vector<char*> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=5";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char aggregates[] = "--benchmark_report_aggregates_only=true";
  // The defaults go right after the program name, so the same flags given later on the command
  // line override them.
  args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  MedianCpuReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace krvbench
