/*
 * Mixes the streamed music and the playing clips into the device's buffer. Mix scales the music
 * into `sum_`, has MixChannel add each clip, then limits the sum and writes it back as 16-bit
 * samples. Add runs on the game's thread and shares `channels_` with Mix under the mutex, while
 * the controls are atomics. SoundCache stands apart and takes no lock, so its calls must not
 * overlap.
 */
#include "engine/audio/mixer.h"

namespace Engine {
namespace {

// Per frame: a ramp from 0 to 1 takes 882 frames, or 20 ms.
constexpr float kRampStep = 1 / (0.02f * Mixer::kRate);
constexpr float kLimiterRecovery = 1 / (0.25f * Mixer::kRate);
constexpr float kCeiling = 32000;

// Lands exactly on `wanted`, which the tests for a gain of 0 depend on.
float Ramp(float gain, float wanted) {
  return gain < wanted ? std::min(gain + kRampStep, wanted) : std::max(gain - kRampStep, wanted);
}

}  // namespace

void Mixer::Add(std::shared_ptr<Playback> playback, std::span<const std::int16_t> samples,
                std::shared_ptr<const void> owner) {
  // Starting at the full gain keeps the attack of the clip; ramps serve later changes.
  const float gain = playback->WantedGain();
  const std::lock_guard lock(mutex_);
  // Here rather than in Mix, which must not wait for the allocator.
  std::erase_if(channels_, [](const Channel& channel) { return channel.finished; });
  // Less than one stereo frame would leave MixChannel nothing to index.
  if (samples.size() >= 2) channels_.push_back({std::move(playback), samples, std::move(owner), gain});
}

void Mixer::Mix(std::span<std::int16_t> buffer) {
  const std::lock_guard lock(mutex_);
  sum_.resize(buffer.size());

  const float wanted = suspended ? 0.f : wantedStreamGain.load();
  float gain = streamGain_;
  for (std::size_t i = 0; i + 1 < buffer.size(); i += 2) {
    gain = Ramp(gain, wanted);
    sum_[i] = buffer[i] * gain;
    sum_[i + 1] = buffer[i + 1] * gain;
  }
  streamGain_ = gain;

  for (Channel& channel : channels_) MixChannel(channel);

  for (std::size_t i = 0; i + 1 < buffer.size(); i += 2) {
    // Including kCeiling keeps the ratio at 1 or below and the divisor above zero. A peak of 64000
    // halves the gain at once, and it then climbs back over an eighth of a second. Both sides
    // share the gain, which preserves the balance.
    const float peak = std::max({std::abs(sum_[i]), std::abs(sum_[i + 1]), kCeiling});
    limiterGain_ = std::min(limiterGain_ + kLimiterRecovery, kCeiling / peak);
    buffer[i] = static_cast<std::int16_t>(sum_[i] * limiterGain_);
    buffer[i + 1] = static_cast<std::int16_t>(sum_[i + 1] * limiterGain_);
  }
}

void Mixer::MixChannel(Channel& channel) {
  const Playback& playback = *channel.playback;
  const std::size_t frames = channel.samples.size() / 2;
  const bool stopped = playback.stopped;
  const float wanted = suspended ? 0.f : playback.WantedGain();
  const float step = playback.pitch;

  for (std::size_t i = 0; i + 1 < sum_.size() && !channel.finished; i += 2) {
    channel.gain = Ramp(channel.gain, wanted);
    // A suspended channel returns without advancing, so it resumes at the same frame. One that
    // merely has volume 0 plays on.
    if (channel.gain == 0 && (stopped || suspended)) {
      channel.finished = stopped;
      return;
    }
    const auto before = static_cast<std::size_t>(channel.frame);
    // The last frame blends into the first when looping, and otherwise into itself.
    const std::size_t after = before + 1 < frames ? before + 1 : playback.loop ? 0 : before;
    const auto between = static_cast<float>(channel.frame - before);
    for (int side : {0, 1}) {
      const float from = channel.samples[before * 2 + side], to = channel.samples[after * 2 + side];
      sum_[i + side] += (from + (to - from) * between) * channel.gain;
    }
    channel.frame += step;
    if (channel.frame >= frames) {
      // Keeps the overshoot, so a loop stays in time: 100.5 of 100 frames becomes 0.5.
      channel.frame = std::fmod(channel.frame, frames);
      channel.finished = !playback.loop;
    }
  }
}

SoundCache::Samples SoundCache::Find(const std::filesystem::path& file, const std::function<Samples()>& decode) {
  const auto size = [](const Samples& samples) { return samples ? samples->size() * sizeof(std::int16_t) : 0; };
  if (const auto kept = std::ranges::find(recent_, file, [](const auto& entry) { return entry.first; });
      kept != recent_.end()) {
    recent_.splice(recent_.begin(), recent_, kept);
    return kept->second;
  }
  const Samples& samples = recent_.emplace_front(file, decode()).second;
  bytes_ += size(samples);
  // The newest entry is never dropped, even when it alone exceeds the bound, so the reference
  // returned stays valid.
  while (bytes_ > bytesKept_ && recent_.size() > 1) {
    bytes_ -= size(recent_.back().second);
    recent_.pop_back();
  }
  return samples;
}

}  // namespace Engine
