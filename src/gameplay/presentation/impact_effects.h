// Small bursts at shapes and taps, and the two effects on the whole screen: the shake and the hit stop. The effects
// configuration switches them.
#pragma once

#include "engine/ui/particles.h"
#include "gameplay/presentation/pool.h"
#include "shared/data/block_looks.h"
#include "shared/palefern/view_ctrls.h"

namespace Kestrel {

struct IData;

struct VfxEvents : StaticState<VfxEvents> {
  Event<> TapCancelled;
  Event<Vec2> ScreenShaking;    // The present offset.
  Event<int, int> ShakeScreen;  // Asks for a shake of this strength and vibrato.
};

// Bursts in a shape's outline and colour.
class BaseShapeEffectCtrl : public Component {
 public:
  Handle<Node> rectTransform;  // Moved onto the shape.
  Handle<ParticleSystem> particleEffect;
  std::shared_ptr<const ColorPaletteLut> colorLut;

 protected:
  bool IsSetUp() const { return rectTransform && particleEffect; }
  void PlayEffect(const IData& shape);
};

// Also plays the bank's sound, for every third shape.
class ShapeSpawnedEffectCtrl : public BaseShapeEffectCtrl {
 protected:
  void OnEnable() override;
  void OnStart() override;

 private:
  void OnShapeSpawned(IData& shape, Node& view);

  int spawnCounter_ = 0;
};

class ShapeDroppedEffectCtrl : public BaseShapeEffectCtrl {
 protected:
  void OnEnable() override;
};

class ScreenTapFeedbackCtrl : public Component {
 public:
  Handle<PoolCtrl> poolCtrl;
  float debounceTime = 0.4f;
  std::string appStateContext = "game";  // The state of the default context in which taps show.

 protected:
  void OnEnable() override;
  void OnStart() override { OnEffectsConfigChanged(); }
  void LateUpdate() override;
  void OnDisable() override { monitoring_ = false; }

 private:
  void OnEffectsConfigChanged();

  bool monitoring_ = false, tapCancelled_ = false;
  float debounceTimer_ = 0;
};

// For a scene to bind to its controls that show no tap; no scene of this game places one.
struct ScreenTapCancelCtrl : Component {
  // A touch that begins in this frame shows nothing.
  void CancelScreenTapVfx() { VfxEvents::Get().TapCancelled.Raise(); }
};

struct ScreenShakeData {
  float duration = 1, delay = 0;
  // From a streak of 1 to one of StreakCap.
  float strengthMin = 8, strengthMax = 16;
  int vibratoMin = 15, vibratoMax = 25;
  float randomness = 66;
  ShakeRandomnessMode mode = ShakeRandomnessMode::Harmonic;
  bool fadeOut = true;
};

// Works out the offset of one shake at a time, on real time, for all the listeners.
class ScreenShakeBroadcastCtrl : public Component {
 public:
  static constexpr int StreakCap = 14;

  ScreenShakeData screenShakeData;

  static int GetStrengthForStreakCount(float minValue, float maxValue, int streakCount);
  // The first few clears of a streak do not shake, unless told to ignore that rule.
  void Shake(int strength, int vibrato, bool ignoreShakeAfterClears);
  void ShakeNew(int strength, int vibrato);

 protected:
  void OnEnable() override;

 private:
  void OnCellsCleared();
  void ResetPosition();

  Vec2 offset_{};
  Tween positionTween_;
};

class ScreenShakeListenerCtrl : public Palefern::BaseUiRectCtrl {
 protected:
  void OnCreate() override { startPosition_ = GetUiRect().position; }
  void OnEnable() override;

 private:
  Vec2 startPosition_{};
};

// Lowers the time scale for a moment of real time. A request during a pause is dropped.
class HitStopCtrl : public Component {
 public:
  void Trigger(float duration);
  void PauseGame();
  void ResumeGame();

 protected:
  // A line that clears while apples fall stops them for a moment.
  void OnEnable() override;
  void OnDisable() override { ResumeGame(); }

 private:
  Routine Pause(float duration);

  std::optional<float> timeScaleBefore_;
};

}  // namespace Kestrel
