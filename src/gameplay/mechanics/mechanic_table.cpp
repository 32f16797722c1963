#include "gameplay/mechanics/mechanic.h"

#include "gameplay/mechanics/mechanic_views.h"

namespace Kestrel {

// Each is defined in its mechanic's folder.
extern const Mechanic GemsMechanic, BalloonsMechanic, FireworksMechanic, ButterfliesMechanic, BoxesMechanic,
    FlowersMechanic, ApplesMechanic, CurtainsMechanic;

namespace {

constexpr std::array kMechanics{&GemsMechanic,  &BalloonsMechanic, &FireworksMechanic, &ButterfliesMechanic,
                                &BoxesMechanic, &FlowersMechanic,  &ApplesMechanic,    &CurtainsMechanic};

constexpr std::array kProgressOrder{&BalloonsMechanic, &GemsMechanic,    &FireworksMechanic, &ButterfliesMechanic,
                                    &BoxesMechanic,    &FlowersMechanic, &ApplesMechanic,    &CurtainsMechanic};

constexpr std::array kViewOrder{&GemsMechanic,      &ApplesMechanic,   &ButterfliesMechanic, &BoxesMechanic,
                                &FireworksMechanic, &BalloonsMechanic, &FlowersMechanic,     &CurtainsMechanic};

constexpr std::array kBoardOrder{&FlowersMechanic,  &ApplesMechanic, &ButterfliesMechanic, &FireworksMechanic,
                                 &BalloonsMechanic, &BoxesMechanic,  &CurtainsMechanic,    &GemsMechanic};
constexpr std::array kCollectOrder{&GemsMechanic,  &ButterfliesMechanic, &FireworksMechanic, &BalloonsMechanic,
                                   &BoxesMechanic, &FlowersMechanic,     &ApplesMechanic,    &CurtainsMechanic};

constexpr std::array kHitOrder{&CurtainsMechanic,  &BalloonsMechanic, &BoxesMechanic,       &ApplesMechanic,
                               &FireworksMechanic, &GemsMechanic,     &ButterfliesMechanic, &FlowersMechanic};

}  // namespace

MechanicList AllMechanics() { return kMechanics; }
MechanicList MechanicsInProgressOrder() { return kProgressOrder; }
MechanicList MechanicsInViewOrder() { return kViewOrder; }
MechanicList MechanicsOnBoard() { return kBoardOrder; }
MechanicList MechanicsInCollectOrder() { return kCollectOrder; }
MechanicList MechanicsInHitOrder() { return kHitOrder; }

const Mechanic* MechanicOfGoal(JourneyGoalType goal) {
  const auto found = std::ranges::find(kMechanics, goal, &Mechanic::goal);
  return found == kMechanics.end() ? nullptr : *found;
}

const Mechanic* MechanicOfGoalText(std::string_view lower) {
  const auto found = std::ranges::find_if(kMechanics, [lower](const Mechanic* mechanic) {
    return !mechanic->goalKey.empty() && lower.starts_with(mechanic->goalKey);
  });
  return found == kMechanics.end() ? nullptr : *found;
}

}  // namespace Kestrel
