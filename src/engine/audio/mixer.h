// Adds up what is sounding, on the device's thread. Every change of volume is a short ramp and the sum passes through
// a limiter, so muting or stopping never clicks and a pile of cues never clips.
#pragma once

#include <atomic>
#include <list>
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

  // The samples must outlive the mixer, or `owner` keep them until they have finished sounding.
  void Add(std::shared_ptr<Playback> playback, std::span<const std::int16_t> samples,
           std::shared_ptr<const void> owner = nullptr);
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
    std::shared_ptr<const void> owner;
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

// The decoded samples of the short clips that were played last, within a bound of bytes: a clip played again soon is
// not decoded again, and the least recently played are let go past the bound. A clip goes on sounding where it plays
// after it is let go, since that holds its samples too.
class SoundCache {
 public:
  using Samples = std::shared_ptr<const std::vector<std::int16_t>>;
  // 24 s of stereo sound; the longest clip that is decoded rather than streamed fits in it.
  static constexpr std::size_t kBytesKept = 4 << 20;

  explicit SoundCache(std::size_t bytesKept = kBytesKept) : bytesKept_(bytesKept) {}

  // The samples of the file, decoded unless they are kept. A file that fails to decode (null) is not tried again.
  Samples Find(const std::filesystem::path& file, const std::function<Samples()>& decode);

 private:
  std::size_t bytesKept_, bytes_ = 0;
  std::list<std::pair<std::filesystem::path, Samples>> recent_;  // The last played first.
};

}  // namespace Engine
