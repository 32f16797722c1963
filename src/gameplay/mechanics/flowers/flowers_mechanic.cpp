#include "gameplay/classic/block_types.h"
#include "gameplay/classic/grid_codes.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/collectable_targets.h"
#include "gameplay/mechanics/flowers/flowers.h"
#include "gameplay/mechanics/mechanic.h"
#include "shared/data/saved_game.h"

namespace Kestrel {
namespace {

constexpr CellCode kCodes[]{
    {'h', MechanicBlockTypes::Vine,
     [](std::string_view code) { return CellCodes::TwoLetterValue(code, BlockTypes::VineIdxMin); }},
    {'i', MechanicBlockTypes::Flower,
     [](std::string_view code) { return CellCodes::TwoLetterValue(code, BlockTypes::FlowerIdxMin); }}};
// Vines planted by a flower need their layer.
constexpr MechanicBlockTypes kGoalLayers[]{MechanicBlockTypes::Vine, MechanicBlockTypes::Flower};

}  // namespace

extern const MechanicViews FlowersViews;

extern const Mechanic FlowersMechanic{
    .layer = MechanicBlockTypes::Flower,
    .cellCodes = kCodes,
    .goalLayers = kGoalLayers,
    .goal = JourneyGoalType::Flowers,
    .goalKey = "flower",
    .reset = &FlowerState::ResetValues,
    .restore = [](const GamePersistenceDataModel& saved) { FlowerState::SetGoalProgress(saved.flowerGoals); },
    .save = [](GamePersistenceDataModel& record) { record.flowerGoals = FlowerState::GetGoalProgress(); },
    .setTargets =
        [](const std::optional<LevelGoalList>& goals) {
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
};

}  // namespace Kestrel
