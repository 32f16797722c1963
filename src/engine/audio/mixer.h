// Adds up what is sounding, on the device's thread. Every change of volume is a short ramp and the sum passes through
// a limiter, so muting or stopping never clicks and a pile of cues never clips.
#pragma once

#include <atomic>
#include <mutex>

#include "engine/audio/audio.h"

namespace Engine {

// One play of a clip: the game's thread sets the controls, and the device's thread follows them.
struct Playback {
  std::shared_ptr<const AudioClip::Data> clip;
  bool loop = false;
  std::atomic<float> volume = 1, pitch = 1;
  std::atomic<bool> stopped = false;

  float WantedGain() const { return stopped ? 0.f : volume.load(); }
};

// Samples are 16-bit, with left and right interleaved.
class Mixer {
 public:
  static constexpr int kRate = 44100;

  // The samples must outlive the mixer.
  void Add(std::shared_ptr<Playback> playback, std::span<const std::int16_t> samples);
  // `buffer` arrives holding the streamed music at full volume, and leaves holding the whole mix.
  void Mix(std::span<std::int16_t> buffer);
  bool IsStreamSilent() const { return streamGain_ == 0; }

  std::atomic<float> wantedStreamGain = 0;
  // Fades everything out and holds it where it is.
  std::atomic<bool> suspended = false;

 private:
  struct Channel {
    std::shared_ptr<Playback> playback;
    std::span<const std::int16_t> samples;
    float gain;
    double frame = 0;
    bool finished = false;
  };

  void MixChannel(Channel& channel);

  std::mutex mutex_;
  std::vector<Channel> channels_;
  std::vector<float> sum_;
  std::atomic<float> streamGain_ = 0;
  float limiterGain_ = 1;
};

}  // namespace Engine
