// What the benchmarks measure, and what they report beside the mean.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace Kestrel {

inline double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double MillisecondsOf(const auto& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return MillisecondsSince(start);
}

// Adds the milliseconds that `work` takes to `times`, and returns them.
double TimeInto(std::vector<double>& times, const auto& work) { return times.emplace_back(MillisecondsOf(work)); }

// The value below which that share of the values lies: 0.5 for the median, 1 for the largest.
template <class T>
double Percentile(std::vector<T> values, double share) {
  std::ranges::sort(values);
  return values.at(static_cast<std::size_t>(share * (values.size() - 1)));
}

}  // namespace Kestrel
