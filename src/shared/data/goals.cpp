#include "shared/data/goals.h"

namespace Kestrel {
namespace {

using Targets = std::vector<JourneyGoalTargetDataModel>;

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

}  // namespace

const std::string& MechanicItem::IdWithout(std::string_view prefix) const {
  if (id_.empty()) id_ = Replace(guid, prefix, "");
  return id_;
}

float CollectableGoalDataModel::GetPercentageCompleted() const {
  return GoalFraction(CollectedCount, std::max(targetCount, 0));
}

float AppleTargetRTO::GetPercentageCompleted() const { return GoalFraction(amountCollected_, std::max(count, 0)); }

bool LevelScoreGoalDataModel::IsCompleted(const GoalReadings& readings) const { return readings.score >= targetScore; }

float LevelScoreGoalDataModel::GetCompletionPercentage(const GoalReadings& readings) const {
  return GoalFraction(readings.score, targetScore);
}

Targets LevelScoreGoalDataModel::ToJourneyGoalTargetDataModels() const { return OneTarget("score", targetScore); }

float LevelGemGoalDataModel::GetCompletionPercentage(const GoalReadings&) const { return CollectedFraction(gems); }

Targets LevelGemGoalDataModel::ToJourneyGoalTargetDataModels() const {
  return TargetPerItem(gems, &GemTargetDataModel::gem);
}

float LevelBalloonGoalDataModel::GetCompletionPercentage(const GoalReadings& readings) const {
  return readings.balloons;
}

Targets LevelBalloonGoalDataModel::ToJourneyGoalTargetDataModels() const {
  return TargetPerItem(balloons, &BalloonTargetDataModel::balloon);
}

float LevelFireworksGoalDataModel::GetCompletionPercentage(const GoalReadings& readings) const {
  return GoalFraction(readings.fireworks, TargetFireworksCount);
}

Targets LevelFireworksGoalDataModel::ToJourneyGoalTargetDataModels() const {
  return OneTarget("fireworks", TargetFireworksCount);
}

float LevelButterflyGoalDataModel::GetCompletionPercentage(const GoalReadings&) const {
  return CollectedFraction(butterflies);
}

Targets LevelButterflyGoalDataModel::ToJourneyGoalTargetDataModels() const {
  return TargetPerItem(butterflies, &ButterflyTargetDataModel::butterfly);
}

float LevelBoxGoalDataModel::GetCompletionPercentage(const GoalReadings& readings) const {
  return GoalFraction(readings.boxes, TargetBoxCount);
}

Targets LevelBoxGoalDataModel::ToJourneyGoalTargetDataModels() const { return OneTarget("box", TargetBoxCount); }

void BalloonDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, guid, guidReadable, imageLutIdx, particleTint); }

void BalloonTargetDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, targetCount, balloon); }

void JourneyGoalTargetDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, enabled, targetType, targetValue, targetProperties);
}

void JourneyGoalsDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, rule, targets, gridData, grid); }

}  // namespace Kestrel
