// What the mechanics of the level in play have collected.
#pragma once

#include "gameplay/mechanics/balloons.h"
#include "gameplay/mechanics/boxes.h"
#include "gameplay/mechanics/butterflies.h"
#include "gameplay/mechanics/fireworks.h"
#include "gameplay/mechanics/gems.h"
#include "prelude.h"

namespace Kestrel {

class AppleTargetRTO;
struct FlowerTargetRTO;

// The setters take a level's targets of that kind, one slot a goal (empty where its collectable is unknown), and
// nothing for a level without such goals. `goalCompleted` is set once every target of the kind is collected, as the
// kind's all-collected event is raised.
// TODO(mechanics): no level has any mechanic yet, so no target is kept and no goal of these kinds is ever completed.
struct FlowerState : StaticState<FlowerState> {
  static std::vector<std::shared_ptr<FlowerTargetRTO>> GetFlowerGoalTargets() { return {}; }
  static void SetMultiFlowerTargets(std::vector<std::shared_ptr<FlowerTargetRTO>>) {}
  bool goalCompleted = false;
};

struct AppleState : StaticState<AppleState> {
  static std::vector<std::shared_ptr<AppleTargetRTO>> GoalTargets() { return {}; }
  static void SetMultiTargets(std::vector<std::shared_ptr<AppleTargetRTO>>) {}
  bool goalCompleted = false;
};

// Each is raised once a game, when the last target of its kind is collected.
struct FlowerEvents : StaticState<FlowerEvents> {
  Event<> AllFlowersCollected;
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
