// One-job components around particle effects.
#pragma once

#include "engine/ui/particles.h"
#include "prelude.h"

namespace Kestrel {

using ParticleSystems = std::vector<Handle<ParticleSystem>>;

void SetStartColors(const ParticleSystems& systems, Between<Color> color);

class DisableOnParticleSystemComplete : public Component {
 public:
  Handle<ParticleSystem> systemToCheck;
  float checkUpdateTime = 0.5f;

 protected:
  void OnStart() override { Check(); }

 private:
  Routine Check();
};

// A frame after it starts, scales an effect as the rectangle's height is to its base height.
class ScaleUiParticleToRect : public Component {
 public:
  Handle<Node> referenceRect;
  Handle<UiParticle> uiParticle;
  float referenceRectBaseDeltaY = 0;

 protected:
  void OnStart() override;
  void OnDisable() override { uiParticle = nullptr; }
};

struct PlayParticleFromEvent : Component {
  void Play();

  Handle<ParticleSystem> particle;
};

struct PlayUiParticleWithRandomStartColor : Component {
  void Play();

  Handle<UiParticle> uiParticle;
  ParticleSystems particlesToColorize;
  std::vector<Color> colorsToPickFrom;
};

struct SetParticleSystemColorsCtrl : Component {
  void SetColors(Color color) { SetStartColors(particles, color); }

  ParticleSystems particles;
};

}  // namespace Kestrel
