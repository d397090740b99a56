#pragma once
// A benchmark's goal as the goals table of bench/README.md states it (bench/support/Goals.h, made
// from that table at configure time, holds one per row), and the line that prints a measured figure
// beside it. A goal missed is printed as such; it fails nothing.
#include <string>

namespace krvbench {

// A ratio of two times: at most limit, or below it when strict.
struct RatioGoal {
  bool strict;
  double limit;
};

// A time: at most limit, or below it when strict, in the table's unit.
struct TimeGoal {
  enum class Unit { Ms, S };
  bool strict;
  double limit;
  Unit unit;
};

bool Met(const RatioGoal& goal, double ratio);
bool Met(const TimeGoal& goal, double milliseconds);

// "<= 1.3x", "< 6 s".
std::string GoalText(const RatioGoal& goal);
std::string GoalText(const TimeGoal& goal);

// The figure in the goal's terms, "1.27x" or "4.2 ms" (a time is given in milliseconds and shown in
// the goal's unit), with as many more digits as it takes for the shown figure to fall on the same
// side of the limit as the measured one.
std::string FigureText(const RatioGoal& goal, double ratio);
std::string FigureText(const TimeGoal& goal, double milliseconds);

// Prints "what: 1.27x (goal <= 1.3x: met)" on standard output.
void PrintFigure(const RatioGoal& goal, const std::string& what, double ratio);
void PrintFigure(const TimeGoal& goal, const std::string& what, double milliseconds);

}  // namespace krvbench
