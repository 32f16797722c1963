// The layered engine's box tile: its layers.
#pragma once

#include "gameplay/presentation/visuals/tiles/tile.h"
#include "prelude.h"

namespace Kestrel {
class BoxViewCtrl;
}  // namespace Kestrel

namespace Kestrel::Visuals {

// Shows the box's remaining layers; a hit sends the break effect where the box stands.
class BoxHealthHandler : public HealthHandler {
 public:
  Handle<BoxViewCtrl> viewCtrl;

  void Initialize(Layered::TileHp value) override;
  void Set(Layered::TileHp value, int difference) override;
};

}  // namespace Kestrel::Visuals
