// A level's goals as the layered board sees them. It keeps no copy: every answer reads the mechanics' goal progress
// (through the mechanic table) and the level's score goal at the moment of the call. Collections go back to the
// mechanics, which clamp them and raise their own completion events, once the move that made them has settled; until
// then the answers count them too. So a goal that a move meets, which may end the game, finds every tile of that move
// collected and counted, the league's blocks among them, as on the classic board.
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
  // Held until `ReportCollections`.
  void IncrementGoalState(JourneyGoalType goalType, TileVariant variant, int value) const;
  // Hands the collections held to the mechanics, in the order they were made.
  void ReportCollections() const;

 private:
  struct Collection {
    JourneyGoalType goalType;
    TileVariant variant;
    int value;
  };
  int Held(JourneyGoalType goalType, TileVariant variant) const;

  const GameState& state_;
  mutable std::deque<Collection> held_;  // The mechanics' progress to be, not this object's state.
};

}  // namespace Kestrel::Layered
