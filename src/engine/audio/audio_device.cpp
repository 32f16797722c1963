/*
 * Opens the sound output through SDL_mixer and plays clips in two ways. Short clips are decoded
 * whole and added to the Mixer, which the library calls after mixing its own music into the
 * buffer. A long clip is parked in `nextStream_`, and Update swaps it in once the mixer has faded
 * the current stream to nothing. Music therefore starts, stops and changes only while Update keeps
 * being called.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

namespace Engine {
namespace {

// In seconds. Past about 23.7, a single stereo clip would outgrow SoundCache::kBytesKept.
constexpr float kLongestDecodedClip = 20;
constexpr int kBufferFrames = 512;

void MixInto(void* mixer, Uint8* bytes, int length) {
  // SDL gives the length in bytes: 2048 of them are 1024 samples, or 512 stereo frames.
  static_cast<Mixer*>(mixer)->Mix({reinterpret_cast<std::int16_t*>(bytes), length / sizeof(std::int16_t)});
}

// ALSA prints many lines while it looks for a card that is not there.
class QuietTerminal {
 public:
  // `terminal_` is initialized before this body runs, so it holds the real stderr and not the
  // redirected one.
  QuietTerminal() {
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDERR_FILENO);
    close(nowhere);
  }
  ~QuietTerminal() {
    dup2(terminal_, STDERR_FILENO);
    close(terminal_);
  }

 private:
  int terminal_ = dup(STDERR_FILENO);
};

}  // namespace

SoundSystem::SoundSystem()
    : started([] {
        const QuietTerminal quiet;
        return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
      }()) {}

SoundSystem::~SoundSystem() {
  if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<AudioDevice> AudioDevice::Open(const SoundSystem& system) {
  bool opened = system.started;
  if (opened) {
    const QuietTerminal quiet;
    // The final 0 allows no change of format: SDL converts for the hardware, and Mix can rely on
    // 16-bit stereo at kRate.
    opened = Mix_OpenAudioDevice(Mixer::kRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) == 0;
  }
  if (!opened) {
    Log::Warning("No sound device, so the game is silent: {}", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<AudioDevice> device(new AudioDevice);
  // The library's own channels have neither pitch nor smooth changes of volume, so it only decodes and streams.
  Mix_SetPostMix(MixInto, &device->mixer_);
  return device;
}

// The hook points into `mixer_`, so it is removed before the members are destroyed.
AudioDevice::~AudioDevice() {
  Mix_HaltMusic();
  Mix_SetPostMix(nullptr, nullptr);
  Mix_FreeMusic(music_);
  Mix_CloseAudio();
  Mix_Quit();
}

void AudioDevice::Play(std::shared_ptr<Playback> playback) {
  const AudioClip::Data& clip = *playback->clip;
  if (clip.file.empty()) return;
  if (clip.length > kLongestDecodedClip) {
    // A stream still waiting here is replaced, so of several requested during one fade the last is
    // heard.
    nextStream_ = std::move(playback);
    return;
  }
  // The lambda runs when the cache has no entry for the file. Its null is cached too, which keeps
  // a damaged file from being decoded and logged at every play.
  const SoundCache::Samples samples = decoded_.Find(clip.file, [&]() -> SoundCache::Samples {
    Mix_Chunk* chunk = Mix_LoadWAV(clip.file.c_str());
    if (!chunk) {
      Log::Error("Cannot decode {}: {}", clip.file.string(), Mix_GetError());
      return nullptr;
    }
    const auto* from = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    auto decoded = std::make_shared<const std::vector<std::int16_t>>(from, from + chunk->alen / sizeof(std::int16_t));
    Mix_FreeChunk(chunk);
    return decoded;
  });
  // Passed twice: as the span to read, and as the owner that keeps it alive if the cache lets it
  // go.
  if (samples) mixer_.Add(std::move(playback), *samples, samples);
}

void AudioDevice::SetSuspended(bool suspended) {
  mixer_.suspended = suspended;
  if (!suspended) return;
  // No frame will come to pause the stream after its fade, so wait for that here. The next frame resumes it.
  for (int tries = 0; tries < 10 && !mixer_.IsStreamSilent(); ++tries) SDL_Delay(5);
  Mix_PauseMusic();
}

void AudioDevice::Update() {
  const auto isEnding = [this] { return nextStream_ || (stream_ && stream_->stopped); };
  // After the swap `nextStream_` is empty, so the isEnding below judges the new stream.
  if (isEnding() && mixer_.IsStreamSilent()) ChangeStream();
  if (!stream_) return;

  mixer_.wantedStreamGain = isEnding() ? 0 : stream_->WantedGain();
  if (!mixer_.suspended)
    Mix_ResumeMusic();
  else if (mixer_.IsStreamSilent())
    Mix_PauseMusic();
}

void AudioDevice::ChangeStream() {
  mixer_.wantedStreamGain = 0;
  Mix_FreeMusic(std::exchange(music_, nullptr));
  stream_ = std::exchange(nextStream_, nullptr);
  if (!stream_) return;
  // If this fails, `stream_` stays set, so the load is not repeated every frame.
  music_ = Mix_LoadMUS(stream_->clip->file.c_str());
  if (!music_ || Mix_PlayMusic(music_, stream_->loop ? -1 : 1) != 0)
    Log::Error("Cannot stream {}: {}", stream_->clip->file.string(), Mix_GetError());
}

}  // namespace Engine
