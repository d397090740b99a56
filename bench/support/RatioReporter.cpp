#include "bench/support/RatioReporter.h"

namespace krvbench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  // Aggregates of repetitions carry names of their own; a run that did no iteration has no time.
  for (const Run& run : runs) {
    if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
      m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
      // With repetitions the median stands for the benchmark; it comes after the repetitions.
      m_times[run.run_name.str()] = run.GetAdjustedRealTime();
    }
  }
  ConsoleReporter::ReportRuns(runs);
}

std::optional<double> RatioReporter::TimeOf(const std::string& name) const {
  if (auto exact = m_times.find(name); exact != m_times.end()) return exact->second;
  const std::string family = name + "/";
  const auto first = m_times.lower_bound(family);
  if (first != m_times.end() && first->first.compare(0, family.size(), family) == 0) return first->second;
  return std::nullopt;
}

std::optional<double> RatioReporter::Ratio(const std::string& numerator, const std::string& denominator) const {
  const auto top = TimeOf(numerator);
  const auto bottom = TimeOf(denominator);
  if (!top || !bottom || *bottom <= 0) return std::nullopt;
  return *top / *bottom;
}

int RunWithRatios(int argc, char** argv, const std::function<void(const RatioReporter&)>& printRatios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatios(reporter);
  benchmark::Shutdown();
  return 0;
}

int RunInterleavedWithRatios(int argc, char** argv, const std::function<void(const RatioReporter&)>& printRatios) {
  std::vector<char*> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=5";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char aggregates[] = "--benchmark_report_aggregates_only=true";
  args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
  return RunWithRatios(static_cast<int>(args.size()), args.data(), printRatios);
}

}  // namespace krvbench
