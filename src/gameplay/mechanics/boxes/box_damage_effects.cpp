/*
 * Sets off one burst. The effect places itself, gives every piece the same tuning, starts
 * particles and sound, then fades its group; the fade's end destroys the node. Each piece works
 * alone, drawing its own spin and force and pushing its body away from the shared origin.
 */
#include "gameplay/mechanics/boxes/box_damage_effects.h"

#include "engine/anim/body2d.h"
#include "engine/ui/group.h"
#include "engine/ui/particles.h"
#include "gameplay/core/sound_cues.h"

namespace Kestrel {
namespace {

// The pull from the origin through the piece; none for a piece on the origin itself.
Vec2 DirectionFrom(Vec2 origin, Vec2 piece) {
  // A near-zero offset has no direction, and normalizing it would give NaN. From origin (0, -140)
  // a piece at (36, 0) flies along about (0.25, 0.97).
  const Vec2 offset = piece - origin;
  return glm::length(offset) < 0.00001f ? Vec2() : glm::normalize(offset);
}

}  // namespace

void BoxDamageEffectPieceCtrl::Explode(const BoxConfigDataModel* config) {
  if (!body) return Log::Warning("[JQ][BoxDamageEffectPieceCtrl][Explode] -> {} has no physics body", GetNode().name);
  Random& random = Random::Shared();
  const float torque =
      config ? random.Range(config->randomTorqueMin, config->randomTorqueMax) : random.Range(1.f, 10.f);
  const float force =
      config ? random.Range(config->explosiveForceMin, config->explosiveForceMax) : random.Range(250.f, 300.f);
  const Vec2 origin = config ? config->forceOrigin : Vec2(0, -140);
  if (config) {
    body->gravityScale = config->gravityScale;
    body->linearDamping = config->linearDrag;
    body->angularDamping = config->angularDrag;
  }
  body->AddTorque(random.Value() < 0.5f ? -torque : torque);
  body->AddForce(DirectionFrom(origin, GetNode().position) * force);
  // Two yoyo loops go out and back: by default 1 s each way, as long as the 2 s fade.
  if (config)
    Tweens::Scale(GetNode(), config->scaleTarget, config->scaleDuration)
        .SetEase(config->scaleEase)
        .SetLoops(2, LoopType::Yoyo);
}

void BoxDamageEffectCtrl::Explode(std::optional<Vec2> worldPosition, std::shared_ptr<const BoxConfigDataModel> config,
                                  SoundAction sound) {
  Node& node = GetNode();
  if (worldPosition) node.SetWorldPosition(*worldPosition);
  // From here the tuning is never null, so pieces use its ranges, not their own fallbacks.
  if (!config) config = std::make_shared<BoxConfigDataModel>();
  for (const auto& piece : pieces)
    if (piece) piece->Explode(config.get());
  if (particles) particles->Play();
  if (sound)
    sound();
  else
    WithAudio(&AudioManager::PlayRandomBoxBlockBreaks);

  Tweens::Fade(node.GetOrAdd<Group>(), 0, config->effectDuration).SetEase(config->fadeEase).OnComplete(*this, [this] {
    GetNode().Destroy();
  });
}

}  // namespace Kestrel
