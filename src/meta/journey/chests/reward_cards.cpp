/*
 * Carries a reward card from hidden to idle through tweens that run side by side, and fills in an
 * item's count and icon. Init places and hides the card, then FlyToLocation shows it and starts
 * the flight. The end of the path tween leads to OnArrived, which plays the landing effects and
 * raises Landed.
 */
#include "meta/journey/chests/reward_cards.h"

#include "engine/ui/terms.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "gameplay/presentation/visual_databases.h"
#include "kit/core/inventory.h"
#include "meta/journey/inventory/inventory_items.h"

namespace Kestrel {

void BaseRewardAnimationCtrl::Init(float scale, Node& parent, const RewardCardAnimationConfig& config) {
  Node& card = GetNode();
  card.SetParent(parent, Node::Keep::WorldPlace);
  animationConfig = config;
  cardScale = card.scale = Vec2(scale);
  if (canvasGroup) canvasGroup->alpha = 0;
  if (cardWhiteCover) cardWhiteCover->alpha = 1;
  landed_ = false;
}

void BaseRewardAnimationCtrl::FlyToLocation(Vec2 start, Vec2 end, float rotation, int index) {
  const RewardCardAnimationConfig& c = animationConfig;
  cardIndex = index;
  Node& card = GetNode();
  card.position = start;
  // The middle point of the path: from (0, 0) to (200, 100) with an arcHeight of 260 it is (100,
  // 310).
  const Vec2 top = (start + end) * 0.5f + Vec2(0, c.arcHeight);
  Tweens::Path(card, {start, top, end}, c.flightDuration).SetEase(Ease::OutQuad).OnComplete(*this, [this] {
    OnArrived();
  });
  card.scale = Vec2(0);
  // The card settles at the scale that Init stored. By default 0.25 + 0.2 seconds matches the
  // flight's 0.45.
  Tweens::Sequence(card)
      .Append(Tweens::Scale(card, Vec2(c.scaleTo), c.scaleUpDuration).SetEase(c.scaleUpEase))
      .Append(Tweens::Scale(card, cardScale, c.scaleDownDuration).SetEase(c.scaleDownEase));
  card.rotation = 0;
  Tweens::Rotate(card, rotation, c.rotationDuration).SetDelay(c.rotationDelay).SetEase(c.rotationEase);
  WithAudio(&AudioManager::PlayGemSpawns);
  WithAudio(&AudioManager::PlayGemFlyUp, c.flyUpSoundDelayMs);
  if (canvasGroup) canvasGroup->alpha = 1;
}

void BaseRewardAnimationCtrl::OnArrived() {
  const RewardCardAnimationConfig& c = animationConfig;
  if (cardWhiteCover) Tweens::Fade(*cardWhiteCover, 0, c.whiteFadeDuration).SetEase(c.whiteFadeEase);
  if (landedParticle) landedParticle->Play();
  AudioClip clip;
  if (TryGetLandingAudioClip(clip)) WithAudio(&AudioManager::PlaySoundEffect, clip, 1.f);
  WithAudio(&AudioManager::PlayHapticAlone);
  Node& card = GetNode();
  // The delay staggers the cards: at 0.12 seconds a step, index 3 starts bobbing 0.36 seconds
  // after it lands.
  Tweens::MoveY(card, card.position.y + c.idleMovementAmount, c.idleDuration)
      .SetEase(c.idleEase)
      .SetDelay(c.idleExtraDelay * static_cast<float>(cardIndex))
      .SetLoops(kLoopForever, LoopType::Yoyo);
  // Set before the event, so that a listener that asks HasLanded gets true.
  landed_ = true;
  Landed.Raise();
}

void ItemRewardDisplayCtrl::Configure(const Corvane::InventoryItemData& item) {
  if (countText) countText->text = Term("Chests/Count", {{"COUNT", item.Count()}});
  const std::string powerUpId = RewardTypesToPowerUpIdsMapper::GetPowerUpId(item.ItemId);
  const auto visual = GetVisualDataQry::Execute<PowerupVisualData>("powerups", powerUpId);
  // Without a visual the icon stays as it was, but the count is already set.
  if (!visual) return;
  const Sprite sprite = Sprite::Find(visual->powerupSprite);
  if (itemIcon) itemIcon->sprite = sprite;
  if (whiteCardShape) whiteCardShape->sprite = sprite;
}

}  // namespace Kestrel
