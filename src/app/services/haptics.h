// The game's layer over the kit's haptic feedback. The raw triggers consult neither the player's setting nor the remote
// switch; Vibrate does, and is what the game's feedback goes through.
#pragma once

#include "kit/core/haptics.h"
#include "prelude.h"

namespace Kestrel {

class HapticState : public StaticState<HapticState> {
 public:
  // Until one of these two has run, the triggers do nothing.
  static void InitHaptic();
  static bool HapticsSupported();

  static void TriggerRaw() { TriggerRaw(Get().RawDuration, Get().RawScale); }
  static void TriggerRaw(int durationMs, float scale);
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

struct Vibration {
  int durationMs;
  float scale;
};

// The app counts as an Android one everywhere, so these are the values for that platform.
struct HapticConfigValues {
  Vibration standard{7, 0.35f}, clearPreview{10, 0.3f}, bigThump{30, 0.3f};
};

struct HapticConfig {
  bool enabled = true;
  HapticConfigValues configValues;
};

// Under the remote key "hapticConfig". Durations and strengths are not remote.
struct GSHapticConfigDTO {
  void Members(JsonMembers& m) { JSON_FIELDS(m, enabled); }

  bool enabled = true;
};

struct HapticConfigFactory {
  static HapticConfig Create(const GSHapticConfigDTO& dto) { return {dto.enabled}; }
};

// If the device can vibrate and the player wants it.
void Vibrate(Vibration vibration);
// The same for a configured kind, which the server can switch off too.
void Vibrate(Vibration HapticConfigValues::* kind);

class TriggerHapticsOnLineClearPreviewCtrl : public Component {
  void OnEnable() override;
};

}  // namespace Kestrel
