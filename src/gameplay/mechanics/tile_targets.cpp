/*
 * Finds the goal target that a tile variant stands for, for five mechanics. FromGoalStates gathers
 * the five target lists once, and each getter hands the variant's value and its stored list to
 * that mechanic's own lookup, so many tiles can be resolved without collecting the lists again.
 */
#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/mechanics/balloons/balloons.h"
#include "gameplay/mechanics/butterflies/butterflies.h"
#include "gameplay/mechanics/flowers/flowers.h"
#include "gameplay/mechanics/gems/gems.h"
#include "gameplay/presentation/visuals/visual_layer_config.h"

namespace Kestrel::Visuals {

TargetDataModelCache TargetDataModelCache::FromGoalStates() {
  // The lists are matched by position, so their order here has to follow the order in which
  // TargetDataModelCache takes them: gems, balloons, butterflies, apples, flowers.
  return {GemsState::GetGemTargetsArr(), BalloonState::GetBalloonTargets(), ButterflyState::GetButterflyTargets(),
          AppleState::GoalTargets(), FlowerState::GoalTargets()};
}

std::shared_ptr<GemTargetDataModel> TargetDataModelCache::GetGem(Layered::TileVariant variant) const {
  return GemsState::GetGemTargetDataModel(variant.value, gems);
}

std::shared_ptr<BalloonTargetDataModel> TargetDataModelCache::GetBalloon(Layered::TileVariant variant) const {
  return BalloonState::GetBalloonTargetModel(variant.value, balloons);
}

std::shared_ptr<ButterflyTargetDataModel> TargetDataModelCache::GetButterfly(Layered::TileVariant variant) const {
  return ButterflyState::GetButterflyTarget(variant.value, butterflies);
}

std::shared_ptr<AppleTargetRTO> TargetDataModelCache::GetApple(Layered::TileVariant variant) const {
  return GetAppleTargetFromCellValueQry::Execute(variant.value, apples);
}

std::shared_ptr<FlowerTargetRTO> TargetDataModelCache::GetFlower(Layered::TileVariant variant) const {
  return GetFlowerTargetFromCellQry::Execute(variant.value, flowers);
}

}  // namespace Kestrel::Visuals
