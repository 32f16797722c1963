// What the mechanics of the level in play have collected.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct BalloonTargetDataModel;
struct ButterflyTargetDataModel;
struct GemTargetDataModel;

// The setters take a level's targets of that kind, one slot a goal (empty where its collectable is unknown), and
// nothing for a level without such goals. `goalCompleted` is set once every target of the kind is collected, as the
// kind's all-collected event is raised.
// TODO(mechanics): no level has any mechanic yet, so no target is kept and no goal of these kinds is ever completed.
struct BalloonState : StaticState<BalloonState> {
  static std::vector<std::shared_ptr<BalloonTargetDataModel>> GetBalloonTargets() { return {}; }
  static void SetMultiBalloonTargetDataModels(std::vector<std::shared_ptr<BalloonTargetDataModel>>) {}
  bool goalCompleted = false;
};

struct GemsState : StaticState<GemsState> {
  static std::vector<std::shared_ptr<GemTargetDataModel>> GetGemTargetsArr() { return {}; }
  static void SetMultiGemTargetDataModels(std::vector<std::shared_ptr<GemTargetDataModel>>) {}
  bool goalCompleted = false;
};

struct ButterflyState : StaticState<ButterflyState> {
  static std::vector<std::shared_ptr<ButterflyTargetDataModel>> GetButterflyTargets() { return {}; }
  static void SetMultiGoalTarget(std::vector<std::shared_ptr<ButterflyTargetDataModel>>) {}
  bool goalCompleted = false;
};

// The target counts are -1 for a level without such a goal.
struct FireworksState : StaticState<FireworksState> {
  static int GetTargetFireworksCount() { return -1; }
  int CollectedCount = 0;
  bool goalCompleted = false;
};

struct BoxMechanicState : StaticState<BoxMechanicState> {
  static int GetTargetBoxCount() { return -1; }
  int CollectedCount = 0;
  bool goalCompleted = false;
};

// Each is raised once a game, when the last target of its kind is collected.
struct GemEvents : StaticState<GemEvents> {
  Event<> AllGemsCollected;
};
struct BalloonEvents : StaticState<BalloonEvents> {
  Event<> AllBalloonsCollected;
};
struct FireworksEvents : StaticState<FireworksEvents> {
  Event<> AllFireworksCollected;
};
struct ButterflyEvents : StaticState<ButterflyEvents> {
  Event<> AllButterfliesCollected;
};
struct BoxMechanicEvents : StaticState<BoxMechanicEvents> {
  Event<> AllBoxesCollected;
};

}  // namespace Kestrel
