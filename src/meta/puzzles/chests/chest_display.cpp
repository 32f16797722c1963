/*
 * Dresses a chest in the art of its rarity and plays its idle, unlock, open, show and hide
 * movements. Configuring shows the shipped sprites at once and then asks for the rarity's bundle,
 * whose callback replaces them when it arrives. The display owns the locked state that decides
 * which lid is visible, and the opening animation changes it through SetLockedStatus. The
 * animations return their tweens so that the caller can wait for each before starting the next.
 * Bundle use is registered per display and has to be released through Dispose before another
 * rarity is taken.
 */
#include "meta/puzzles/chests/chest_display.h"

#include "engine/ui/terms.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/presentation/visual_databases.h"
#include "meta/journey/chests/chest_rarity.h"
#include "meta/puzzles/images/puzzle_visual_data_assets.h"
#include "meta/puzzles/puzzle_chests.h"
#include "shared/content/visual_data_bundles.h"
#include "shared/data/puzzle_visuals.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

// The mapper returns the tier as text, which must begin with a number, as `std::stoi` throws
// otherwise.
int TierOf(std::string_view rarity) { return std::stoi(ChestRarityMapper::GetTier(rarity)); }

}  // namespace

std::string ShippedChestSprite(std::string_view rarity, std::string_view part) {
  return fmt::format("chests/{}_{}", ChestRarityNormalizer::NormalizeRarity(rarity), part);
}

void ChestDisplayCtrl::ConfigureDisplay(std::string rarity, bool isLocked) {
  // Must come before the fields change: it releases the bundle by the old `bundleId_`, which is
  // overwritten below.
  Dispose();
  rarity_ = std::move(rarity);
  isLocked_ = isLocked;
  if (title) title->text = Term("Chests/Title/" + ChestRarityNormalizer::NormalizeRarity(rarity_));
  // The shipped art shows until the bundle's arrives, so that a slow or missing bundle never leaves an empty chest.
  ShowShippedArt();
  bundleId_ = GetAssetBundleIdForGachaRarityQry::Execute(rarity_);
  // Set before the request, so a Dispose that comes while the bundle is still loading also
  // deregisters it.
  isConfigured_ = true;
  VisualDataAssetBundleState::GetRuntimeAssets<GachaVisualDataRuntimeAssets>(
      *this, bundleId_,
      [this](const std::shared_ptr<GachaVisualDataRuntimeAssets>& assets) { OnRuntimeAssetsLoaded(assets); });
}

void ChestDisplayCtrl::OnRuntimeAssetsLoaded(const std::shared_ptr<GachaVisualDataRuntimeAssets>& assets) {
  if (!assets) {
    // An empty id means that no bundle was named for the rarity, so getting no assets is then
    // expected and not logged.
    if (!bundleId_.empty())
      ZentrioLogger::LogError(
          "[GachaChestDisplayCtrl]->[OnRuntimeAssetsLoaded] : No visual data were loaded for " + rarity_ + " gacha",
          LogContext::GachaChestDisplayCtrl);
    return;
  }
  try {
    SetSprite(chestBase, assets->CrateBase);
    SetSprite(chestBaseBack, assets->CrateBaseBack);
    SetSprite(chestClosedLid, assets->CrateClosedLid);
    SetSprite(chestOpenLid, assets->CrateOpenedLid);
    // Applies the present state, not the one first configured: a chest opened while its bundle was
    // loading stays open.
    SetLockedStatus(isLocked_);
    const auto visual =
        GetVisualDataQry::Execute<IQPuzzleGachaRarityVisualDataModel>("iq-puzzle-gacha-rarity", rarity_);
    if (visual && chestGodRay) chestGodRay->position.y = visual->chestEdgeOffsetFromBase;
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[OnRuntimeAssetsLoaded] -> {}", error.what()),
                            LogContext::GachaChestDisplayCtrl);
  }
}

void ChestDisplayCtrl::SetLockedStatus(bool locked) {
  isLocked_ = locked;
  if (chestClosedLid) chestClosedLid->GetNode().SetActive(locked);
  if (chestOpenLid) chestOpenLid->GetNode().SetActive(!locked);
  // The opening raises the god ray; the next chest waits without the last one's.
  if (locked && chestGodRay) chestGodRay->SetActive(false);
}

void ChestDisplayCtrl::Dispose() {
  // The flag allows repeated calls, such as the pop-up's closing followed by OnDestroy, while
  // deregistering only once.
  if (!isConfigured_) return;
  VisualDataAssetBundleState::DeregisterRuntimeAssetUsage(*this, bundleId_);
  isConfigured_ = false;
}

void ChestDisplayCtrl::ShowShippedArt() {
  SetSprite(chestBase, Sprite::Find(ShippedChestSprite(rarity_, "base")));
  SetSprite(chestBaseBack, Sprite::Find(ShippedChestSprite(rarity_, "back")));
  SetSprite(chestClosedLid, Sprite::Find(ShippedChestSprite(rarity_, "lid_closed")));
  SetSprite(chestOpenLid, Sprite::Find(ShippedChestSprite(rarity_, "lid_open")));
  SetLockedStatus(isLocked_);
}

