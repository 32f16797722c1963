// The sound output. A short clip is decoded when it is first played and kept; a long one is music, which is streamed
// from its file, one at a time.
#pragma once

#include "engine/audio/mixer.h"

struct Mix_Chunk;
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
  std::map<std::filesystem::path, Mix_Chunk*> decoded_;
  // The next stream waits until the current one has faded out.
  std::shared_ptr<Playback> stream_, nextStream_;
  _Mix_Music* music_ = nullptr;
};

}  // namespace Engine
