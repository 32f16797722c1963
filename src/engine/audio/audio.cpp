/*
 * Plays sounds for audio sources and keeps account of what is playing, with or without an output
 * device. A source's calls end in Audio::Start and Audio::Stop, which keep a list of voices; each
 * voice shares a Playback with the device. Every frame AdvanceClock moves the voices on and
 * removes those that have ended, and UpdateDevice passes on the sources' current volume and pitch.
 */
#include "engine/audio/audio.h"

#include <fstream>

#include "engine/audio/audio_device.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/io/resources.h"
#include "engine/scene/app.h"

namespace Engine {
namespace {

// Starts from the last byte, the most significant: 44 AC gives 0xAC44, which is 44100. The cast
// keeps bytes from 0x80 up from turning negative. At most eight bytes fit.
std::uint64_t LittleEndian(std::string_view bytes) {
  std::uint64_t value = 0;
  for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) value = value << 8 | static_cast<unsigned char>(*byte);
  return value;
}

// The first page of an Ogg Vorbis file gives its sample rate, and the last one the number of samples.
std::optional<float> ReadLength(const std::filesystem::path& file) {
  // No page is longer than kLongestPage, so the last one begins within that distance of the file's
  // end.
  constexpr std::streamoff kFirstPage = 58, kLongestPage = 65307;
  constexpr std::size_t kCodecAt = 28, kRateAt = 40, kSamplesAt = 6;
  // The lengths are given because the marks contain a zero byte, at which a plain literal would be
  // cut off.
  constexpr std::string_view kLastPageMark{"OggS\0\4", 6}, kContinuedLastPageMark{"OggS\0\5", 6};

  std::ifstream in(file, std::ios::binary | std::ios::ate);
  // The file is opened at its end, so this is its size. It is -1 for a file that cannot be opened,
  // which the next line turns away as too short.
  const std::streamoff size = in.tellg();
  if (size < kFirstPage) return {};
  std::string head(kFirstPage, 0), tail(std::min(size, kLongestPage), 0);
  in.seekg(0).read(head.data(), kFirstPage);
  in.seekg(size - std::ssize(tail)).read(tail.data(), std::ssize(tail));

  std::size_t page = tail.rfind(kLastPageMark);
  if (page == tail.npos) page = tail.rfind(kContinuedLastPageMark);
  const std::uint64_t rate = LittleEndian(head.substr(kRateAt, 4));
  // Covers failed reads as well, and keeps a rate of 0 out of the division.
  if (!in || head.substr(kCodecAt, 7) != "\1vorbis" || page == tail.npos || rate == 0) return {};
  // 441000 samples at a rate of 44100 make 10 seconds.
  return static_cast<double>(LittleEndian(tail.substr(page + kSamplesAt, 8))) / rate;
}

}  // namespace

AudioClip AudioClip::Load(const std::string& name) {
  // A failure is remembered too: a missing sound is logged once, and later calls return the same
  // empty clip.
  const auto [entry, isNew] = Audio::Get().clips_.try_emplace(name);
  if (isNew) {
    const std::filesystem::path file = Resources::Path("sound/" + name + ".ogg");
    if (const std::optional<float> length = ReadLength(file))
      entry->second.data_ = std::make_shared<Data>(name, *length, file);
    else
      Log::Error("The sound {} is missing or damaged", file.string());
  }
  return entry->second;
}

// Has a length but no file, and is not entered among the loaded clips.
AudioClip AudioClip::Silence(std::string name, float seconds) {
  AudioClip clip;
  clip.data_ = std::make_shared<Data>(std::move(name), seconds);
  return clip;
}

// Not-a-number becomes silence, since clamping cannot be relied on to remove it.
void AudioSource::SetVolume(float volume) { volume_ = std::isnan(volume) ? 0 : Clamp01(volume); }

void AudioSource::Play() {
  // Only the source's main sound starts over; its one-shots play on.
  Audio::Get().Stop(*this, false);
  Audio::Get().Start(*this, clip, 1, false);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  Audio::Get().Start(*this, oneShot, volumeScale, true);
}

