/*
 * Describes the butterflies to the game's general mechanic code, as one constant whose entries are
 * mostly thin adapters to ButterflyState. Goals become targets through TargetOf, and saving,
 * progress and reports all read that same state. Collecting arrives by two ways: the classic board
 * through ButterflyGridMechanic, which knows the cell, and the layered one through collectTiles,
 * which knows only kind and amount.
 */
#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_codes.h"
#include "gameplay/classic/grid_mechanics.h"
#include "gameplay/core/block_types.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/mechanics/butterflies/butterflies.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/goal_display.h"
#include "shared/data/saved_game.h"

namespace Kestrel {
namespace {

constexpr CellCode kCodes[]{{'f', MechanicBlockTypes::Butterfly, [](std::string_view code) {
                               return CellCodes::TwoLetterValue(code, BlockTypes::ButterflyIdxMin, 10);
                             }}};
constexpr MechanicBlockTypes kGoalLayers[]{MechanicBlockTypes::Butterfly};

// Every goal keeps its slot, with or without its butterfly.
std::shared_ptr<ButterflyTargetDataModel> TargetOf(const JourneyGoalTargetDataModel& goal) {
  auto target = std::make_shared<ButterflyTargetDataModel>();
  target->targetCount = goal.targetValue;
  // The goal's id is lowercased for the lookup. A null result stays in the target, so code that
  // walks the targets has to test the butterfly before using it.
  target->butterfly = ButterflyDataService::GetDataModelFromId(ToLower(goal.targetType));
  return target;
}

using Saved = SavedGoal<&GamePersistenceDataModel::butterflyGoals, &ButterflyState::SetGoalProgress,
                        &ButterflyState::GetGoalProgress>;

struct ButterflyGridMechanic : BaseGridMechanic {
  using BaseGridMechanic::BaseGridMechanic;
  bool Accepts(const Cell& cell) const override {
    return BlockTypes::IsButterflyCell(OwnValue(MechanicBlockTypes::Butterfly, cell));
  }
  void Collect(Cell& cell, int index, int amount) override {
    // The flag stays false while a box or a flower is on the cell, but the butterfly is counted
    // either way. It is set before the command, whose event passes this same cell to its
    // listeners.
    cell.hasBeenCollected = !grid_.HasBoxOnCell(cell) && !grid_.HasFlowerOnCell(cell);
    AddButterflyCollectedCmd::Execute(cell, index, amount);
  }
};

}  // namespace

extern const MechanicViews ButterfliesViews;

// A const at namespace scope is private to its source file unless declared extern, so the keyword
// is what lets other files link to it.
extern const Mechanic ButterfliesMechanic{
    .layer = MechanicBlockTypes::Butterfly,
    .cellCodes = kCodes,
    .goalLayers = kGoalLayers,
    .goal = JourneyGoalType::Butterflies,
    .goalKey = "butterfly",
    .reset = &ButterflyState::ResetValues,
    .restore = Saved::Restore,
    .save = Saved::Save,
    .setTargets =
        [](const std::optional<LevelGoalList>& goals) {
          // A non-empty list is checked at once, so AllButterfliesCollected may be raised within
          // this call.
          ButterflyState::SetMultiGoalTarget(TargetsOfGoals<ButterflyTargetDataModel>(goals, true, TargetOf));
        },
    .allCollected = []() -> Event<>& { return ButterflyEvents::Get().AllButterfliesCollected; },
    .savedGameWatch = "[ButterflyStateOnAllButterfliesCollected]",
    .goalCompleted = [] { return ButterflyState::Get().goalCompleted; },
    .collectedFor =
        [](std::string_view type) {
          // A type without a current target counts as 0, the same as one of which nothing has been
          // collected.
          const auto target = GetButterflyTargetDataFromIdQry::Execute(type);
          return target ? target->CollectedCount : 0;
        },
    .addProgress = [](GoalProgress& progress) { AddEachTarget(progress, ButterflyState::GetButterflyTargets()); },
    .report = {.levelType = "butterflies",
               .target = "butterfly_target",
               .collected = "butterfly_collected",
               .amounts = [] { return SumOfTargets(ButterflyState::GetButterflyTargets()); }},
    .views = &ButterfliesViews,
    .goalIcon = CatalogueIcon<ButterflyDataService>,
    .goalContainer = &LevelGoalBaseCtrl::targetButterfliesContainer,
    .goalShown = &LevelGoalBaseCtrl::onHandleButterfliesGoal,
    .collector = MakeCollector<ButterflyGridMechanic>,
    .addTileGoals =
        [](std::vector<TileGoal>& goals) {
          // The member pointer tells the shared helper where a target of this type keeps its
          // butterfly.
          AddTileGoalsOf(ButterflyState::GetButterflyTargets(), &ButterflyTargetDataModel::butterfly, goals);
        },
    .collectTiles = [](int variant, int amount) { ButterflyState::SetButterflyCollected(variant, amount); },
};

}  // namespace Kestrel
