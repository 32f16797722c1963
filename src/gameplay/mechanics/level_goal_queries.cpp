#include "gameplay/mechanics/level_goal_queries.h"

#include "gameplay/logic/gameplay_compatibility.h"
#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/mechanics/flowers/flowers.h"
#include "gameplay/mechanics/level_goals.h"
#include "gameplay/mechanics/mechanic_states.h"
#include "gameplay/mechanics/mechanics_state.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/session/journey_level.h"

namespace Kestrel {
namespace {

bool IsOfKind(const JourneyGoalTargetDataModel& goal, std::string_view kind) {
  return StartsWithIgnoreCase(goal.targetType, kind);
}

std::optional<LevelGoals> GoalsOfKind(std::string_view kind) {
  auto goals = GetEnabledLevelGoalsQry::Execute();
  if (!goals || goals->empty()) return std::nullopt;
  std::erase_if(*goals, [kind](const auto& goal) { return !IsOfKind(goal, kind); });
  return goals;
}

std::optional<JourneyGoalTargetDataModel> FirstGoal(auto matches) {
  const auto goals = GetEnabledLevelGoalsQry::Execute();
  if (!goals) return std::nullopt;
  const auto found = std::ranges::find_if(*goals, matches);
  return found == goals->end() ? std::nullopt : std::optional(*found);
}

int TargetOf(const std::optional<JourneyGoalTargetDataModel>& goal) { return goal ? goal->targetValue : -1; }

auto TypeIs(std::string_view type) {
  return [type](const JourneyGoalTargetDataModel& goal) { return goal.targetType == type; };
}
auto TypeIsIgnoringCase(std::string_view type) {
  return [type](const JourneyGoalTargetDataModel& goal) { return EqualsIgnoreCase(goal.targetType, type); };
}

float Fraction(int reached, int target) { return target == 0 ? -1 : static_cast<float>(reached) / target; }

}  // namespace

std::optional<LevelGoals> GetEnabledLevelGoalsQry::Execute() {
  const auto block = JourneyLevel::Get().Goals();
  if (!block || !block->targets) return std::nullopt;
  LevelGoals enabled;
  std::ranges::copy_if(*block->targets, std::back_inserter(enabled), &JourneyGoalTargetDataModel::enabled);
  LevelGoals score, others;
  for (auto& goal : enabled) (IsOfKind(goal, "score") ? score : others).push_back(std::move(goal));
  return score.empty() ? others : score;
}

std::optional<LevelGoals> GetAllGemGoalsQry::Execute() { return GoalsOfKind("gem"); }
std::optional<LevelGoals> GetAllBalloonGoalsQry::Execute() { return GoalsOfKind("balloon"); }
std::optional<LevelGoals> GetAllButterfliesGoalsQry::Execute() { return GoalsOfKind("butterfly"); }
std::optional<LevelGoals> GetAllFlowerGoalsQry::Execute() { return GoalsOfKind("flower"); }
std::optional<LevelGoals> GetAllAppleGoalsQry::Execute() { return GoalsOfKind("apple"); }

std::optional<JourneyGoalTargetDataModel> GetScoreGoalQry::Execute() {
  return FirstGoal([](const auto& goal) { return IsOfKind(goal, "score"); });
}

int GetLevelGoalsScoreTargetQry::Execute() { return TargetOf(FirstGoal(TypeIs("score"))); }
int GetLevelGoalsBoxTargetCountQry::Execute() { return TargetOf(FirstGoal(TypeIsIgnoringCase("box"))); }
int GetLevelGoalsFireworksTargetCountQry::Execute() { return TargetOf(FirstGoal(TypeIsIgnoringCase("fireworks"))); }
std::optional<JourneyGoalTargetDataModel> GetLevelGoalsFireworksTargetDataModelQry::Execute() {
  return FirstGoal(TypeIs("fireworks"));
}

bool DoesCurrentGoalsIncludeTypeQry::Execute(std::string_view goalTypePrefix) {
  return FirstGoal(
             [goalTypePrefix](const auto& goal) { return !goal.targetType.empty() && IsOfKind(goal, goalTypePrefix); })
      .has_value();
}

std::optional<bool> DidCompleteAllMultiGoalsQry::Execute() {
  const auto goals = GetEnabledLevelGoalsQry::Execute();
  if (!goals) return std::nullopt;
  GoalsTarget met;
  for (const JourneyGoalTargetDataModel& goal : *goals) {
    switch (GetJourneyGoalsTypeQry::Execute(goal.targetType)) {
      case JourneyGoalType::None:
      case JourneyGoalType::Curtain: break;
      case JourneyGoalType::Score: {
        const int score = ScoreState::GetCurrentScore();
        met.didCompleteScoreGoal = score >= goal.targetValue;
        Log::Info("[JQ][DidCompleteAllMultiGoalsQry] -> didCompleteScoreGoal: {}, currentScore: {}, targetValue: {}",
                  ToText(*met.didCompleteScoreGoal), score, goal.targetValue);
        break;
      }
      case JourneyGoalType::Gems: met.didCompleteGemGoal = GemsState::Get().goalCompleted; break;
      case JourneyGoalType::Balloons: met.didCompleteBalloonGoal = BalloonState::Get().goalCompleted; break;
      case JourneyGoalType::Fireworks: met.didCompleteFireworksGoal = FireworksState::Get().goalCompleted; break;
      case JourneyGoalType::Butterflies: met.didCompleteButterflyGoal = ButterflyState::Get().goalCompleted; break;
      case JourneyGoalType::Boxes: met.didCompleteBoxGoal = BoxMechanicState::Get().goalCompleted; break;
      case JourneyGoalType::Flowers: met.didCompleteFlowerGoal = FlowerState::DidCompleteGoal(); break;
      case JourneyGoalType::Apple: met.didCompleteAppleGoal = AppleState::DidTriggerCompleted(); break;
    }
  }
  return met.IsAllGoalsCompleted();
}

// Reads what the mechanic states were given for the level, whatever kinds its enabled goals name.
float GetCompletionPercentageAcrossEnabledGoalsQry::Execute() {
  const auto goals = GetEnabledLevelGoalsQry::Execute();
  if (!goals || goals->empty()) return -1;
  GoalProgress progress;
  const auto add = [&progress](float fraction) {
    progress.Accum += fraction;
    ++progress.Count;
  };
  const auto addEach = [&add](const auto& targets) {
    for (const auto& target : targets)
      if (target) add(target->GetPercentageCompleted());
  };
  if (JourneyLevel::Get().ScoreGoal() > 0) add(ScoreState::GetCompletionPercentage());
  addEach(BalloonState::GetBalloonTargets());
  addEach(GemsState::GetGemTargetsArr());
  if (const int target = FireworksState::GetTargetFireworksCount(); target >= 0)
    add(Fraction(FireworksState::Get().CollectedCount, target));
  addEach(ButterflyState::GetButterflyTargets());
  if (const int target = BoxMechanicState::GetTargetBoxCount(); target >= 0)
    add(Fraction(BoxMechanicState::Get().CollectedCount, target));
  addEach(FlowerState::GoalTargets());
  addEach(AppleState::GoalTargets());
  return progress.GetAveragePercentage();
}

bool DoesCurrentLevelIncludeMechanicQry::Execute(MechanicBlockTypes mechanic) {
  const auto& engine = IGameplayCompatibility::Instance();
  return engine && engine->IsMechanicPresent(mechanic);
}

std::shared_ptr<AppleCrateSpawningConfigDataModel> GetAppleCrateSpawningConfigQry::Execute() {
  const auto config = MechanicsState::GetAppleCrateSpawningConfig();
  return config ? config : std::make_shared<AppleCrateSpawningConfigDataModel>();
}

std::shared_ptr<FlowerConfigDataModel> GetJourneyFlowerConfigQry::Execute() {
  const auto config = MechanicsState::GetFlowerConfig();
  return config ? config : std::make_shared<FlowerConfigDataModel>();
}

}  // namespace Kestrel
