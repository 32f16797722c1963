// A board mechanic, described once. Each mechanic's folder defines its `Mechanic`, and
// gameplay/mechanics/mechanic_table.cpp lists them; code that treats every mechanic alike (the reset after a game, the
// saved game, the goals, analytics) walks the table rather than naming them. A part that a mechanic lacks is null.
#pragma once

#include "prelude.h"
#include "shared/data/enums.h"
#include "shared/data/goals.h"

namespace Kestrel {

struct GamePersistenceDataModel;
struct MechanicViews;
class LevelGoalBaseCtrl;
class BaseGridMechanic;
class GridCtrl;

using LevelGoalList = std::vector<JourneyGoalTargetDataModel>;

// What a level's base grid holds under a cell of a mechanic's layer.
enum class CellBase {
  Empty,
  Value,    // The layer's own value.
  Special,  // SpecialIdx, the cell that the mechanic stands on.
};

// What the game-end report says of a mechanic: its level type and the keys of its target and collected counts.
struct MechanicReport {
  std::string_view levelType, target, collected;
  std::pair<int, int> (*amounts)() = nullptr;  // Target and collected.
  bool asText = true;
  bool byLayer = false;  // Reported when the board holds its layer, rather than for a goal of its kind.
  // Where set, a level of this one goal reports each target by itself instead of the sums; also at the start.
  void (*eachTarget)(JsonObject& payload, bool withCollected, std::string_view context) = nullptr;
};

// How a level's grid writes a cell of one layer: codes that begin with its letter, read to the cell's value.
struct CellCode {
  char letter;
  MechanicBlockTypes layer;
  int (*value)(std::string_view code);  // Given a lower-case code of two letters or more.
};

// What a cleared line does to a cell of a layer: whether the cell stays, whether its block stays with it, and whether
// it shields the cell from the layers that come after it.
struct CellHit {
  bool stays = false, keepsBlock = false, shields = false;
};

// What the search for a shape's placement knows of one layer. It reads these once, into its own lists of layers.
struct LayerInPlay {
  MechanicBlockTypes layer;
  bool followed = false;     // A board that holds it is searched with its layers.
  bool closed = false;       // A shape cannot be dropped on its cells.
  bool fillsLines = false;   // Its cells count toward a full line though they hold no block.
  bool hidesLines = false;   // Its cells keep a line from counting as full when a shape lands.
  bool falls = false;        // Its cells fall down the board.
  bool holdsFaller = false;  // What falls stays on its cells.
  bool stopsFall = false;    // What falls lands on it.
  // A cleared line's hit on one of its cells, which holds `value`; null where the hit passes it by.
  CellHit (*hit)(int& value, bool wasFilled) = nullptr;
};

// A target of a goal as the layered engine counts it: by the variant of the tiles that count for it.
struct TileGoal {
  int current = 0, target = 0, variant = 0;
};

// Each target of a collectable goal, by the image of its asset (`asset` names the member that holds it).
void AddTileGoalsOf(const auto& targets, auto asset, std::vector<TileGoal>& goals) {
  for (const auto& target : targets)
    if (target && (*target).*asset)
      goals.push_back({target->CollectedCount, target->targetCount, ((*target).*asset)->imageLutIdx});
}

struct Mechanic {
  MechanicBlockTypes layer;
  std::span<const CellCode> cellCodes;
  // The layers that a level with a goal of its kind has even where its grid holds none of it.
  std::span<const MechanicBlockTypes> goalLayers;
  JourneyGoalType goal;
  std::string_view goalKey;  // The first word of its goals' type texts, in lower case; empty where no goal counts it.

  void (*reset)();  // Back to what a fresh game starts from.
  void (*restore)(const GamePersistenceDataModel& saved);
  void (*save)(GamePersistenceDataModel& record);

