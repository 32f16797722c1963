/*
 * Counts broken layers towards the level's box goal and rolls how many boxes, and how strong, a
 * new bank gets. Both engines end in BoxMechanicState: the classic one through AddBoxCollectedCmd,
 * a layer at a time with an event for each, the layered one with an amount. Each count is followed
 * by the completion check, which raises AllBoxesCollected once until ResetValues. The rolls keep
 * no state and read the box config at each call.
 */
#include "gameplay/mechanics/boxes/boxes.h"

#include "gameplay/core/block_types.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/core/mechanics_state.h"
#include "gameplay/mechanics/collectable_targets.h"
#include "gameplay/mechanics/spawn_counts.h"
#include "shared/data/saved_game.h"

namespace Kestrel {
namespace {

// The count of a list of named chances: how many of its suffix sums reach the draw.
int CountFromSuffixSums(const std::vector<BoxOnGemProbabilityDataModel>& chances, Random& random) {
  // Sums from the back. With chances 0.2 and 0.1 the sums are 0.1 and 0.3: a draw of 0.05 is
  // within both and gives 2, 0.25 gives 1, and 0.5 gives 0.
  if (chances.empty()) return -1;
  const float draw = random.Value();
  float sum = 0;
  int count = 0;
  for (auto chance = chances.rbegin(); chance != chances.rend(); ++chance) count += (sum += chance->value) >= draw;
  return count;
}

// The member pointer picks which of the config's lists to roll; -1 without a config.
int CountFromSuffixSums(std::vector<BoxOnGemProbabilityDataModel> BoxMechanicDataModel::* list, Random& random) {
  const auto config = MechanicsState::GetBoxConfig();
  return config ? CountFromSuffixSums((*config).*list, random) : -1;
}

}  // namespace

int BoxMechanicState::GetTargetBoxCount() {
  // Only a target of at least 1 counts as cached, so a level without one is looked up again at
  // each call.
  int& cached = Get().cachedBoxCount_;
  if (cached >= 1) return cached;
  int target = GetLevelGoalsBoxTargetCountQry::Execute();
  if (target < 1) {
    const auto single = std::dynamic_pointer_cast<LevelBoxGoalDataModel>(JourneyLevel::Get().Goal());
    if (!single) return -1;
    target = single->TargetBoxCount;
  }
  return cached = target;
}

bool BoxMechanicState::AreAllBoxesCollectedUnlessGoalIsMinus1() {
  const int target = GetTargetBoxCount();
  return target != -1 && Get().CollectedCount >= target;
}

void BoxMechanicState::SetBoxCollected(Cell& cell, int index) {
  cell.hasBeenCollected = true;
  // The count is capped at the target and stored before the event, so listeners such as the goal
  // row read the new number.
  Get().CollectedCount = std::min(GetTargetBoxCount(), Get().CollectedCount + 1);
  BoxMechanicEvents::Get().BoxCollected.Raise(cell, index);
  CheckIfAllBoxesCollected();
}

void BoxMechanicState::SetBoxCollected(int amount) {
  // Without a positive target the count is left alone; otherwise the clamp holds it within 0 to
  // the target.
  if (const int target = GetTargetBoxCount(); target > 0)
    Get().CollectedCount = std::clamp(Get().CollectedCount + amount, 0, target);
  CheckIfAllBoxesCollected();
}

float BoxMechanicState::GetCompletionPercentage() {
  return SingleTarget::Completion(Get().CollectedCount, GetTargetBoxCount());
}

void BoxMechanicState::SetGoalProgress(const BoxMechanicGoalStateDto* saved) {
  if (!saved) return;
  Get().CollectedCount = SingleTarget::Restored(saved->collected, GetTargetBoxCount());
  // A restored count that already meets the target raises AllBoxesCollected here.
  CheckIfAllBoxesCollected();
}

void BoxMechanicState::ResetValues() {
  BoxMechanicState& state = Get();
  state.goalCompleted = false;
  // Forgets the target too, or the next level would be measured against the old one.
  state.cachedBoxCount_ = -1;
  state.CollectedCount = 0;
}

void BoxMechanicState::CheckIfAllBoxesCollected() {
  // The exchange sets the flag before the event goes out, so a listener that counts again cannot
  // raise it twice.
  if (!AreAllBoxesCollected() || std::exchange(Get().goalCompleted, true)) return;
  BoxMechanicEvents::Get().AllBoxesCollected.Raise();
}

void AddBoxCollectedCmd::Execute(Cell& cell, int index, int amount) {
  // Reads the cell's value, so it must run before the layers are taken off: 2003 with an amount of
  // 3 counts 2. Those layers share one index.
  const int layers = std::min(GetBoxesLeftOnCellQry::Execute(cell.Value), amount);
  for (int i = 0; i < layers; ++i) BoxMechanicState::SetBoxCollected(cell, index);
}

bool MustSpawnBoxesOnApplesInBankQry::Execute() {
  const auto config = MechanicsState::GetBoxConfig();
  return config && config->boxOnAppleConfigEnabled;
}

int GetBoxSpawnCountFromProbabilitiesQry::Execute(int boxesOnBoard, Random& random) {
  const auto config = MechanicsState::GetBoxConfig();
  if (!config) return -1;
  return RollCountFromCurves(config->probabilities, ShareOfMost(boxesOnBoard, config->maxBoxesOnScreen), random);
}

int GetBoxOnGemsSpawnCountFromProbabilitiesQry::Execute(Random& random) {
  return CountFromSuffixSums(&BoxMechanicDataModel::boxOnGemProbabilities, random);
}

int GetBoxOnApplesSpawnCountFromProbabilitiesQry::Execute(Random& random) {
  return CountFromSuffixSums(&BoxMechanicDataModel::boxOnAppleProbabilities, random);
}

int GetBoxTypeFromProbabilitiesQry::Execute(Random& random) {
  const auto config = MechanicsState::GetBoxConfig();
  const float draw = random.Value();
  const float one = config ? std::clamp(config->probability1Layer, 0.0f, 1.0f) : 0.3f;
  // A running bound, not a share: with 0.5 and 0.3 the bounds are 0.5 and 0.8, so a draw of 0.6
  // gives two layers and 0.9 gives three.
  const float two = config ? std::clamp(one + config->probability2Layer, 0.0f, 1.0f) : 0.3f;
  if (draw <= one) {
    Log::Info("[JQ][BoxMechanicModule][GetBoxTypeFromProbabilitiesQry] -> randomNumber: {}, probability1Layer: {}",
              draw, one);
    return BlockTypes::BoxIdxMin;
  }
  if (draw <= two) {
    Log::Info("[JQ][BoxMechanicModule][GetBoxTypeFromProbabilitiesQry] -> randomNumber: {}, probability2Layer: {}",
              draw, two);
    return BlockTypes::Box2Hp;
  }
  Log::Info("[JQ][BoxMechanicModule][GetBoxTypeFromProbabilitiesQry] -> randomNumber: {}, probability3Layer: {}", draw,
            1 - two);
  return BlockTypes::Box3Hp;
}

}  // namespace Kestrel
