// The sound output. A short clip is decoded when it is played, and kept while it is among those played last (see
// SoundCache); a long one is music, which is streamed from its file, one at a time.
#pragma once

#include "engine/audio/mixer.h"

struct _Mix_Music;

namespace Engine {

// The library's sound system, started while one is held, unless `started` is false. Stopping it waits for the
// library's thread that looks for new devices, which sleeps a tenth of a second at a time, so the app holds it from its
// first open to its end, through a device that failed to open and a device reopened: no frame waits for that thread.
class SoundSystem {
 public:
  SoundSystem();
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  const bool started;
};

class AudioDevice {
 public:
  // Null, with the reason logged, when there is no output.
  static std::unique_ptr<AudioDevice> Open(const SoundSystem& system);
  ~AudioDevice();

  void Play(std::shared_ptr<Playback> playback);
  void SetSuspended(bool suspended);
  // Once a frame: makes the stream follow its controls.
  void Update();

 private:
  AudioDevice() = default;
  void ChangeStream();

  Mixer mixer_;
  SoundCache decoded_;
  // The next stream waits until the current one has faded out.
  std::shared_ptr<Playback> stream_, nextStream_;
  _Mix_Music* music_ = nullptr;
};

}  // namespace Engine
