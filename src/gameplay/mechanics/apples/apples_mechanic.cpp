#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/collectable_targets.h"
#include "gameplay/mechanics/mechanic.h"
#include "shared/data/saved_game.h"

namespace Kestrel {
namespace {

std::shared_ptr<AppleTargetRTO> TargetOf(const JourneyGoalTargetDataModel& goal) {
  const auto apple = AppleDataService::GetDataModelFromId(ToLower(goal.targetType));
  if (!apple)
    ZentrioLogger::LogError("[JQ][HandleMultiGoalsAfterLevelSetApples] cant find Apple SO with guid: " +
                            goal.targetType);
  return apple ? std::make_shared<AppleTargetRTO>(goal.targetValue, apple) : nullptr;
}

}  // namespace

extern const Mechanic ApplesMechanic{
    .layer = MechanicBlockTypes::Apple,
    .goal = JourneyGoalType::Apple,
    .goalKey = "apple",
    .reset = &AppleState::ResetValues,
    .restore = [](const GamePersistenceDataModel& saved) { AppleState::SetGoalProgress(saved.appleGoals); },
    .save = [](GamePersistenceDataModel& record) { record.appleGoals = AppleState::GetGoalProgress(); },
    .setTargets =
        [](const std::optional<LevelGoalList>& goals) {
          AppleState::SetMultiTargets(TargetsOfGoals<AppleTargetRTO>(goals, true, TargetOf));
        },
    .allCollected = []() -> Event<>& { return AppleEvents::Get().AllApplesCollected; },
    .goalCompleted = &AppleState::DidTriggerCompleted,
    .addProgress = [](GoalProgress& progress) { AddEachTarget(progress, AppleState::GoalTargets()); },
    .report = {.levelType = "apple",
               .target = "apple_target",
               .collected = "apple_collected",
               .amounts =
                   [] {
                     std::pair<int, int> sum;
                     for (const auto& target : AppleState::GoalTargets())
                       if (target) sum = {sum.first + target->count, sum.second + target->AmountCollected()};
                     return sum;
                   }},
};

}  // namespace Kestrel
