// For benchmarks of rules alone, without a scene: an app on a fresh data directory, and a rule timed on each of a list
// of inputs in turn, reported by its median and its 99.9th percentile as well as its mean.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "bench/statistics.h"
#include "engine/io/data_directory.h"
#include "engine/scene/app.h"
#include "tests/support/temp_folder.h"

namespace Kestrel {

struct BareApp {
  BareApp() { DataDirectory::Open(temp.path); }

  Testing::TempFolder temp;
  App app;
};

template <class Item>
void TimeEach(benchmark::State& state, const std::vector<Item>& items, const std::function<void(const Item&)>& run) {
  std::vector<double> microseconds;
  for (auto _ : state) {
    const Item& item = items[microseconds.size() % items.size()];
    const auto start = std::chrono::steady_clock::now();
    run(item);
    microseconds.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["median_us"] = Percentile(microseconds, 0.5);
  state.counters["p99.9_us"] = Percentile(microseconds, 0.999);
}

}  // namespace Kestrel
