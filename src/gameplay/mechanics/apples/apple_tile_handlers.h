// The layered engine's crate tile: the apples that lie in it.
#pragma once

#include "gameplay/mechanics/apples/apple_crate_views.h"
#include "gameplay/presentation/visuals/tiles/tile.h"
#include "prelude.h"

namespace Kestrel {
class SequencerCtrl;
}  // namespace Kestrel

namespace Kestrel::Visuals {

// A crate of apples, which leave in the order that keeps the rest looking even.
class AppleCrateHealthHandler : public HealthHandler {
 public:
  Handle<Node> parentT;  // The apples' area.
  std::vector<Handle<AppleCrateAppleCtrl>> apples;
  AppleCrateHeap heap;
  Handle<SequencerCtrl> damageSequence;

  void Initialize(Layered::TileHp value) override;
  void Set(Layered::TileHp value, int difference) override;

 private:
  // On the apples that it is given: a new initialisation may reorder the crate meanwhile.
  Routine PlaySecondaryMotions(std::vector<Handle<AppleCrateAppleCtrl>> shown);

  std::vector<Handle<AppleCrateAppleCtrl>> sortedApples_;  // In release order.
};

}  // namespace Kestrel::Visuals
