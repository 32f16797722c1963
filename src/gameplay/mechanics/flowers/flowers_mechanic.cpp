/*
 * Registers flowers as a mechanic: one constant table gives the shared goal code the functions to
 * set, count, save and show flower targets, and gives the classic grid a collector for its cells.
 * The counts live in FlowerState, so this code holds no state of its own. Targets come in through
 * setTargets, progress through the collector or, by variant, through collectTiles, and completion
 * goes out through the AllFlowersCollected event.
 */
#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_codes.h"
#include "gameplay/classic/grid_mechanics.h"
#include "gameplay/core/block_types.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/collectable_targets.h"
#include "gameplay/mechanics/flowers/flowers.h"
#include "gameplay/mechanics/goal_display.h"
#include "shared/data/saved_game.h"

namespace Kestrel {
namespace {

// The first letter picks the layer, 'h' for a vine and 'i' for a flower; the function then turns
// the code into a block value, given that kind's lowest index.
constexpr CellCode kCodes[]{
    {'h', MechanicBlockTypes::Vine,
     [](std::string_view code) { return CellCodes::TwoLetterValue(code, BlockTypes::VineIdxMin); }},
    {'i', MechanicBlockTypes::Flower,
     [](std::string_view code) { return CellCodes::TwoLetterValue(code, BlockTypes::FlowerIdxMin); }}};
// Vines planted by a flower need their layer.
constexpr MechanicBlockTypes kGoalLayers[]{MechanicBlockTypes::Vine, MechanicBlockTypes::Flower};

using Saved =
    SavedGoal<&GamePersistenceDataModel::flowerGoals, &FlowerState::SetGoalProgress, &FlowerState::GetGoalProgress>;

struct FlowerGridMechanic : BaseGridMechanic {
  using BaseGridMechanic::BaseGridMechanic;
  bool Accepts(const Cell& cell) const override {
    // While the apple layer holds a value above 0 the cell is refused. Otherwise the value comes
    // from the flower layer if the grid reports a flower there, else from the vine layer, so a
    // cell with both is judged by its flower.
    return LayerValue(MechanicBlockTypes::Apple, cell) <= 0 &&
           BlockTypes::IsVineOrFlowerCell(
               OwnValue(grid_.HasFlowerOnCell(cell) ? MechanicBlockTypes::Flower : MechanicBlockTypes::Vine, cell));
  }
  void Collect(Cell& cell, int, int amount) override { AddFlowerCollectedCmd::Execute(cell, amount); }
};

}  // namespace

// A const object at namespace scope is private to its source file unless it is declared extern, so
// the keyword is needed here and on the definition below.
extern const MechanicViews FlowersViews;

extern const Mechanic FlowersMechanic{
    .layer = MechanicBlockTypes::Flower,
    .cellCodes = kCodes,
    .goalLayers = kGoalLayers,
    .goal = JourneyGoalType::Flowers,
    .goalKey = "flower",
    .reset = &FlowerState::ResetValues,
    .restore = Saved::Restore,
    .save = Saved::Save,
    .setTargets =
        [](const std::optional<LevelGoalList>& goals) {
          // The id is put in lower case before the lookup, so two spellings that differ only in
          // case find the same flower.
          FlowerState::SetMultiFlowerTargets(TargetsOfGoals<FlowerTargetRTO>(goals, true, [](const auto& goal) {
            return TargetOfGoal(FlowerDataService::GetDataModelFromId(ToLower(goal.targetType)),
                                &FlowerTargetRTO::flower, goal,
                                "[JQ][HandleMultiGoalsAfterLevelSetFlowers] cant find Flower SO with guid: ");
          }));
        },
    .allCollected = []() -> Event<>& { return FlowerEvents::Get().AllFlowersCollected; },
    .savedGameWatch = "[FlowerStateOnAllFlowersCollected]",
    .goalCompleted = &FlowerState::DidCompleteGoal,
    .addProgress = [](GoalProgress& progress) { AddEachTarget(progress, FlowerState::GoalTargets()); },
    .report = {.levelType = "flower",
               .target = "flower_target",
               .collected = "flower_collected",
               .amounts = [] { return SumOfTargets(FlowerState::GoalTargets()); }},
    .views = &FlowersViews,
    .goalIcon = CatalogueIcon<FlowerDataService>,
    .goalContainer = &LevelGoalBaseCtrl::targetFlowersContainer,
    .goalShown = &LevelGoalBaseCtrl::onHandleFlowersGoal,
    .collector = MakeCollector<FlowerGridMechanic>,
    .addTileGoals =
        [](std::vector<TileGoal>& goals) {
          AddTileGoalsOf(FlowerState::GoalTargets(), &FlowerTargetRTO::flower, goals);
        },
    .collectTiles = [](int variant, int amount) { FlowerState::SetFlowerCollected(variant, amount); },
};

}  // namespace Kestrel
