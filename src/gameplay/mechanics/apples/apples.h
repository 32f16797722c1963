// Apples. An apple's value, 220 to 224, is that of its kind; a cell holds it in the base grid and in the apple layer,
// where a box over it adds its thousands, so every reader takes the value modulo 1000. Line clears leave apples where
// they are; they fall when the cells beneath them empty, and count for the level's apple goal when they reach the
// bottom row.
#pragma once

#include "prelude.h"
#include "shared/data/board.h"
#include "shared/data/goals.h"
#include "shared/data/saved_game.h"

namespace Kestrel {

class GridTileUiCtrl;
struct JourneyAppleSpawningDataModel;

using AppleTargets = std::vector<std::shared_ptr<AppleTargetRTO>>;

namespace AppleConstants {
// A cell that holds any of these stops a falling apple.
inline constexpr std::array AppleBlockingMechanics{MechanicBlockTypes::Normal,  MechanicBlockTypes::Gem,
                                                   MechanicBlockTypes::Balloon, MechanicBlockTypes::Firework,
                                                   MechanicBlockTypes::Apple,   MechanicBlockTypes::AppleCrate};
}  // namespace AppleConstants

struct AppleEvents : StaticState<AppleEvents> {
  Event<> AppleHitStop;                     // A line cleared while apples were falling.
  Event<bool> ApplesAreUpdatingGridValues;  // Apples began, or stopped, falling.
  // An apple left the board at the bottom; the target is null for a kind that no goal asks for.
  Event<const std::shared_ptr<AppleTargetRTO>&, const Cell&> AppleCollected;
  Event<> AllApplesCollected;   // Once a game.
  Event<> TryUpdateApples;      // The board changed without a line clear: apples may fall.
  Event<> TryCleanUpAppleGrid;  // After each of the board's repeated evaluations.
};

// The level's apple targets, one slot a goal (empty where the kind is unknown). Counts stay within 0..the target.
class AppleState : public StaticState<AppleState> {
 public:
  static const AppleTargets& GoalTargets() { return Get().goalTargets_; }
  static std::shared_ptr<JourneyAppleSpawningDataModel> AppleSpawningConfig();
  static int TotalApplesRequired();
  static int TotalApplesCollected();
  static bool AreAllApplesCollected() { return TotalApplesCollected() >= TotalApplesRequired(); }
  static bool DidTriggerCompleted() { return Get().didTriggerCompleted_; }

  static void SetMultiTargets(AppleTargets targets);
  // One apple of that value.
  static void SetCollected(int cellValue);
  // As the layered engine reports a collection.
  static void SetCollected(int variant, int amount);
  // The targets stay.
  static void ResetValues();
  static void ResetCollected();
  // Null without targets.
  static std::optional<AppleGoalsStateDTO> GetGoalProgress();
  static void SetGoalProgress(const std::optional<AppleGoalsStateDTO>& saved);

  // The apples now flying to the goal display; the win waits for them.
  int ApplesToCollect = 0;

 private:
  static void CheckCompleted();

  AppleTargets goalTargets_;
  bool didTriggerCompleted_ = false;
};

// The first target whose apple has that value; null for none, as for a value with a box part.
struct GetAppleTargetFromCellValueQry {
  static std::shared_ptr<AppleTargetRTO> Execute(int cellValue);
  static std::shared_ptr<AppleTargetRTO> Execute(int variant, const AppleTargets& targets);
};
using GetAppleCrateTypeFromCellValueQry = GetAppleTargetFromCellValueQry;

// Ignoring case.
struct GetAppleTargetFromIdQry {
  static std::shared_ptr<AppleTargetRTO> Execute(std::string_view guid);
};

// The raw value of the classic board's apple layer, box part included; 0 without it.

// Asks the engine in play.
struct GetNumApplesOnGridQry {
  static int Execute();
};
// Cells of the classic board's apple layer with exactly the kind's value.

}  // namespace Kestrel
