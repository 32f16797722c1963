// The two formulas for the points of a placement. They hold no state and read the configuration at every call.
#pragma once

#include "prelude.h"
#include "shared/data/scores.h"

namespace Kestrel {

struct IScoreStrategy {
  // The alternate formula in classic and journey games, the default one elsewhere.
  static const IScoreStrategy& For(GameModes mode);

  virtual ~IScoreStrategy() = default;
  // The streak is the count after this placement, and counts only if it has just grown. A multiplier below 2 is none.
  virtual PointsScoredDto CalculateScore(int tileCountInPlacedShape, int filledLines, int currentStreak,
                                         bool streakIncreased, int x2MultiplierValue, bool isBoardClear) const = 0;
};

// Each line earns 25 and the shape's blocks, and the streak adds 5 a step.
struct DefaultScoreStrategy : IScoreStrategy {
  PointsScoredDto CalculateScore(int tileCountInPlacedShape, int filledLines, int currentStreak, bool streakIncreased,
                                 int x2MultiplierValue, bool isBoardClear) const override;
};

// The lines earn a reward from a table, which the streak multiplies.
struct AlternateScoreStrategy : IScoreStrategy {
  static int GetMultiLineClearReward(int numberOfLinesCleared);

  PointsScoredDto CalculateScore(int tileCountInPlacedShape, int filledLines, int currentStreak, bool streakIncreased,
                                 int x2MultiplierValue, bool isBoardClear) const override;
};

}  // namespace Kestrel
