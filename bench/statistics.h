// What the benchmarks report beside the mean.
#pragma once

#include <algorithm>
#include <vector>

namespace Kestrel {

// The value below which that share of the values lies: 0.5 for the median, 1 for the largest.
template <class T>
double Percentile(std::vector<T> values, double share) {
  std::ranges::sort(values);
  return values.at(static_cast<std::size_t>(share * (values.size() - 1)));
}

}  // namespace Kestrel
