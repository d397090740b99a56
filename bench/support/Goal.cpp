/*
 * Checks a measured ratio or time against a goal and formats both for one printed line. Met and
 * the text functions share Within, so the verdict and the shown digits rest on the same
 * comparison. A time arrives in milliseconds and is converted to the goal's unit before either is
 * done. Shown widens the decimals until the rounded figure falls on the same side of the limit as
 * the exact one, so a printed figure does not contradict its verdict.
 */
#include "bench/support/Goal.h"

#include <cstdio>
#include <cstdlib>

namespace krvbench {

namespace {

// A strict goal excludes the limit itself: 1.3 meets "<= 1.3" but not "< 1.3".
bool Within(double value, bool strict, double limit) { return strict ? value < limit : value <= limit; }

std::string Number(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// value with `decimals` decimals, or more where rounding would carry it across the limit.
std::string Shown(double value, int decimals, bool strict, double limit) {
  const bool met = Within(value, strict, limit);
  std::string text = Number(value, decimals);
  // Example with "< 1.3": 1.299 at 2 decimals reads "1.30", which fails while 1.299 meets it, so
  // the loop tries 3 decimals and gets "1.299". The loop stops at 9 decimals even if the sides
  // still differ.
  while (decimals < 9 && Within(std::strtod(text.c_str(), nullptr), strict, limit) != met)
    text = Number(value, ++decimals);
  return text;
}

double InUnit(const TimeGoal& goal, double milliseconds) {
  // A seconds goal divides by 1000, so 4200 ms is compared and shown as 4.2.
  return goal.unit == TimeGoal::Unit::S ? milliseconds / 1000 : milliseconds;
}

const char* UnitText(const TimeGoal& goal) { return goal.unit == TimeGoal::Unit::S ? " s" : " ms"; }

std::string Limit(bool strict, double limit) {
  char text[64];
  // %g drops trailing zeros, so a limit of 6 prints as "6" and 1.30 as "1.3".
  std::snprintf(text, sizeof text, "%s %g", strict ? "<" : "<=", limit);
  return text;
}

void Print(const std::string& what, const std::string& figure, const std::string& goal, bool met) {
  // A missed goal changes only the printed word; nothing here returns or signals a failure.
  std::printf("%s: %s (goal %s: %s)\n", what.c_str(), figure.c_str(), goal.c_str(), met ? "met" : "NOT met");
}

}  // namespace

bool Met(const RatioGoal& goal, double ratio) { return Within(ratio, goal.strict, goal.limit); }

bool Met(const TimeGoal& goal, double milliseconds) {
  return Within(InUnit(goal, milliseconds), goal.strict, goal.limit);
}

std::string GoalText(const RatioGoal& goal) { return Limit(goal.strict, goal.limit) + "x"; }

std::string GoalText(const TimeGoal& goal) { return Limit(goal.strict, goal.limit) + UnitText(goal); }

std::string FigureText(const RatioGoal& goal, double ratio) {
  return Shown(ratio, 2, goal.strict, goal.limit) + "x";
}

std::string FigureText(const TimeGoal& goal, double milliseconds) {
  // Seconds get one more decimal than milliseconds, so both show about the same resolution at
  // these scales.
  const int decimals = goal.unit == TimeGoal::Unit::S ? 2 : 1;
  return Shown(InUnit(goal, milliseconds), decimals, goal.strict, goal.limit) + UnitText(goal);
}

void PrintFigure(const RatioGoal& goal, const std::string& what, double ratio) {
  Print(what, FigureText(goal, ratio), GoalText(goal), Met(goal, ratio));
}

void PrintFigure(const TimeGoal& goal, const std::string& what, double milliseconds) {
  Print(what, FigureText(goal, milliseconds), GoalText(goal), Met(goal, milliseconds));
}

}  // namespace krvbench
