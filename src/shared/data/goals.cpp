#include "shared/data/goals.h"

#include "gameplay/mechanics/mechanic_states.h"
#include "gameplay/scoring/score_state.h"

namespace Kestrel {
namespace {

using Targets = std::vector<JourneyGoalTargetDataModel>;

float Fraction(float reached, float target) { return target == 0 ? -1 : reached / target; }

float CollectedFraction(const auto& targets) {
  std::int64_t collected = 0, wanted = 0;
  for (const auto& target : targets) {
    if (!target) continue;
    collected += target->CollectedCount;
    wanted += target->targetCount;
  }
  return Fraction(collected, wanted);
}

Targets OneTarget(std::string type, int value) { return {{.targetType = std::move(type), .targetValue = value}}; }

Targets TargetPerItem(const auto& targets, auto itemOf) {
  Targets all;
  for (const auto& target : targets) {
    if (!target) continue;
    const auto& item = std::invoke(itemOf, target);
    all.push_back({.targetType = item ? item->guid : "", .targetValue = target->targetCount});
  }
  return all;
}

constexpr std::array kGoalFlags{&GoalsTarget::didCompleteScoreGoal,     &GoalsTarget::didCompleteBalloonGoal,
                                &GoalsTarget::didCompleteGemGoal,       &GoalsTarget::didCompleteFireworksGoal,
                                &GoalsTarget::didCompleteButterflyGoal, &GoalsTarget::didCompleteBoxGoal,
                                &GoalsTarget::didCompleteFlowerGoal,    &GoalsTarget::didCompleteAppleGoal};

}  // namespace

const std::string& MechanicItem::IdWithout(std::string_view prefix) const {
  if (id_.empty()) id_ = Replace(guid, prefix, "");
  return id_;
}

float CollectableGoalDataModel::GetPercentageCompleted() const {
  return Fraction(CollectedCount, std::max(targetCount, 0));
}

float AppleTargetRTO::GetPercentageCompleted() const { return Fraction(amountCollected_, std::max(count, 0)); }

GoalsTarget::GoalsTarget(std::optional<bool> initial) {
  for (const auto flag : kGoalFlags) this->*flag = initial;
}

bool GoalsTarget::IsAllGoalsCompleted() const {
  return std::ranges::all_of(kGoalFlags, [this](auto flag) { return (this->*flag).value_or(true); });
}

bool LevelScoreGoalDataModel::IsCompleted() const { return ScoreState::GetCurrentScore() >= targetScore; }

float LevelScoreGoalDataModel::GetCompletionPercentage() const {
  return Fraction(ScoreState::GetCurrentScore(), targetScore);
}

Targets LevelScoreGoalDataModel::ToJourneyGoalTargetDataModels() const { return OneTarget("score", targetScore); }

float LevelGemGoalDataModel::GetCompletionPercentage() const { return CollectedFraction(gems); }

Targets LevelGemGoalDataModel::ToJourneyGoalTargetDataModels() const {
  return TargetPerItem(gems, &GemTargetDataModel::gem);
}

float LevelBalloonGoalDataModel::GetCompletionPercentage() const {
  return CollectedFraction(BalloonState::GetBalloonTargets());
}

Targets LevelBalloonGoalDataModel::ToJourneyGoalTargetDataModels() const {
  return TargetPerItem(balloons, &BalloonTargetDataModel::balloon);
}

float LevelFireworksGoalDataModel::GetCompletionPercentage() const {
  return Fraction(FireworksState::Get().CollectedCount, TargetFireworksCount);
}

Targets LevelFireworksGoalDataModel::ToJourneyGoalTargetDataModels() const {
  return OneTarget("fireworks", TargetFireworksCount);
}

float LevelButterflyGoalDataModel::GetCompletionPercentage() const { return CollectedFraction(butterflies); }

Targets LevelButterflyGoalDataModel::ToJourneyGoalTargetDataModels() const {
  return TargetPerItem(butterflies, &ButterflyTargetDataModel::butterfly);
}

float LevelBoxGoalDataModel::GetCompletionPercentage() const {
  return Fraction(BoxMechanicState::Get().CollectedCount, TargetBoxCount);
}

Targets LevelBoxGoalDataModel::ToJourneyGoalTargetDataModels() const { return OneTarget("box", TargetBoxCount); }

void BalloonDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, guid, guidReadable, imageLutIdx, particleTint); }

void BalloonTargetDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, targetCount, balloon); }

void JourneyGoalTargetDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, enabled, targetType, targetValue, targetProperties);
}

void JourneyGoalsDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, rule, targets, gridData, grid); }

}  // namespace Kestrel
