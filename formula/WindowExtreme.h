#pragma once
// Extremes of sliding windows, shared by the formula engine (hhv, llv) and the indicators (the high
// and low of a raw stochastic value). The rule is that of a plain rescan: a window's extreme is its
// first value, replaced by every later value that is strictly higher (lower). So ties keep the oldest
// value (which shows with 0 and -0) and a NaN counts only as a window's first value.
#include <algorithm>
#include <utility>

template <typename T, bool kHigh>
struct ExtremeRule {
  static bool Better(T a, T b) { return kHigh ? a > b : a < b; }
  // The rule for two values, the older one first.
  static T Combine(T older, T newer) { return Better(newer, older) ? newer : older; }
};

// The window of bar i runs over bars first .. i while i < first + m, and over the last m bars after.
// For a series without NaN, where Combine() is associative, the window of m bars ending at i is the
// combination of two overlapping spans of L bars (L the largest power of two not above m), and spans
// double in length in a few passes that compile to vector max (min): O(n log m) in place of O(n m).
// v and out hold [first, end); span and spare are work space of as many values; none may overlap.
template <typename T, bool kHigh>
void FixedWindowExtreme(const T* v, int first, int end, int m, T* out, T* span, T* spare) {
  using Rule = ExtremeRule<T, kHigh>;
  if (first >= end) return;
  const int growEnd = std::min(end, first + m);
  T running = v[first];
  for (int i = first; i < growEnd; ++i) out[i] = running = Rule::Combine(running, v[i]);
  if (growEnd == end) return;
  const T* s = v;  // s[i]: the span of `length` bars ending at i, valid from bar first + length - 1
  int length = 1;
  while (2 * length <= m) {
    for (int i = first + 2 * length - 1; i < end; ++i) span[i] = Rule::Combine(s[i - length], s[i]);
    s = span;
    std::swap(span, spare);
    length *= 2;
  }
  for (int i = growEnd; i < end; ++i) out[i] = Rule::Combine(s[i - m + length], s[i]);
}
