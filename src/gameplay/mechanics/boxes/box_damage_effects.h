// The burst of a broken box: its pieces are flung apart from a point below its centre, spin, swell and shrink once,
// and fall while the whole effect fades out and then removes itself. The apple crate's lid breaks the same way.
#pragma once

#include "prelude.h"

namespace Engine {
class Body2D;
class ParticleSystem;
}  // namespace Engine

namespace Kestrel {

// The tuning of the burst.
struct BoxConfigDataModel {
  float effectDuration = 2;
  Ease fadeEase = Ease::InExpo;
  float explosiveForceMin = 100, explosiveForceMax = 250;
  float randomTorqueMin = 5, randomTorqueMax = 10;
  float gravityScale = 30, linearDrag = 0.1f, angularDrag = 0.75f;
  Vec2 forceOrigin{0, -140};  // In the effect's space.
  float scaleDuration = 1, scaleTarget = 1.4f;
  Ease scaleEase = Ease::Linear;
  float shakeDuration = 0.3f, shakeStrength = 8;
  int shakeVibrato = 20;
  float baseSpawnDelay = 0.1f;
};

class BoxDamageEffectPieceCtrl : public Component {
 public:
  Handle<Body2D> body;

  // Without tuning, a piece flies harder from the default origin, with a torque from 1 to 10.
  void Explode(const BoxConfigDataModel* config);
};

class BoxDamageEffectCtrl : public Component {
 public:
  using SoundAction = std::function<void()>;

  std::vector<Handle<BoxDamageEffectPieceCtrl>> pieces;
  Handle<ParticleSystem> particles;

  // Without a sound action it plays one of the box-break sounds; without tuning, the defaults.
  void Explode(std::optional<Vec2> worldPosition = std::nullopt, std::shared_ptr<const BoxConfigDataModel> config = {},
               SoundAction sound = {});
};

}  // namespace Kestrel
