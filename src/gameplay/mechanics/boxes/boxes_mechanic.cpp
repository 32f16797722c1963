/*
 * Registers boxes with the game through one Mechanic record: how a level's code becomes a box
 * value, what a hit does to the box layer, and how the goal is saved, restored, measured and
 * reported. The record holds no progress of its own; its callbacks read and change
 * BoxMechanicState. Classic clears reach that state through BoxGridMechanic, layered ones through
 * collectTiles.
 */
#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_codes.h"
#include "gameplay/classic/grid_mechanics.h"
#include "gameplay/core/block_types.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/mechanics/boxes/boxes.h"
#include "gameplay/mechanics/goal_display.h"
#include "shared/data/saved_game.h"

namespace Kestrel {
namespace {

// The number of hits follows the two letters.
int ValueOf(std::string_view code) {
  using namespace BlockTypes;
  if (code.size() < 2) return CellCodes::LogBadLength("[HandleBoxBlocksValue] ->", code);
  // Worked out in 64 bits so that a huge number in the code cannot overflow before the clamp. A
  // missing or negative number counts as 0; 2 gives 2000, and 7 gives 7000, which is cut to
  // Box3Hp.
  const std::int64_t value = std::int64_t{BoxIdxMin} * std::max(CellCodes::NumberOf(code).value_or(0), 0);
  if (value <= Box3Hp) return value;
  Log::Error("{0}[HandleBoxBlocksValue] -> boxValue: {1} is greater than boxMax: {2}, clamping to {2}",
             CellCodes::kLogTag, value, Box3Hp);
  return Box3Hp;
}

constexpr CellCode kCodes[]{{'g', MechanicBlockTypes::Box, ValueOf}};
constexpr MechanicBlockTypes kGoalLayers[]{MechanicBlockTypes::Box};

struct BoxGridMechanic : BaseGridMechanic {
  using BaseGridMechanic::BaseGridMechanic;
  bool Accepts(const Cell& cell) const override { return BlockTypes::IsBoxCell(cell.Value); }
  // The amount may exceed the layers left; the command caps it.
  void Collect(Cell& cell, int index, int amount) override { AddBoxCollectedCmd::Execute(cell, index, amount); }
};

}  // namespace

// A level of one box goal is not told by its record: its goal is watched only from a list of goals.
// Each hit takes a layer of the box; its last, over a block, shields the cell.
constexpr LayerInPlay kInPlay[]{
    {.layer = MechanicBlockTypes::Box, .followed = true, .holdsFaller = true, .hit = [](int& boxes, bool wasFilled) {
       // Decided before the value changes. 3000 becomes 2000 and the cell stays. 1000 becomes 0:
       // over a block the cell stays and is shielded, over an empty cell it does neither.
       const bool last = boxes < 2000;
       boxes = last ? 0 : boxes - 1000;
       return CellHit{.stays = !last || wasFilled, .shields = last && wasFilled};
     }}};

// Defined in box_looks.cpp; the record below takes its address.
extern const MechanicViews BoxesViews;

extern const Mechanic BoxesMechanic{
    .layer = MechanicBlockTypes::Box,
    .cellCodes = kCodes,
    .goalLayers = kGoalLayers,
    .goal = JourneyGoalType::Boxes,
    .goalKey = "box",
    .reset = &BoxMechanicState::ResetValues,
    .restore = SavedGoal<&GamePersistenceDataModel::boxGoal, &BoxMechanicState::SetGoalProgress>::Restore,
    .save =
        [](GamePersistenceDataModel& record) {
          // Written only when the list of goals has a box goal. On the way back, SetGoalProgress
          // ignores a null record.
          if (GetLevelGoalsBoxTargetCountQry::Execute() >= 0)
            record.boxGoal = BoxMechanicGoalStateDto{BoxMechanicState::Get().CollectedCount};
        },
    .allCollected = []() -> Event<>& { return BoxMechanicEvents::Get().AllBoxesCollected; },
    .savedGameWatch = "[BoxMechanicStateOnAllBoxesCollected]",
    .goalCompleted = [] { return BoxMechanicState::Get().goalCompleted; },
    .collectedFor = [](std::string_view) { return BoxMechanicState::Get().CollectedCount; },
    .addProgress =
        [](GoalProgress& progress) {
          // With the target -1 nothing is added, so boxes don't weigh on the progress of a level
          // without a box goal.
          if (BoxMechanicState::GetTargetBoxCount() >= 0)
            AddFraction(progress, BoxMechanicState::GetCompletionPercentage());
        },
    .report = {.levelType = "box",
               .target = "box_target",
               .collected = "box_collected",
               .amounts =
                   [] {
                     return std::pair(BoxMechanicState::GetTargetBoxCount(), BoxMechanicState::Get().CollectedCount);
                   }},
    .views = &BoxesViews,
    .goalContainer = &LevelGoalBaseCtrl::targetBoxesContainer,
    .goalShown = &LevelGoalBaseCtrl::onHandleBoxesGoal,
    .addReading = [](GoalReadings& readings) { readings.boxes = BoxMechanicState::Get().CollectedCount; },
    .collector = MakeCollector<BoxGridMechanic>,
    .coversPlainBlock = true,
    .inPlay = kInPlay,
    .addTileGoals =
        [](std::vector<TileGoal>& goals) {
          // The count comes first, then the target, which is -1 in a level without a box goal.
          goals.push_back({BoxMechanicState::Get().CollectedCount, BoxMechanicState::GetTargetBoxCount(), 0});
        },
    .collectTiles = [](int, int amount) { BoxMechanicState::SetBoxCollected(amount); },
};

}  // namespace Kestrel
