/*
 * Passes a layered tile's remaining layers to its crate; a change also raises the event behind the
 * burst and the goal row's refresh.
 */
#include "gameplay/mechanics/boxes/box_tile_handlers.h"

#include "gameplay/mechanics/boxes/box_views.h"
#include "gameplay/mechanics/boxes/boxes.h"

namespace Kestrel::Visuals {

void BoxHealthHandler::Initialize(Layered::TileHp value) {
  if (viewCtrl) viewCtrl->SetBoxSpriteNew(value.value);
}

void BoxHealthHandler::Set(Layered::TileHp value, int) {
  Initialize(value);
  BoxMechanicEvents::Get().TriggerBoxBreakEffect.Raise(GetNode().WorldPosition(), value.value);
}

}  // namespace Kestrel::Visuals
