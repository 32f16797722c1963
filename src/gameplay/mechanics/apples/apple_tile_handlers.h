// The layered engine's crate tile: the apples that lie in it.
#pragma once

#include "gameplay/presentation/visuals/tiles/tile.h"
#include "prelude.h"

namespace Kestrel {
class AppleCrateAppleCtrl;
class SequencerCtrl;
}  // namespace Kestrel

namespace Kestrel::Visuals {

// A crate of apples, which leave in the order that keeps the rest looking even.
class AppleCrateHealthHandler : public HealthHandler {
 public:
  Handle<Node> parentT;  // The apples' area.
  std::vector<Handle<AppleCrateAppleCtrl>> apples;
  float topPadding = 12, bottomPadding = 12, edgePadding = 12, maxSeparation = 32, appleWidth = 96;
  float delayBeforeStartingAppleSequences = 0.25f, delayBetweenEachAppleSequence = 0.01f;
  Handle<SequencerCtrl> damageSequence;

  void Initialize(Layered::TileHp value) override;
  void Set(Layered::TileHp value, int difference) override;
  // Where apple `index` of `count` sits in an area of that size.
  Vec2 LayoutPosition(int index, int count, Vec2 area) const;

 private:
  // On the apples that it is given: a new initialisation may reorder the crate meanwhile.
  Routine PlaySecondaryMotions(std::vector<Handle<AppleCrateAppleCtrl>> shown);

  std::vector<Handle<AppleCrateAppleCtrl>> sortedApples_;  // In release order.
};

}  // namespace Kestrel::Visuals
