// Boxes. A box lies on a cell with one to three layers, as thousands on the value of what lies beneath, in the box
// layer or, on a board without one, in the base value. Each cleared line through it knocks off layers, each layer
// counts towards the level's one box goal, and the block beneath stays once the last breaks. A level without a box
// goal has the target -1: a count there drops to -1 and completes it.
#pragma once

#include "prelude.h"
#include "shared/data/board.h"

namespace Kestrel {

struct BoxMechanicGoalStateDto;

struct GetBoxesLeftOnCellQry {
  static constexpr int Execute(int value) { return value / 1000; }
};

struct BoxMechanicEvents : StaticState<BoxMechanicEvents> {
  // For each layer counted on a cleared cell of the classic board, with the cell's place among this move's boxes.
  Event<const Cell&, int> BoxCollected;
  Event<> AllBoxesCollected;               // Once a game.
  Event<Vec2, int> TriggerBoxBreakEffect;  // Where, and the layers left, for the layered engine's boxes.
  Event<> RefreshBoxGoalHud;
};

class BoxMechanicState : public StaticState<BoxMechanicState> {
 public:
  // The level's enabled "box" goal, else its single box goal, else -1; kept once found.
  static int GetTargetBoxCount();
  static bool AreAllBoxesCollected() { return Get().CollectedCount >= GetTargetBoxCount(); }
  static bool AreAllBoxesCollectedUnlessGoalIsMinus1();

  // The classic engine's count of one layer, which marks the cell as collected.
  static void SetBoxCollected(Cell& cell, int index);
  // The layered engine's count, in a level with a box goal.
  static void SetBoxCollected(int amount);
  static bool DidTriggerCompleted() { return Get().goalCompleted; }
  // -1 for a target of 0.
  static float GetCompletionPercentage();

  // A stored count is kept within 0..target.
  static void SetGoalProgress(const BoxMechanicGoalStateDto* saved);
  static void ResetValues();

  int CollectedCount = 0;
  bool goalCompleted = false;

 private:
  static void CheckIfAllBoxesCollected();

  int cachedBoxCount_ = -1;
};

struct AddBoxCollectedCmd {
  // A layer for each of `amount`, but no more than the box has.
  static void Execute(Cell& cell, int index, int amount);
};

// Whether boxes of a new bank go on its apples: the setting, off without one.
struct MustSpawnBoxesOnApplesInBankQry {
  static bool Execute();
};

// How many boxes a new bank carries, read at the board's share of the most boxes there may be; -1 for none.
struct GetBoxSpawnCountFromProbabilitiesQry {
  static int Execute(int boxesOnBoard, Random& random = Random::Shared());
};

// How many of them go on gems (or apples): entry i of the list is the chance of exactly i + 1, the rest of none.
struct GetBoxOnGemsSpawnCountFromProbabilitiesQry {
  static int Execute(Random& random = Random::Shared());
};
struct GetBoxOnApplesSpawnCountFromProbabilitiesQry {
  static int Execute(Random& random = Random::Shared());
};

// The layers of one new box, as thousands: 1000, 2000 or 3000.
struct GetBoxTypeFromProbabilitiesQry {
  static int Execute(Random& random = Random::Shared());
};

}  // namespace Kestrel
