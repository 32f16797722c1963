#include "kit/core/haptics.h"

#include "engine/io/preferences.h"
#include "platform/device.h"

namespace Corvane {
namespace {

using Builder = ShapeBuilderOffOnIntervals;
using Platform::Vibrator;

struct Pulse {
  explicit Pulse(float scale)
      : on(TruncateToInt(Lerp<float>(Builder::FrameOnTimeMin, Builder::FrameOnTimeMax, Sane(scale)))),
        off(TruncateToInt(Lerp<float>(Builder::FrameOffTimeMin, Builder::FrameOffTimeMax, Sane(scale)))) {}

  // A NaN would give a period of zero.
  static float Sane(float scale) { return std::isnan(scale) ? 0 : scale; }
  int Period() const { return on + off; }

  int on, off;
};

struct AndroidFeedback : IHapticFeedback {
  bool HapticFeedbackEnabled() const override { return FeedbackUtils::AreHapticsEnabled(); }
  void SetHapticFeedbackEnabled(bool enabled) override {
    FeedbackUtils::SetHapticsEnabled(enabled);
    // Stopping comes after the setting is stored, and cuts off a vibration already running.
    StopAll();
  }
  bool IsHapticSupported() const override { return true; }
  void TriggerRaw(int duration, float scale) override {
    if (HapticFeedbackEnabled()) Vibrator::Get().TriggerRaw(Builder().Buzz(duration, scale).CreateRaw());
  }
  void TriggerShape(HapticShape shape) override {
    // A shape registered without a vibrator has no id and is ignored here.
    if (shape.id && HapticFeedbackEnabled()) Vibrator::Get().TriggerShape(*shape.id);
  }
  void StopAll() override { Vibrator::Get().StopVibrating(); }
  Builder BuildNewShape() override { return Builder(Vibrator::Get()); }
};

struct NoFeedback : IHapticFeedback {
  bool HapticFeedbackEnabled() const override { return false; }
  void SetHapticFeedbackEnabled(bool enabled) override {
    Log::Warning("Setting haptics to {}, but feedback is not supported", ToText(enabled));
  }
  bool IsHapticSupported() const override { return false; }
  void TriggerRaw(int, float) override {}
  void TriggerShape(HapticShape) override {}
  void StopAll() override {}
  Builder BuildNewShape() override { return Builder(); }
};

}  // namespace

Builder& Builder::Buzz(int duration, float scale) {
  const Pulse pulse(scale);
  // Only whole pulses are added: with a period of 20, a duration of 50 gives two pulses and drops
  // the last 10, and a duration of 5 still gives one.
  for (int count = std::max(duration / pulse.Period(), 1); count > 0; --count)
    timings_.insert(timings_.end(), {pulse.on, pulse.off});
  lastScale_ = scale;
  return *this;
}

Builder& Builder::Ramp(int duration, float startScale, float targetScale) {
  if (duration < MinRampDuration) return Buzz(duration, targetScale);
  // This is the mean period over the ramp. Progress is squared below and averages one third, so
  // the start weighs twice as much as the target: periods of 30 and 15 give (15 + 60) / 3 = 25.
  const int stepLength = CeilToInt((Pulse(targetScale).Period() + 2 * Pulse(startScale).Period()) / 3.f);
  const int steps = duration / stepLength;
  for (int step = 0; step < steps; ++step) {
    const float progress = static_cast<float>(step) / (steps - 1);
    const float scale = Lerp(startScale, targetScale, progress * progress);
    Buzz(stepLength, scale);
    duration -= Pulse(scale).Period();
  }
  // Buzz adds at least one pulse, so the ramp ends at the target strength even when no time is
  // left.
  return Buzz(duration, targetScale);
}

Builder& Builder::Pause(int duration) {
  // The last entry is an off time, after a pulse as well as in an emptied builder, so lengthening
  // it adds silence.
  timings_.back() += duration;
  lastScale_ = 0;
  return *this;
}

HapticShape Builder::Register() {
  // The pattern is taken even without a vibrator, so the builder is empty afterwards in both
  // cases.
  Platform::VibrationPattern pattern = CreateRaw();
  return vibrator_ ? HapticShape{vibrator_->RegisterShape(std::move(pattern))} : HapticShape{};
}

Platform::VibrationPattern Builder::CreateRaw() {
  lastScale_ = 0;
  // The single zero is the leading off time: the next pattern starts with its pulse at once.
  return std::exchange(timings_, {0});
}

std::unique_ptr<IHapticFeedback> HapticFeedbackFactory::Create() {
  constexpr int kFirstApiLevel = 26;
  if (Vibrator::Get().isPresent && Platform::Device::Get().apiLevel >= kFirstApiLevel)
    return std::make_unique<AndroidFeedback>();
  return std::make_unique<NoFeedback>();
}

// Haptics count as enabled until the setting is first stored.
bool FeedbackUtils::AreHapticsEnabled() { return Preferences::GetInt(HapticFeedbackEnabledPrefsKey, 1) > 0; }

void FeedbackUtils::SetHapticsEnabled(bool enabled) {
  Preferences::SetInt(HapticFeedbackEnabledPrefsKey, enabled);
  Preferences::Save();
}

}  // namespace Corvane
