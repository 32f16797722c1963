/*
 * Plays the layered flower's entry and gives flower and vine tiles their sprites. OnEnter starts
 * Sprout without waiting for it, so the tile counts as entered while its growth still plays;
 * OnFlowerAnimationComplete then swaps the growth for the static picture. OnEnterInstant goes
 * straight to that end state.
 */
#include "gameplay/mechanics/flowers/flower_tile_handlers.h"

#include "engine/anim/clip.h"
#include "gameplay/core/audio_manager.h"
#include "gameplay/mechanics/flowers/flower_views.h"

namespace Kestrel::Visuals {

void FlowerTileEnterHandler::ShowAnimation(bool shown) {
  if (flowerAnimationRoot) flowerAnimationRoot->SetActive(shown);
  if (animator) animator->SetEnabled(shown);
}

void FlowerTileEnterHandler::OnEnterInstant() {
  GetNode().scale = Vec2(1);
  if (image) image->GetNode().SetActive(true);
  ShowAnimation(false);
}

Routine FlowerTileEnterHandler::OnEnter() {
  GetNode().scale = Vec2(1);
  ShowAnimation(true);
  Sprout();  // Runs on after the entry, which ends here.
  co_return;
}

Routine FlowerTileEnterHandler::Sprout() {
  if (image) image->GetNode().SetActive(false);
  co_await Seconds(0);
  // Without the clip nothing plays here, so the return of the static picture rests on the player
  // finishing this one.
  if (animator && animator->HasClip(kSpawnAnimation)) animator->Play(kSpawnAnimation);
  if (leafBurst) leafBurst->Play();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayFlowersSprout();
}

void FlowerTileEnterHandler::OnFlowerAnimationComplete() {
  ShowAnimation(false);
  if (image) image->GetNode().SetActive(true);
  if (flowerSpawned) flowerSpawned->Play();
}

void FlowerThemer::ApplyTheme(Layered::TileVariant variant) {
  if (!flowerLut) return;
  if (image) image->sprite = flowerLut->GetSpriteForCellValue(variant.value);
  const std::vector<Sprite> pieces = flowerLut->GetAnimationPieceSpritesForCellValue(variant.value);
  // Stops at the shorter list: two images with one sprite change only the first, and an unknown
  // variant leaves the pieces as they were.
  for (std::size_t i = 0; i < std::min(pieces.size(), flowerAnimationPieceImages.size()); ++i)
    if (flowerAnimationPieceImages[i]) flowerAnimationPieceImages[i]->sprite = pieces[i];
}

void VineTileThemer::ApplyTheme(Layered::TileVariant variant) {
  if (themer) themer->ApplyTheme(variant.value);
}

}  // namespace Kestrel::Visuals
