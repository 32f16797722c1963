// What the mechanics of the level in play have collected.
#pragma once

#include "prelude.h"

namespace Kestrel {

class AppleTargetRTO;
struct BalloonTargetDataModel;
struct ButterflyTargetDataModel;
struct FlowerTargetRTO;
struct GemTargetDataModel;

// The setters take a level's targets of that kind, one slot a goal (empty where its collectable is unknown), and
// nothing for a level without such goals.
// TODO(mechanics): no level has any mechanic yet, so no target is kept.
struct BalloonState : StaticState<BalloonState> {
  static std::vector<std::shared_ptr<BalloonTargetDataModel>> GetBalloonTargets() { return {}; }
  static void SetMultiBalloonTargetDataModels(std::vector<std::shared_ptr<BalloonTargetDataModel>>) {}
};

struct GemsState : StaticState<GemsState> {
  static void SetMultiGemTargetDataModels(std::vector<std::shared_ptr<GemTargetDataModel>>) {}
};

struct ButterflyState : StaticState<ButterflyState> {
  static void SetMultiGoalTarget(std::vector<std::shared_ptr<ButterflyTargetDataModel>>) {}
};

struct FlowerState : StaticState<FlowerState> {
  static void SetMultiFlowerTargets(std::vector<std::shared_ptr<FlowerTargetRTO>>) {}
};

struct AppleState : StaticState<AppleState> {
  static void SetMultiTargets(std::vector<std::shared_ptr<AppleTargetRTO>>) {}
};

struct FireworksState : StaticState<FireworksState> {
  int CollectedCount = 0;
};

struct BoxMechanicState : StaticState<BoxMechanicState> {
  int CollectedCount = 0;
};

// TODO(mechanics): no level has curtains yet, so nothing is ever required or counted here.
struct CurtainState : StaticState<CurtainState> {
  static void AddCurtainColourCount(int colour, int count) { Get().countsByColour_[colour] += count; }
  // The curtains of that colour still on the board; -1 for a colour that has none listed.
  static int GetCurtainCountForColour(int colour) {
    const auto& counts = Get().countsByColour_;
    const auto found = counts.find(colour);
    return found == counts.end() ? -1 : found->second;
  }

  int TotalRequired = 0, TotalCollected = 0;

 private:
  std::map<int, int> countsByColour_;
};

}  // namespace Kestrel