  // The level's enabled goals of its kind, or none for a level without a list of goals.
  void (*setTargets)(const std::optional<LevelGoalList>& goals) = nullptr;
  Event<>& (*allCollected)() = nullptr;  // Raised once a game, when its goal is met.
  // The log line of a journey game's saved game when that event ends the level; empty where the save does not watch it.
  std::string_view savedGameWatch;
  bool (*goalCompleted)() = nullptr;
  int (*collectedFor)(std::string_view targetType) = nullptr;  // What the goal of that type has counted.
  void (*addProgress)(GoalProgress& progress) = nullptr;       // The fraction reached of each of its targets.
  // How many of its pieces are still flying to their goal, which a won level waits for before it moves on.
  int (*inFlight)() = nullptr;

  MechanicReport report;

  // Views and cues: what it looks and sounds like (gameplay/mechanics/mechanic_views.h).
  const MechanicViews* views = nullptr;
  // The rules that the board and the goals ask of each mechanic.
  CellBase base = CellBase::Empty;
  Sprite (*goalIcon)(std::string_view goalType) = nullptr;  // The catalogue's picture for one of its goal texts.
  // Its container on the goal panel that a level starts with, and the event raised when it is shown; null for none.
  Handle<Node> LevelGoalBaseCtrl::* goalContainer = nullptr;
  Event<> LevelGoalBaseCtrl::* goalShown = nullptr;
  void (*addReading)(GoalReadings& readings) = nullptr;  // What a level's one goal of its kind reads of the game.
  // What collects its cells when their lines clear.
  std::unique_ptr<BaseGridMechanic> (*collector)(const GridCtrl& grid) = nullptr;
  bool coversPlainBlock = false;        // A plain block under its layer is not counted as one.
  std::span<const LayerInPlay> inPlay;  // Its layers in the search for a shape's placement.
  // Whether the bank may still deal a colour (a block value); null where it has no say.
  bool (*dealsColour)(int colour) = nullptr;
  // After each of the board's repeated evaluations, once its lines are cleared and before the next look for full ones.
  void (*afterBoardEvaluation)() = nullptr;

  // The layered engine's view of its goal: each target, with the tile variant that counts for it, and tiles of a
  // variant collected.
  void (*addTileGoals)(std::vector<TileGoal>& goals) = nullptr;
  void (*collectTiles)(int variant, int amount) = nullptr;
};

using MechanicList = std::span<const Mechanic* const>;

// Every mechanic once, in the order in which their states are reset, restored, saved and given their targets.
MechanicList AllMechanics();
// In the order in which their goals' fractions are added up: a float sum depends on it.
MechanicList MechanicsInProgressOrder();
// In the order in which their collectors hear of a cleared line.
MechanicList MechanicsInCollectOrder();
// In the order in which their layers take a cleared line's hit on a cell.
MechanicList MechanicsInHitOrder();
// Null for a kind of goal that no mechanic counts (the score's).
const Mechanic* MechanicOfGoal(JourneyGoalType goal);
// The mechanic whose goal key begins the lower-case type text; null for none.
const Mechanic* MechanicOfGoalText(std::string_view lower);

// A mechanic's goal in the saved game, kept in `field`: `set` restores it from the record (or from a pointer to it,
// null for none), `get` gives what is saved.
template <auto field, auto set, auto get = nullptr>
struct SavedGoal {
  static void Restore(const GamePersistenceDataModel& saved) {
    const auto& goal = saved.*field;
    if constexpr (std::is_invocable_v<decltype(set), decltype(goal)>)
      set(goal);
    else
      set(goal ? &*goal : nullptr);
  }
  static void Save(GamePersistenceDataModel& record) { record.*field = get(); }
};

// The targets' counts added up, {wanted, collected}, over the slots that are filled.
std::pair<int, int> SumOfTargets(const auto& targets) {
  std::pair<int, int> sum;
  for (const auto& target : targets)
    if (target) sum = {sum.first + target->targetCount, sum.second + target->CollectedCount};
  return sum;
}

// A fraction reached, to the level's average.
inline void AddFraction(GoalProgress& progress, float fraction) {
  progress.Accum += fraction;
  ++progress.Count;
}

// The fraction reached of each target, over the slots that are filled.
void AddEachTarget(GoalProgress& progress, const auto& targets) {
  for (const auto& target : targets)
    if (target) AddFraction(progress, target->GetPercentageCompleted());
}

}  // namespace Kestrel
