/*
 * Creates the kit's haptic feedback on demand and passes vibrations to it. A configured kind
 * passes the remote switch first, then device support and the player's setting, and reaches the
 * feedback object in HapticState through TriggerRawHapticsCmd. HapticsSupported creates that
 * object, so Vibrate needs no earlier InitHaptic.
 */
#include "shared/services/haptics.h"

#include "shared/data/config_providers.h"
#include "shared/services/logger.h"
#include "shared/services/settings_state.h"
#include "shared/shell/event_hubs.h"

namespace Kestrel {
namespace {

// A std::exception from the kit ends here as an error line such as "[StopAllHaptics] -> text", so
// feedback cannot interrupt the game.
void LogFailure(std::string_view operation, auto call) {
  try {
    call();
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[{}] -> {}", operation, error.what()), LogContext::HapticState);
  }
}

}  // namespace

void HapticState::InitHaptic() {
  // A reference, so the assignment below fills the shared state itself; later calls find it set
  // and return.
  auto& feedback = Get().hapticFeedback_;
  if (feedback) return;
  feedback = Corvane::HapticFeedbackFactory::Create();
  if (feedback->IsHapticSupported()) feedback->SetHapticFeedbackEnabled(true);
}

bool HapticState::HapticsSupported() {
  InitHaptic();
  return Get().hapticFeedback_->IsHapticSupported();
}

void HapticState::TriggerRaw(int durationMs, float scale) {
  if (const auto& feedback = Get().hapticFeedback_)
    LogFailure("TriggerRaw", [&] { feedback->TriggerRaw(durationMs, scale); });
}

void HapticState::StopAllHaptics() {
  if (const auto& feedback = Get().hapticFeedback_) LogFailure("StopAllHaptics", [&] { feedback->StopAll(); });
}

void Vibrate(Vibration vibration) {
  const bool wanted = HapticState::HapticsSupported() && SettingsState::Get().SettingsData.hapticsEnabled;
  // A duration or scale of zero asks for no vibration: 20 ms at scale 0 stops here.
  if (wanted && vibration.durationMs > 0 && vibration.scale > 0)
    TriggerRawHapticsCmd::Execute(vibration.durationMs, vibration.scale);
}

void Vibrate(Vibration HapticConfigValues::* kind) {
  const auto config = CurrentConfig<HapticConfig>();
  if (config->enabled) Vibrate(config->configValues.*kind);
}

void TriggerHapticsOnLineClearPreviewCtrl::OnEnable() {
  Listen(this, BoardClearEvents::Get().LineClearPreviewUpdated, [](ShapeColor, bool active) {
    if (active) Vibrate(&HapticConfigValues::clearPreview);
  });
}

}  // namespace Kestrel
