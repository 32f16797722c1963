// Random numbers. Everything unpredictable comes from Random::Shared(), or from a stream seeded by it, so one seed
// repeats a whole run. A Random is a small value: a copy continues the same sequence on its own.
#pragma once

#include "engine/core/math.h"

namespace Engine {

class Random {
 public:
  // A stream of its own, seeded from the shared source.
  Random() : Random(Shared().NextBits()) {}
  explicit Random(std::uint64_t seed) : state_(seed) {}

  // The app's source. The system seeds it; `Seed` it for a run that repeats.
  static Random& Shared();
  // Seeds the shared source and the identifiers' own.
  static void Seed(std::uint64_t seed);

  std::uint64_t NextBits();
  // The upper end is left out. An empty range gives its lower end, and a reversed one throws std::out_of_range.
  int Next(int min, int max);
  int Next(int max = std::numeric_limits<int>::max()) { return Next(0, max); }
  // From 0 up to, but never, 1.
  double NextDouble();

  // As Next, but a reversed range counts down from `from`.
  int Range(int from, int to) { return from <= to ? Next(from, to) : Next(to, from) + 1; }
  // Float draws include both ends.
  float Range(float from, float to);
  float Value();  // From 0 to 1.
  Vec2 InsideUnitCircle();

  // Throws std::out_of_range when there are no items.
  decltype(auto) Pick(auto& items) {
    if (std::empty(items)) throw std::out_of_range("There is nothing to pick from");
    return *std::next(std::begin(items), Next(std::size(items)));
  }
  // Fisher-Yates, from the back. Seeded callers rely on this order of draws.
  void Shuffle(auto&& items) {
    for (int count = std::size(items); count > 1; --count)
      std::iter_swap(std::begin(items) + Next(count), std::begin(items) + count - 1);
  }

  bool operator==(const Random&) const = default;

 private:
  std::uint64_t state_;
};

// A random (version 4) identifier, from a stream of its own that `Seed` seeds too:
// "3f2504e0-4f89-41d3-9a0c-0305e82c3301".
std::string NewGuid();
// Whether the text has that form, in either case.
bool IsGuid(std::string_view text);
inline constexpr std::string_view kEmptyGuid = "00000000-0000-0000-0000-000000000000";

}  // namespace Engine
