// The game's layer over the kit's haptic feedback. The raw triggers consult neither the player's setting nor the remote
// switch; Vibrate does, and is what the game's feedback goes through.
#pragma once

#include "kit/core/haptics.h"
#include "prelude.h"
#include "shared/data/configs.h"

namespace Kestrel {

class HapticState : public StaticState<HapticState> {
 public:
  // Until one of these two has run, the triggers do nothing.
  static void InitHaptic();
  static bool HapticsSupported();

  static void TriggerRaw() { TriggerRaw(Get().RawDuration, Get().RawScale); }
  static void TriggerRaw(int durationMs, float scale);
  // The game registers no shape of its own, so there is none to play.
  static void TriggerShape() {}
  static void StopAllHaptics();

  int RawDuration = 1000;
  float RawScale = 0.5f;

 private:
  std::unique_ptr<Corvane::IHapticFeedback> hapticFeedback_;
};

struct TriggerRawHapticsCmd {
  static void Execute() { HapticState::TriggerRaw(); }
  static void Execute(int durationMs, float scale) { HapticState::TriggerRaw(durationMs, scale); }
};

struct StopAllHapticsCmd {
  static void Execute() { HapticState::StopAllHaptics(); }
};

// If the device can vibrate and the player wants it.
void Vibrate(Vibration vibration);
// The same for a configured kind, which the server can switch off too.
void Vibrate(Vibration HapticConfigValues::* kind);

class TriggerHapticsOnLineClearPreviewCtrl : public Component {
  void OnEnable() override;
};

}  // namespace Kestrel