// A picture that the art lacks is switched off rather than left empty.
void ChestDisplayCtrl::SetSprite(const Handle<Image>& image, const Sprite& sprite) {
  if (!image) return;
  image->sprite = sprite;
  image->SetEnabled(static_cast<bool>(sprite));
}

// A call while the idle runs keeps the current wait; RestartIdle begins a new one.
void ChestIdleAnimationCtrl::StartIdle() {
  if (!idle_.IsRunning()) idle_ = Idle();
}

Routine ChestIdleAnimationCtrl::Idle() {
  while (true) {
    // The wait comes first, so a chest rests for 8 to 16 seconds by default before its first
    // wobble.
    co_await Seconds(random_.Range(minIdleTime, maxIdleTime));
    Wobble();
  }
}

Tween ChestIdleAnimationCtrl::Wobble() {
  WithAudio(&AudioManager::PlayChestOpenWobble);
  if (!animator) return {};
  // Starts upright, so the tilt left by an interrupted wobble is not added to the next.
  animator->rotation = 0;
  return Tweens::Punch(*animator, animator->rotation, 6.f, 0.6f, {.vibrato = 8, .elasticity = 0.6f});
}

Tween ChestOpenAnimationCtrl::TriggerAnimation() {
  // Tiers below 1 count as 1. The chest stretches to 1.11 of its width at tier 1 and 1.23 at tier
  // 5, while the ray grows to 0.9 and 1.3.
  const int tier = std::max(TierOf(rarity), 1);
  WithAudio(&AudioManager::PlayChestOpenLatch, 0);
  // Swaps the lids before the check for a node to animate, so the chest opens even without
  // movement.
  if (display) display->SetLockedStatus(false);
  if (!animator) return {};
  animator->scale = Vec2(1);
  Tween open = Tweens::Sequence(*animator)
                   .Append(Tweens::Scale(*animator, Vec2(1.08f + 0.03f * tier, 0.9f), 0.1f).SetEase(Ease::OutQuad))
                   .Append(Tweens::Scale(*animator, Vec2(1), 0.35f).SetEase(Ease::OutElastic));
  if (display && display->chestGodRay) {
    Node& ray = *display->chestGodRay;
    ray.SetActive(true);
    ray.scale = Vec2(0.2f, 0);
    open.Join(Tweens::Scale(ray, Vec2(0.8f + 0.1f * tier), 0.45f).SetEase(Ease::OutBack));
  }
  return open;
}

Tween ChestUnlockAnimationCtrl::TriggerAnimation() {
  Dispose();
  const int tier = std::max(TierOf(rarity), 1);
  // The table starts at 0 and has five names, so tier 3 takes index 2 and the tier must not exceed
  // 5.
  playedState_ = std::string(UnlockStates[tier - 1]);
  KeyTurned.Raise();
  if (!chestParent) {
    // Raised here too, so listeners get both moments even when there is nothing to animate.
    LockSprung.Raise();
    return {};
  }
  // The animation shakes the chest and flashes over it; its own node goes with it.
  Node& flash = chestParent->AddChild(playedState_).Place({}, chestParent->size * 1.5f);
  flash.Add<Image>("fx/glow", kWhite.WithAlpha(0)).additive = true;
  animator_ = flash;
  Node& chest = *chestParent;
  // Kept because the shake moves the chest itself; the callback puts it back exactly here. At tier
  // 1 the shake's strength is 14, at tier 5 it is 30.
  const Vec2 rest = chest.position;
  auto& image = *flash.Get<Image>();
  return Tweens::Sequence(flash)
      .Append(Tweens::Shake(flash, chest.position, 10.f + 4 * tier, 0.45f, {.vibrato = 18 + 2 * tier}))
      .Join(Tweens::Fade(image, 0.9f, 0.45f).SetEase(Ease::InQuad))
      .AppendCallback(flash,
                      [this, &chest, rest] {
                        chest.position = rest;
                        LockSprung.Raise();
                      })
      .Append(Tweens::Fade(image, 0, 0.15f));
}

void ChestUnlockAnimationCtrl::Dispose() {
  if (animator_) animator_->Destroy();
  animator_ = {};
}

Tween ChestContainer::Show() {
  // Ends a hide still under way, which would otherwise pull the scale the other way.
  tween_.Kill();
  Node& node = GetNode();
  node.SetActive(true);
  node.scale = Vec2(0.7f);
  tween_ = Tweens::Scale(node, Vec2(1), 0.25f).SetEase(Ease::OutBack).SetUnscaled();
  return tween_;
}

Tween ChestContainer::Hide() {
  tween_.Kill();
  Node& node = GetNode();
  // The scale returns to 1 only once the node is off, so the chest does not flash back.
  // HideCompleted comes last, when listeners find the container settled.
  tween_ = Tweens::Scale(node, Vec2(0), 0.2f).SetEase(Ease::InBack).SetUnscaled().OnComplete(*this, [this] {
    GetNode().SetActive(false);
    GetNode().scale = Vec2(1);
    HideCompleted.Raise();
  });
  return tween_;
}

}  // namespace Kestrel
