// The cards that fly out of an opened chest, one for each thing it held. A card arcs from the chest to its place,
// growing and turning on the way, lands with a flash and a sound, then bobs until the pop-up closes.
#pragma once

#include "engine/audio/audio.h"
#include "engine/ui/particles.h"
#include "prelude.h"

namespace Corvane {
class InventoryItemData;
}

namespace Kestrel {

// The flight's settings.
struct RewardCardAnimationConfig {
  float arcHeight = 260;
  float scaleTo = 1.25f, scaleUpDuration = 0.25f, scaleDownDuration = 0.2f;
  Ease scaleUpEase = Ease::OutQuad, scaleDownEase = Ease::InOutQuad;
  float flightDuration = 0.45f;
  float rotationDelay = 0.05f, rotationDuration = 0.35f;
  Ease rotationEase = Ease::OutBack;
  float whiteFadeDuration = 0.3f;
  Ease whiteFadeEase = Ease::OutQuad;
  float idleExtraDelay = 0.12f, idleMovementAmount = 12, idleDuration = 0.9f;
  Ease idleEase = Ease::InOutSine;
  int flyUpSoundDelayMs = 40;
};

class BaseRewardAnimationCtrl : public Component {
 public:
  Handle<Group> canvasGroup, cardWhiteCover;
  Handle<ParticleSystem> landedParticle;
  RewardCardAnimationConfig animationConfig;
  Vec2 cardScale{1, 1};
  int cardIndex = 0;
  Event<> Landed;

  // Moves the card under the parent where it stands, sized and hidden behind its white cover.
  void Init(float scale, Node& parent, const RewardCardAnimationConfig& config);
  void FlyToLocation(Vec2 start, Vec2 end, float rotation, int index);
  bool HasLanded() const { return landed_; }

 protected:
  // The sound of the landing, if the card has one of its own.
  virtual bool TryGetLandingAudioClip(AudioClip& /*clip*/) { return false; }

 private:
  void OnArrived();

  bool landed_ = false;
};

class ItemRewardAnimationCtrl : public BaseRewardAnimationCtrl {};

class ItemRewardDisplayCtrl : public Component {
 public:
  Handle<Image> whiteCardShape, itemIcon;
  Handle<Text> countText;

  // The count, and the power-up's icon when the item names one.
  void Configure(const Corvane::InventoryItemData& item);
};

}  // namespace Kestrel
