#include "gameplay/mechanics/balloons/balloons.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/mechanic.h"
#include "shared/data/saved_game.h"

namespace Kestrel {
namespace {

std::shared_ptr<BalloonTargetDataModel> TargetOf(const JourneyGoalTargetDataModel& goal) {
  const std::string type = ToLower(goal.targetType);
  const auto balloon = NamesGuid(type) ? BalloonDataService::GetDataModelFromId(type)
                                       : BalloonDataService::GetDataModelFromSpriteName(type);
  return TargetOfGoal(balloon, &BalloonTargetDataModel::balloon, goal,
                      "[JQ][HandleMultiGoalsAfterLevelSetBalloons] cant find Balloon SO with spriteName: ");
}

}  // namespace

extern const Mechanic BalloonsMechanic{
    .layer = MechanicBlockTypes::Balloon,
    .goal = JourneyGoalType::Balloons,
    .goalKey = "balloon",
    .reset = &BalloonState::ResetValues,
    .restore =
        [](const GamePersistenceDataModel& saved) {
          BalloonState::SetGoalProgress(saved.balloonGoals ? &*saved.balloonGoals : nullptr);
        },
    .save = [](GamePersistenceDataModel& record) { record.balloonGoals = BalloonState::GetGoalProgress(); },
    .setTargets =
        [](const std::optional<LevelGoalList>& goals) {
          BalloonState::SetMultiBalloonTargetDataModels(TargetsOfGoals<BalloonTargetDataModel>(goals, true, TargetOf));
        },
    .allCollected = []() -> Event<>& { return BalloonEvents::Get().AllBalloonsCollected; },
    .savedGameWatch = "[BalloonStateOnAllBalloonsCollected]",
    .goalCompleted = [] { return BalloonState::Get().goalCompleted; },
    .collectedFor =
        [](std::string_view type) {
          const auto target = GetBalloonTargetDataFromIdQry::Execute(type);
          return target ? target->CollectedCount : 0;
        },
    .addProgress = [](GoalProgress& progress) { AddEachTarget(progress, BalloonState::GetBalloonTargets()); },
    .isLevelGoal =
        [](const LevelGoalDataModel& goal) { return dynamic_cast<const LevelBalloonGoalDataModel*>(&goal) != nullptr; },
    .report = {.levelType = "balloons",
               .target = "balloons_target",
               .collected = "balloons_collected",
               .amounts = [] { return SumOfTargets(BalloonState::GetBalloonTargets()); }},
};

}  // namespace Kestrel
