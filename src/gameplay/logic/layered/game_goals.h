// A level's goals as the layered board sees them. It keeps no copy: every answer reads the mechanics' goal progress
// (through the mechanic table) and the level's score goal at the moment of the call, and collections go back to the
// mechanics, which clamp them and raise their own completion events.
#pragma once

#include "gameplay/logic/layered/game_state.h"

namespace Kestrel::Layered {

struct GoalState {
  int Current = 0, Target = 0;
  std::optional<TileVariant> Variant;  // The tiles that count for it; none for the score.

  int GetRemaining() const { return std::max(0, Target - Current); }
  bool operator==(const GoalState&) const = default;
};

class GameGoals {
 public:
  explicit GameGoals(const GameState& state) : state_(state) {}

  // The goals of a kind that are not yet met.
  void GetActiveGoalsOfType(JourneyGoalType goalType, std::vector<GoalState>& output) const;
  std::optional<GoalState> GetGoalState(JourneyGoalType goalType, TileVariant variant) const;
  int GetGoalsLeft(JourneyGoalType goalType, TileVariant variant) const {
    const auto goal = GetGoalState(goalType, variant);
    return goal ? goal->GetRemaining() : 0;
  }
  // (variant, remaining) of each unmet goal of a kind.
  void GetUnachievedGoalsOfTargetType(JourneyGoalType goalType, std::vector<std::pair<TileVariant, int>>& output) const;
  void IncrementGoalState(JourneyGoalType goalType, TileVariant variant, int value) const;

 private:
  const GameState& state_;
};

}  // namespace Kestrel::Layered
