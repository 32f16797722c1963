// What a level asks of the player: the items that can be collected, the targets that count them, and the six kinds of
// goal. Every measure of progress is a fraction, or -1 where there is nothing to measure.
#pragma once

#include "engine/render/sprite.h"
#include "prelude.h"
#include "shared/data/assets.h"
#include "shared/data/enums.h"

namespace Kestrel {

struct MechanicItem : BaseConfigAsset {
  int imageLutIdx = 0;  // Into the table of block images.
  Sprite icon, tile;
  std::string iconImgName, tileImgName;

 protected:
  // The guid without the prefix, fixed at the first call that gives any text.
  const std::string& IdWithout(std::string_view prefix) const;

 private:
  mutable std::string id_;
};

struct GemDataModel : MechanicItem {
  std::string gemName;

  const std::string& GetId() const { return IdWithout("Gem-"); }
};

struct BalloonDataModel : MechanicItem {
  Color particleTint = kWhite;
  Template view;

  const std::string& GetId() const { return IdWithout("Balloon-"); }
  void Members(JsonMembers& m);
};

struct ButterflyDataModel : MechanicItem {
  const std::string& GetId() const { return IdWithout("Butterfly-"); }
};

struct AppleDataModel : MechanicItem {
  Sprite previewTile, bankBlock;
  std::vector<Sprite> spinSprites;
  int appleCrateType = 0;
};

struct FlowerDataModel : MechanicItem {
  Template view;
};

struct CollectableGoalDataModel {
  int targetCount = 0;
  int CollectedCount = 0;  // Never stored.
  Event<> OnCollected;

  float GetPercentageCompleted() const;
};

struct GemTargetDataModel : CollectableGoalDataModel {
  std::string name;
  std::shared_ptr<GemDataModel> gem;
};

struct BalloonTargetDataModel : CollectableGoalDataModel {
  std::shared_ptr<BalloonDataModel> balloon;

  void Members(JsonMembers& m);
};

struct ButterflyTargetDataModel : CollectableGoalDataModel {
  std::shared_ptr<ButterflyDataModel> butterfly;
};

struct FlowerTargetRTO : CollectableGoalDataModel {
  std::shared_ptr<FlowerDataModel> flower;
};

class AppleTargetRTO {
 public:
  AppleTargetRTO(int count, std::shared_ptr<AppleDataModel> apple) : count(count), apple(std::move(apple)) {}

  int count;
  std::shared_ptr<AppleDataModel> apple;
  Event<> Collected;

  int AmountCollected() const { return amountCollected_; }
  void SetAmountCollected(int amount) { amountCollected_ = std::max(0, std::min(amount, count)); }
  float GetPercentageCompleted() const;

 private:
  int amountCollected_ = 0;
};

struct GoalProgress {
  float Accum = 0, Count = 0;

  float GetAveragePercentage() const { return Count > 0 ? Accum / Count : -1; }
};

struct JourneyGoalTargetDataModel {
  bool enabled = false;
  std::string targetType;
  int targetValue = 0;
  std::optional<JsonObject> targetProperties;

  void Members(JsonMembers& m);
};

// The goals of a level that has several. A block without a list of targets has no goals, which an empty list differs
// from.
struct JourneyGoalsDataModel {
  std::string rule;
  std::optional<std::vector<JourneyGoalTargetDataModel>> targets;
  std::vector<int> gridData;
  std::vector<std::string> grid;

  void Members(JsonMembers& m);
};

// What the game in play has gathered, as gameplay hands it in: the goals measure their progress against it.
struct GoalReadings {
  int score = 0;
  float balloons = -1;  // The share of the balloons in play collected, which need not be a goal's own.
  int fireworks = 0, boxes = 0;
};

inline float GoalFraction(float reached, float target) { return target == 0 ? -1 : reached / target; }

// The share of the targets' counts collected; -1 without a count to reach.
float CollectedFraction(const auto& targets) {
  std::int64_t collected = 0, wanted = 0;
  for (const auto& target : targets) {
    if (!target) continue;
    collected += target->CollectedCount;
    wanted += target->targetCount;
  }
  return GoalFraction(collected, wanted);
}

struct LevelGoalDataModel : BaseAssetObject {
  virtual ~LevelGoalDataModel() = default;
  virtual bool IsCompleted(const GoalReadings&) const { return false; }
  virtual float GetCompletionPercentage(const GoalReadings&) const { return -1; }
  virtual int GetGoalsTargetAmount() const { return 1; }
  virtual std::vector<JourneyGoalTargetDataModel> ToJourneyGoalTargetDataModels() const = 0;
  // The kind of goal that it is as a level's one goal; None for one that the game does not count that way.
  virtual JourneyGoalType GoalType() const { return JourneyGoalType::None; }
};

struct LevelScoreGoalDataModel : LevelGoalDataModel {
  int targetScore = 0;

  bool IsCompleted(const GoalReadings& readings) const override;
  float GetCompletionPercentage(const GoalReadings& readings) const override;
  std::vector<JourneyGoalTargetDataModel> ToJourneyGoalTargetDataModels() const override;
  JourneyGoalType GoalType() const override { return JourneyGoalType::Score; }
};

struct LevelGemGoalDataModel : LevelGoalDataModel {
  std::vector<std::shared_ptr<GemTargetDataModel>> gems;

  float GetCompletionPercentage(const GoalReadings& readings) const override;
  int GetGoalsTargetAmount() const override { return gems.size(); }
  std::vector<JourneyGoalTargetDataModel> ToJourneyGoalTargetDataModels() const override;
  JourneyGoalType GoalType() const override { return JourneyGoalType::Gems; }
};

// Its progress is that of the balloons in play, which need not be its own.
struct LevelBalloonGoalDataModel : LevelGoalDataModel {
  std::vector<std::shared_ptr<BalloonTargetDataModel>> balloons;

  float GetCompletionPercentage(const GoalReadings& readings) const override;
  int GetGoalsTargetAmount() const override { return balloons.size(); }
  std::vector<JourneyGoalTargetDataModel> ToJourneyGoalTargetDataModels() const override;
  JourneyGoalType GoalType() const override { return JourneyGoalType::Balloons; }
};

struct LevelFireworksGoalDataModel : LevelGoalDataModel {
  int TargetFireworksCount = 0;

  float GetCompletionPercentage(const GoalReadings& readings) const override;
  std::vector<JourneyGoalTargetDataModel> ToJourneyGoalTargetDataModels() const override;
  JourneyGoalType GoalType() const override { return JourneyGoalType::Fireworks; }
};

struct LevelButterflyGoalDataModel : LevelGoalDataModel {
  std::vector<std::shared_ptr<ButterflyTargetDataModel>> butterflies;

  float GetCompletionPercentage(const GoalReadings& readings) const override;
  int GetGoalsTargetAmount() const override { return butterflies.size(); }
  std::vector<JourneyGoalTargetDataModel> ToJourneyGoalTargetDataModels() const override;
  JourneyGoalType GoalType() const override { return JourneyGoalType::Butterflies; }
};

// No level file holds a box goal (a box target comes in the goals list), so the game never makes one.
struct LevelBoxGoalDataModel : LevelGoalDataModel {
  int TargetBoxCount = 0;

  float GetCompletionPercentage(const GoalReadings& readings) const override;
  std::vector<JourneyGoalTargetDataModel> ToJourneyGoalTargetDataModels() const override;
};

}  // namespace Kestrel
