// The sound output. A short clip is decoded when it is played, and kept while it is among those played last (see
// SoundCache); a long one is music, which is streamed from its file, one at a time.
#pragma once

#include "engine/audio/mixer.h"

struct _Mix_Music;

namespace Engine {

class AudioDevice {
 public:
  // Null, with the reason logged, when there is no output.
  static std::unique_ptr<AudioDevice> Open();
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
