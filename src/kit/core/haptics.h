// Haptic feedback. The motor is only ever on or off, so strength is rhythm: short buzzes with long gaps feel weak, and
// long buzzes with short gaps feel strong. Durations are milliseconds and scales run from 0 to 1.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "platform/vibrator.h"
#include "prelude.h"

namespace Corvane {

// A pattern that is registered with the motor. The default one is empty and plays nothing.
struct HapticShape {
  std::optional<int> id;
};

class ShapeBuilderOffOnIntervals {
 public:
  static constexpr int MinRampDuration = 200;
  // At the least and at the greatest strength.
  static constexpr int FrameOnTimeMin = 5, FrameOnTimeMax = 30, FrameOffTimeMin = 10, FrameOffTimeMax = 5;

  // Without a motor, every shape is the empty one.
  explicit ShapeBuilderOffOnIntervals(Handle<Platform::Vibrator> vibrator = {}) : vibrator_(std::move(vibrator)) {}

  // At least one pulse.
  ShapeBuilderOffOnIntervals& Buzz(int duration, float scale);
  // Along a square curve: slowly at first, fast at the end.
  ShapeBuilderOffOnIntervals& Ramp(int duration, float startScale, float targetScale);
  ShapeBuilderOffOnIntervals& Ramp(int duration, float targetScale) { return Ramp(duration, lastScale_, targetScale); }
  ShapeBuilderOffOnIntervals& Pause(int duration);

  // Each of these leaves the builder fresh.
  HapticShape Register();
  Platform::VibrationPattern CreateRaw();

 private:
  Handle<Platform::Vibrator> vibrator_;
  Platform::VibrationPattern timings_{0};
  float lastScale_ = 0;
};

struct IHapticFeedback {
  virtual ~IHapticFeedback() = default;
  virtual bool HapticFeedbackEnabled() const = 0;
  virtual void SetHapticFeedbackEnabled(bool enabled) = 0;
  virtual bool IsHapticSupported() const = 0;
  virtual void TriggerRaw(int duration, float scale) = 0;
  virtual void TriggerShape(HapticShape shape) = 0;
  virtual void StopAll() = 0;
  virtual ShapeBuilderOffOnIntervals BuildNewShape() = 0;
};

struct HapticFeedbackFactory {
  // On a device that cannot vibrate, feedback that does nothing.
  static std::unique_ptr<IHapticFeedback> Create();
};

struct FeedbackUtils {
  static constexpr std::string_view HapticFeedbackEnabledPrefsKey = "CRV_HapticFeedback_HapticFeedbackEnabled";

  static bool AreHapticsEnabled();
  static void SetHapticsEnabled(bool enabled);
};

}  // namespace Corvane
