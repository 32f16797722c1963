// The picture puzzles draw from a stream of their own, so that chests and pieces leave the games' shapes as they were.
// The stream is seeded, on first use, from a copy of the shared source: one seed still repeats the whole run, and the
// shared source itself is not drawn from.
#pragma once

#include "prelude.h"

namespace Kestrel {

class PuzzleRandom : public StaticState<PuzzleRandom> {
 public:
  static Random& Stream() { return Get().stream_; }

 private:
  static constexpr std::uint64_t kOwnSequence = 0x9E3779B97F4A7C15;
  Random stream_{Random(Random::Shared()).NextBits() ^ kOwnSequence};
};

}  // namespace Kestrel
