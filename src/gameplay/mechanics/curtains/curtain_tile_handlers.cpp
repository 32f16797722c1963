/*
 * Connects a layered-engine tile to the curtain's count, rope and opening. ApplyTheme hangs the
 * cloth and rope anew, AbsorbTile lowers the count on each landing, and OnExit breaks the rope and
 * waits for the cascade callback.
 */
#include "gameplay/mechanics/curtains/curtain_tile_handlers.h"

#include "gameplay/core/audio_manager.h"
#include "gameplay/mechanics/curtains/curtain_views.h"
#include "shared/data/block_looks.h"

namespace Kestrel::Visuals {

void CurtainHealthHandler::Set(Layered::TileHp value, int) {
  Hp = value;
  if (goalText) goalText->text = std::to_string(value.value);
}

void CurtainTileAbsorbHandler::AbsorbTile(Vec2 velocity) {
  if (healthHandler) healthHandler->Set({healthHandler->Hp.value - 1}, 1);
  if (velocity == Vec2(0)) return;
  if (chainCtrl) chainCtrl->ApplyForce(velocity);
  if (goalVfx) goalVfx->Play();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayCurtainGoalUpdated();
}

void CurtainTileThemer::ApplyTheme(Layered::TileVariant variant) {
  if (animationCtrl) animationCtrl->Init(GetNode().size, GetNode());
  if (chainCtrl) chainCtrl->Init(GetNode(), {}, GetNode().size);
  if (!goalImage) return;
  const int block = variant.value % 1000;
  goalImage->sprite =
      shapeImagesLut && block >= 1 && block <= 8 ? shapeImagesLut->GetSpriteByIndex(variant.value) : emptySprite;
}

Routine CurtainTileExitHandler::OnExit(std::shared_ptr<TileContext>) {
  // While the rope's first link is held, the sign may never sink to the height that ends the rise,
  // so the wait below depends on this break.
  if (chainCtrl) chainCtrl->BreakChain();
  if (!animationCtrl) co_return;
  auto uncovered = std::make_shared<bool>(false);
  animationCtrl->Play({}, [uncovered] { *uncovered = true; });
  co_await Until([uncovered] { return *uncovered; });
}

}  // namespace Kestrel::Visuals