void AudioSource::Stop() { Audio::Get().Stop(*this, true); }

// Asks the voices and not the device, so it also works without one. One-shots count.
bool AudioSource::IsPlaying() const {
  const auto& voices = Audio::Get().voices_;
  return std::any_of(voices.begin(), voices.end(), [this](const auto& voice) { return voice.source.Get() == this; });
}

void AudioSource::OnDisable() { Audio::Get().Stop(*this, false); }

Audio::Audio() = default;
Audio::~Audio() = default;

void Audio::Init() {
  AppEvents& app = AppEvents::Get();
  app.OnBeginFrame.Subscribe(*this, &Audio::AdvanceClock);
  app.OnLayout.Subscribe(*this, &Audio::UpdateDevice);
  app.OnPause.Subscribe(*this, [this](bool paused) {
    if (device_) device_->SetSuspended(paused);
  });
}

bool Audio::OpenDevice() {
  if (device_) return true;
  // A sound system that failed to start is made anew at each attempt.
  if (!system_ || !system_->started) system_ = std::make_unique<SoundSystem>();
  device_ = AudioDevice::Open(*system_);
  if (!device_) return false;
  // A new device has missed the last pause event, so it is told the present state.
  device_->SetSuspended(AppEvents::Get().isPaused);
  // Only loops are taken up by a new device. Other sounds under way just run out on the clock.
  for (const Voice& voice : voices_)
    if (voice.playback->loop) device_->Play(voice.playback);
  return true;
}

void Audio::ResetDevice() {
  if (!device_) return;
  // The old device is closed before the new one is opened. If that fails, the voices go on without
  // a device.
  device_.reset();
  OpenDevice();
}

std::vector<std::string> Audio::TakePlayed() {
  std::vector<std::string> names;
  // The history is emptied as it is taken, so each sound is reported once.
  for (Played& played : std::exchange(history, {})) names.push_back(std::move(played.name));
  return names;
}

void Audio::Start(AudioSource& source, const AudioClip& clip, float volumeScale, bool isOneShot) {
  if (!clip) return;
  const auto playback = std::make_shared<Playback>();
  playback->clip = clip.data_;
  playback->loop = source.loop && !isOneShot;
  playback->volume = source.Volume() * volumeScale;
  // A negative pitch counts as 0, at which the sound stands still.
  playback->pitch = std::max(0.f, source.pitch);
  voices_.push_back({source, playback, volumeScale, isOneShot});

  // The oldest entry makes room, so the history never outgrows its limit.
  if (history.size() == kHistoryLength) history.pop_front();
  history.push_back({clip.Name(), playback->volume, Time::Get().real});
  if (device_) device_->Play(playback);
}

void Audio::Stop(const AudioSource& source, bool oneShotsToo) {
  std::erase_if(voices_, [&](const Voice& voice) {
    if (voice.source.Get() != &source || (voice.isOneShot && !oneShotsToo)) return false;
    // The device shares this Playback and learns of the stop from the flag, as the voice itself is
    // gone afterwards.
    voice.playback->stopped = true;
    return true;
  });
}

// A voice that ends here is not stopped: the device runs a little behind, and plays it to its last sample.
void Audio::AdvanceClock() {
  if (AppEvents::Get().isPaused) return;
  // Real time counts, whatever the game's time scale. At pitch 2 a clip of 3 seconds is over after
  // 1.5.
  for (Voice& voice : voices_) voice.position += Time::Get().unscaledDelta * voice.playback->pitch;
  std::erase_if(voices_, [](const Voice& voice) {
    return !voice.playback->loop && voice.position >= voice.playback->clip->length;
  });
}

void Audio::UpdateDevice() {
  for (const Voice& voice : voices_) {
    // A voice whose source is gone keeps its last volume and pitch.
    if (!voice.source) continue;
    voice.playback->volume = voice.source->Volume() * voice.volumeScale;
    voice.playback->pitch = std::max(0.f, voice.source->pitch);
  }
  if (device_) device_->Update();
}

}  // namespace Engine
