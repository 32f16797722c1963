// Sound. What is playing is worked out from clip lengths and real frame time, never asked of the device, so the game
// behaves alike with a device, without one and in tests. Nothing is decoded or heard until OpenDevice.
#pragma once

#include "engine/core/static_state.h"
#include "engine/scene/component.h"

namespace Engine {

class AudioDevice;
class SoundSystem;
struct Playback;

// A cheap reference to a sound. An empty one tests false and plays nothing.
class AudioClip {
 public:
  struct Data {
    std::string name;
    float length = 0;
    std::filesystem::path file;
  };

  AudioClip() = default;
  // The shipped `sound/<name>.ogg`. Empty, and logged once, when that is missing or damaged.
  static AudioClip Load(const std::string& name);
  static AudioClip Silence(std::string name, float seconds);

  explicit operator bool() const { return data_ != nullptr; }
  bool operator==(const AudioClip&) const = default;
  std::string Name() const { return data_ ? data_->name : ""; }
  float Length() const { return data_ ? data_->length : 0; }

 private:
  friend class Audio;
  std::shared_ptr<const Data> data_;
};

// Plays its own `clip`, and any number of one-shots over it. The clip stops when the source is disabled; one-shots
// ring out, so that a change of scene does not cut off the click that caused it.
class AudioSource : public Component {
 public:
  AudioClip clip;
  bool loop = false;  // Read by Play.
  float pitch = 1;    // The speed of playback. Music, which is streamed, ignores it.

  float Volume() const { return volume_; }
  // Kept within 0 to 1. It also acts on what is already sounding; at 0 that goes on, silently.
  void SetVolume(float volume);

  // Starts `clip` from its beginning.
  void Play();
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
  // This acts on the one-shots too.
  void Stop();
  // While anything started here is sounding.
  bool IsPlaying() const;

 protected:
  void OnDisable() override;

 private:
  float volume_ = 1;
};

class Audio : public StaticState<Audio> {
 public:
  struct Played {
    std::string name;
    float volume;  // The source's, times the scale of the play.
    double time;   // Real seconds.
  };
  static constexpr std::size_t kHistoryLength = 256;

  Audio();
  ~Audio() override;
  void Init();

  // For the real game only. Without a device it logs why, answers false, and the game stays silent.
  bool OpenDevice();
  // Closes and reopens the device, if it is open. Loops begin again and one-shots are cut short.
  void ResetDevice();

  // The latest clips started, oldest first.
  std::deque<Played> history;
  // The names in the history, which is then emptied.
  std::vector<std::string> TakePlayed();

 private:
  friend class AudioClip;
  friend class AudioSource;
  struct Voice {
    Handle<AudioSource> source;
    std::shared_ptr<Playback> playback;
    float volumeScale;
    bool isOneShot;
    double position = 0;
  };

  void Start(AudioSource& source, const AudioClip& clip, float volumeScale, bool isOneShot);
  void Stop(const AudioSource& source, bool oneShotsToo);
  void AdvanceClock();
  void UpdateDevice();

  std::unordered_map<std::string, AudioClip> clips_;
  std::vector<Voice> voices_;
  std::unique_ptr<SoundSystem> system_;
  std::unique_ptr<AudioDevice> device_;
};

}  // namespace Engine
