/*
 * Turns a tile's hit points and variant into what the mechanics' own views show, and runs the
 * curtain's exit and the flower's entry. A health handler takes its first value through Initialize
 * and later ones through Set, which for the box and the crate also sets off the effects of a hit.
 * Themers pass the variant to a sprite table or on to the mechanic's themer. Views, images and
 * effects are optional handles, tested before use, so a template may leave some out.
 */
#include "gameplay/presentation/visuals/tiles/mechanic_tile_handlers.h"

#include "engine/anim/clip.h"
#include "gameplay/mechanics/apples/apple_crate_views.h"
#include "gameplay/mechanics/boxes/box_views.h"
#include "gameplay/mechanics/boxes/boxes.h"
#include "gameplay/mechanics/butterflies/butterfly_views.h"
#include "gameplay/mechanics/curtains/curtain_views.h"
#include "gameplay/mechanics/flowers/flower_views.h"
#include "gameplay/presentation/audio_manager.h"
#include "shared/data/block_looks.h"
#include "shared/shell/sequencer.h"

namespace Kestrel::Visuals {

void BoxHealthHandler::Initialize(Layered::TileHp value) {
  if (viewCtrl) viewCtrl->SetBoxSpriteNew(value.value);
}

// The sprite changes before the event goes out, and the event goes out even without a view. It
// carries the value that remains, not the amount lost.
void BoxHealthHandler::Set(Layered::TileHp value, int) {
  Initialize(value);
  BoxMechanicEvents::Get().TriggerBoxBreakEffect.Raise(GetNode().WorldPosition(), value.value);
}

// Entry n is the order for n apples, except entry 0, which serves the full crate. When five drop
// to three, {2, 1, 4, 3, 5} keeps apples 2, 1 and 4 and hides 3 and 5.
const std::array<std::vector<int>, 10> AppleCrateHealthHandler::kReleaseLayouts{{
    {7, 3, 1, 5, 9, 8, 4, 2, 6, 10},
    {1},
    {1, 2},
    {1, 2, 3},
    {1, 2, 3, 4},
    {2, 1, 4, 3, 5},
    {3, 1, 5, 4, 2, 6},
    {4, 1, 2, 6, 5, 3, 7},
    {5, 1, 2, 7, 6, 3, 4, 8},
    {6, 2, 1, 4, 8, 7, 3, 5, 9},
}};

Vec2 AppleCrateHealthHandler::LayoutPosition(int index, int count, Vec2 area) const {
  // Two rows, the first taking the odd apple: a count of 5 gives rows of 3 and 2, and index 3
  // becomes place 0 of the second.
  const int lower = (count + 1) / 2, inRow = index < lower ? lower : count - lower,
            place = index < lower ? index : index - lower;
  const float usableWidth = area.x - 2 * edgePadding, usableHeight = area.y - topPadding - bottomPadding;
  // A single apple needs no gap, and the test also avoids dividing by zero. With the default sizes
  // and an area 320 wide, three in a row get min((296 - 96) / 2, 32) = 32, so they sit at x = -32,
  // 0 and 32.
  const float spacing = inRow >= 2 ? std::min((usableWidth - appleWidth) / (inRow - 1), maxSeparation) : 0;
  const float x = spacing * place - spacing * (inRow - 1) / 2;
  const float y = index < lower ? bottomPadding - usableHeight / 2 + appleWidth / 2
                                : usableHeight / 2 - topPadding - appleWidth / 2;
  return {x, y};
}

void AppleCrateHealthHandler::Initialize(Layered::TileHp value) {
  // Hides the whole crate first, so that apples shown by an earlier, larger count don't stay on.
  for (const auto& apple : apples)
    if (apple) apple->GetNode().SetActive(false);
  const int total = static_cast<int>(apples.size()), count = std::min(value.value, total);
  const std::vector<int>& order = kReleaseLayouts.at(count < 1 || count >= total ? 0 : count);
  const Vec2 area = parentT ? parentT->RectSize() : Vec2(0);
  sortedApples_.clear();
  for (int k = 0; k < std::min<int>(order.size(), total); ++k) {
    if (!apples[k]) continue;
    apples[k]->GetNode().position = LayoutPosition(k, static_cast<int>(order.size()), area);
    apples[k]->GetNode().SetActive(true);
    // The layouts count from 1, hence the subtraction. The list runs from the longest-staying
    // apple to the first to leave, so Set can simply hide its tail.
    sortedApples_.push_back(apples.at(order[k] - 1));
  }
}

void AppleCrateHealthHandler::Set(Layered::TileHp value, int) {
  // A value above the number laid out is ignored altogether: no apple changes and no damage
  // sequence plays.
  if (value.value > std::ssize(sortedApples_)) return;
  for (int i = 0; i < std::ssize(sortedApples_); ++i)
    if (sortedApples_[i]) sortedApples_[i]->GetNode().SetActive(i < value.value);
  PlaySecondaryMotions({sortedApples_.begin(), sortedApples_.begin() + value.value});
  if (damageSequence) damageSequence->Play();
}

Routine AppleCrateHealthHandler::PlaySecondaryMotions(std::vector<Handle<AppleCrateAppleCtrl>> shown) {
  co_await Seconds(delayBeforeStartingAppleSequences);
  const int value = static_cast<int>(shown.size());
  for (int i = 0; i < std::min(5, value); ++i) {
    if (shown[i]) shown[i]->PlaySecondaryMotion();
    // Apples move in pairs five apart. With 7 shown, the steps move 0 and 5, 1 and 6, then 2, 3
    // and 4 alone.
    if (i + 5 < value && shown[i + 5]) shown[i + 5]->PlaySecondaryMotion();
    co_await Seconds(delayBetweenEachAppleSequence);
  }
}

void CurtainHealthHandler::Set(Layered::TileHp value, int) {
  // Kept because AbsorbTile works out the next count from it.
  Hp = value;
  if (goalText) goalText->text = std::to_string(value.value);
}

void CurtainTileAbsorbHandler::AbsorbTile(Vec2 velocity) {
  if (healthHandler) healthHandler->Set({healthHandler->Hp.value - 1}, 1);
  // The count has already dropped here; a zero velocity skips the swing, the particles and the
  // sound.
  if (velocity == Vec2(0)) return;
  if (chainCtrl) chainCtrl->ApplyForce(velocity);
  if (goalVfx) goalVfx->Play();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayCurtainGoalUpdated();
}

void CurtainTileThemer::ApplyTheme(Layered::TileVariant variant) {
  // Cloth and chain are set up before the picture is tested, so a curtain without one still gets
  // them.
  if (animationCtrl) animationCtrl->Init(GetNode().size, GetNode());
  if (chainCtrl) chainCtrl->Init(GetNode(), {}, GetNode().size);
  if (!goalImage) return;
  // The remainder only decides whether there is a picture; the table is asked for the full
  // variant. 2003 leaves 3 and looks up 2003, while 1009 leaves 9 and gets the empty sprite.
  const int block = variant.value % 1000;
  goalImage->sprite =
      shapeImagesLut && block >= 1 && block <= 8 ? shapeImagesLut->GetSpriteByIndex(variant.value) : emptySprite;
}

Routine CurtainTileExitHandler::OnExit(std::shared_ptr<TileContext>) {
  if (chainCtrl) chainCtrl->BreakChain();
  if (!animationCtrl) co_return;
  // Shared by the callback and the wait, so the flag stays valid whichever of them is released
  // last.
  auto uncovered = std::make_shared<bool>(false);
  animationCtrl->Play({}, [uncovered] { *uncovered = true; });
  co_await Until([uncovered] { return *uncovered; });
}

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
  // Stops at the shorter list: with 4 sprites for 6 images, the last two images keep what they
  // had.
  for (std::size_t i = 0; i < std::min(pieces.size(), flowerAnimationPieceImages.size()); ++i)
    if (flowerAnimationPieceImages[i]) flowerAnimationPieceImages[i]->sprite = pieces[i];
}

void ButterflyTileThemer::ApplyTheme(Layered::TileVariant variant) {
  if (themer) themer->ApplyTheme(variant.value);
}

void VineTileThemer::ApplyTheme(Layered::TileVariant variant) {
  if (themer) themer->ApplyTheme(variant.value);
}

}  // namespace Kestrel::Visuals
