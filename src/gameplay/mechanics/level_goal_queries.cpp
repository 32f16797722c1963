/*
 * Answers questions about the goals of the level in play from the enabled goals, the score state
 * and the mechanics' own callbacks. Lookups by kind or type go through GoalsOfKind or FirstGoal,
 * which fetch the enabled goals anew on each call. Absence has its own value, nullopt for goals
 * and -1 for numbers, and callers such as LevelGoalCtrl::CheckTargetRules branch on it. The
 * percentage for the current goal tries the enabled goals first and the level's single goal
 * second.
 */
#include "gameplay/core/level_goal_queries.h"

#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/core/mechanics_state.h"
#include "gameplay/mechanics/level_goals.h"
#include "gameplay/scoring/score_state.h"

namespace Kestrel {
namespace {

bool IsOfKind(const JourneyGoalTargetDataModel& goal, std::string_view kind) {
  return StartsWithIgnoreCase(goal.targetType, kind);
}

// A missing or empty goal list gives nullopt, but a list without this kind gives an empty result:
// with a lone "score" goal, the kind "box" returns a list of no goals.
std::optional<LevelGoals> GoalsOfKind(std::string_view kind) {
  auto goals = GetEnabledLevelGoalsQry::Execute();
  if (!goals || goals->empty()) return std::nullopt;
  std::erase_if(*goals, [kind](const auto& goal) { return !IsOfKind(goal, kind); });
  return goals;
}

// Those of the mechanic that counts the kind, by its key.
std::optional<LevelGoals> GoalsOf(JourneyGoalType kind) { return GoalsOfKind(MechanicOfGoal(kind)->goalKey); }

std::optional<JourneyGoalTargetDataModel> FirstGoal(auto matches) {
  const auto goals = GetEnabledLevelGoalsQry::Execute();
  if (!goals) return std::nullopt;
  const auto found = std::ranges::find_if(*goals, matches);
  return found == goals->end() ? std::nullopt : std::optional(*found);
}

// -1 means that no goal matched, which keeps it apart from a target of 0.
int TargetOf(const std::optional<JourneyGoalTargetDataModel>& goal) { return goal ? goal->targetValue : -1; }

// The lambda holds a view and not a copy, so the text must outlive the search; the callers here
// pass literals.
auto TypeIs(std::string_view type) {
  return [type](const JourneyGoalTargetDataModel& goal) { return goal.targetType == type; };
}
auto TypeIsIgnoringCase(std::string_view type) {
  return [type](const JourneyGoalTargetDataModel& goal) { return EqualsIgnoreCase(goal.targetType, type); };
}

}  // namespace

std::optional<LevelGoals> GetAllGoalsOfKindQry::Execute(std::string_view kind) { return GoalsOfKind(kind); }
std::optional<LevelGoals> GetAllGemGoalsQry::Execute() { return GoalsOf(JourneyGoalType::Gems); }
std::optional<LevelGoals> GetAllBalloonGoalsQry::Execute() { return GoalsOf(JourneyGoalType::Balloons); }
std::optional<LevelGoals> GetAllButterfliesGoalsQry::Execute() { return GoalsOf(JourneyGoalType::Butterflies); }
std::optional<LevelGoals> GetAllFlowerGoalsQry::Execute() { return GoalsOf(JourneyGoalType::Flowers); }
std::optional<LevelGoals> GetAllAppleGoalsQry::Execute() { return GoalsOf(JourneyGoalType::Apple); }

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
  // An empty prefix matches every goal that has a type; the check for an empty type keeps goals
  // without one from counting.
  return FirstGoal(
             [goalTypePrefix](const auto& goal) { return !goal.targetType.empty() && IsOfKind(goal, goalTypePrefix); })
      .has_value();
}

// nullopt says that there is no goal list, so the caller must judge the single goal; an empty list
// gives true, as nothing in it is unmet.
std::optional<bool> DidCompleteAllMultiGoalsQry::Execute() {
  const auto goals = GetEnabledLevelGoalsQry::Execute();
  if (!goals) return std::nullopt;
  std::optional<bool> scoreMet;  // The last score goal's.
  bool mechanicsMet = true;
  for (const JourneyGoalTargetDataModel& goal : *goals) {
    const JourneyGoalType kind = GetJourneyGoalsTypeQry::Execute(goal.targetType);
    if (kind == JourneyGoalType::Score) {
      const int score = ScoreState::GetCurrentScore();
      scoreMet = score >= goal.targetValue;
      Log::Info("[JQ][DidCompleteAllMultiGoalsQry] -> didCompleteScoreGoal: {}, currentScore: {}, targetValue: {}",
                ToText(*scoreMet), score, goal.targetValue);
    } else if (const Mechanic* mechanic = MechanicOfGoal(kind); mechanic && mechanic->goalCompleted) {
      // &= still asks the later mechanics after one has failed. A kind without goalCompleted
      // leaves the result as it is.
      mechanicsMet &= mechanic->goalCompleted();
    }
  }
  // Without a score goal the mechanics alone decide; a score of 900 against a target of 1000 gives
  // false even when every mechanic is done.
  return scoreMet.value_or(true) && mechanicsMet;
}

// Reads what the mechanic states were given for the level, whatever kinds its enabled goals name.
float GetCompletionPercentageAcrossEnabledGoalsQry::Execute() {
  const auto goals = GetEnabledLevelGoalsQry::Execute();
  if (!goals || goals->empty()) return -1;
  GoalProgress progress;
  // A level without a score target adds no score fraction, so the average covers only what the
  // level asks for.
  if (JourneyLevel::Get().ScoreGoal() > 0) AddFraction(progress, ScoreState::GetCompletionPercentage());
  for (const Mechanic* mechanic : MechanicsInProgressOrder())
    if (mechanic->addProgress) mechanic->addProgress(progress);
  return progress.GetAveragePercentage();
}

float GetCurrentGoalCompletionPercentageQry::Execute() {
  if (!JourneyLevel::Get().level) return -1;
  // Only -1 leads on to the single goal; an average of 0 is real progress and is returned as it
  // is.
  if (const float across = GetCompletionPercentageAcrossEnabledGoalsQry::Execute(); across != -1) return across;
  const auto goal = JourneyLevel::Get().Goal();
  return goal ? goal->GetCompletionPercentage(GetGoalReadingsQry::Execute()) : -1;
}

GoalReadings GetGoalReadingsQry::Execute() {
  GoalReadings readings{.score = ScoreState::GetCurrentScore()};
  for (const Mechanic* mechanic : AllMechanics())
    if (mechanic->addReading) mechanic->addReading(readings);
  return readings;
}

bool DoesCurrentLevelIncludeMechanicQry::Execute(MechanicBlockTypes mechanic) {
  const auto& engine = IGameplayCompatibility::Instance();
  return engine && engine->IsMechanicPresent(mechanic);
}

// Never null: with no config set, each call makes a new default one, so changes to it do not reach
// the next caller.
std::shared_ptr<AppleCrateSpawningConfigDataModel> GetAppleCrateSpawningConfigQry::Execute() {
  const auto config = MechanicsState::GetAppleCrateSpawningConfig();
  return config ? config : std::make_shared<AppleCrateSpawningConfigDataModel>();
}

std::shared_ptr<FlowerConfigDataModel> GetJourneyFlowerConfigQry::Execute() {
  const auto config = MechanicsState::GetFlowerConfig();
  return config ? config : std::make_shared<FlowerConfigDataModel>();
}

}  // namespace Kestrel
