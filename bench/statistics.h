// What the benchmarks measure, and what they report beside the mean.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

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

// The processor time of the calling thread alone.
inline double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The wall-clock times of frames, and beside them the main thread's own processor time in each, which leaves out what
// other threads do: a worker's share of a shared core, a wait for the worker, and drawing in a rasterizer's threads.
struct FrameTimes {
  std::vector<double> wall, own;

  // Times a frame; gives its wall-clock milliseconds.
  double Time(const auto& frame) {
    const double start = ThreadMilliseconds();
    TimeInto(wall, frame);
    own.push_back(ThreadMilliseconds() - start);
    return wall.back();
  }
  // The median and the slowest of the wall-clock times, and the largest own time.
  void Report(benchmark::State& state) const {
    state.counters["median_ms"] = Percentile(wall, 0.5);
    state.counters["max_ms"] = Percentile(wall, 1);
    state.counters["own_max_ms"] = Percentile(own, 1);
  }
};

}  // namespace Kestrel
