// Rockets that fly along a curve and burst in their own colours. Each is made for its launch and destroyed when done.
#pragma once

#include "gameplay/presentation/particle_helpers.h"

namespace Kestrel {

struct FireworksEffectData {
  float speedInPixelsPerSecond = 1500;
  Vec2 curveMidOffset{};
  Ease ease = Ease::OutQuad;
  Color glowColor, motesMinColor, motesMaxColor;
};

struct FireworksSequenceData {
  Handle<Node> startRect, endRect;
  float delayTime = 0;  // From the previous launch.
  FireworksEffectData fireworksEffectData;
};

struct FireworksExplosionCtrl : Component {
  void Play(const FireworksEffectData& effectData);

  Handle<UiParticle> uiParticle;
  Handle<ParticleSystem> lifetimeCheck;  // The burst is destroyed when this has died out.
  ParticleSystems singleColorSystems, minMaxColorSystems;
};

class FireworksEffectCtrl : public Component {
 public:
  Handle<UiParticle> uiParticle;
  Handle<ParticleSystem> trailSystem;
  Template fireworksExplosionTemplate;

  // `to` is in its parent's space.
  void Play(Vec2 to, const FireworksEffectData& fireworkData);

 private:
  void Burst(const FireworksEffectData& fireworkData);

  Tween pathTween_;
};

class FireworksSequenceCtrl : public Component {
 public:
  Handle<Node> container;
  std::vector<FireworksSequenceData> fireworksSequence;
  Template fireworksTemplate;

  // Each call is a run of its own.
  Routine Play();
};

}  // namespace Kestrel
