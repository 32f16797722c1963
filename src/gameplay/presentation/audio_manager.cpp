/*
 * Plays the game's sounds, music and haptics. Most of the named methods come down to
 * PlaySoundEffect on one source plus a vibration, with delays given in milliseconds and scheduled
 * on this component. Line clears have a source of their own, so their overlap can be judged
 * separately, and music has a third, whose volume is raised by at most one fade routine at a time.
 * The last effect started is remembered, which lets the bank's spawn sound give way to a running
 * stinger.
 */
#include "gameplay/presentation/audio_manager.h"

#include "engine/core/random_streams.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "shared/services/haptics.h"
#include "shared/services/logger.h"
#include "shared/services/settings_state.h"

namespace Kestrel {
namespace {

const SettingsDataModel& Settings() { return SettingsState::Get().SettingsData; }

// Dividing by 1000.0 keeps the fraction: 250 becomes 0.25, where whole-number division would give
// 0.
double InSeconds(int milliseconds) { return milliseconds / 1000.0; }

// An empty list gives an empty clip, which PlaySoundEffect ignores. Unless the caller passes
// another source, the draw advances the shared one.
AudioClip Pick(const AudioManager::Clips& clips, Random& random = Random::Shared()) {
  return clips.empty() ? AudioClip() : random.Pick(clips);
}

int CurrentStreakCount() {
  const auto& engine = IGameplayCompatibility::Instance();
  return engine ? engine->GetStreakInfo().StreakCount : 0;
}

constexpr float kFixedHapticScale = 0.1f;

}  // namespace

void AudioManager::OnCreate() {
  SceneComponentInstance::OnCreate();
  ApplyInitialSettings();
}

void AudioManager::PlaySoundEffect(const AudioClip& clip, float volumeScale) {
  // Returning here also keeps audioClipBeingPlayed_ at the last real clip.
  if (!clip) return;
  audioClipBeingPlayed_ = clip;
  soundEffectSource->PlayOneShot(clip, volumeScale);
}

void AudioManager::PlaySoundEffectDelayed(const AudioClip& clip, int soundDelay, float volumeScale) {
  // A delay of 0 or less plays within this call. Otherwise the clip is captured by copy, so the
  // caller's reference need not last until then.
  if (soundDelay < 1)
    PlaySoundEffect(clip, volumeScale);
  else
    After(*this, InSeconds(soundDelay), [=, this] { PlaySoundEffect(clip, volumeScale); });
}

// Silent when voices are off or the name is unknown; of several clips with one name, the first is
// played.
void AudioManager::PlayVoByName(std::string_view voName) {
  if (!Settings().voiceEnabled || voName.empty()) return;
  const auto found = std::find_if(voiceOvers.begin(), voiceOvers.end(), [&](auto& vo) { return vo.Name() == voName; });
  if (found != voiceOvers.end()) PlayVo(*found);
}

void AudioManager::PlayStinger(const AudioClip& stinger, int delayTimeMs) {
  if (!stinger) return;
  // Music goes quiet at once, even if the stinger itself is delayed. With a delay of 500 ms and a
  // 2 s clip the fade begins 2.5 s from now.
  MuteMusicVolume();
  PlaySoundEffectDelayed(stinger, delayTimeMs);
  if (Settings().musicEnabled)
    After(*this, InSeconds(delayTimeMs) + stinger.Length(), [this] { FadeMusicIn(postStingerMusicFadeInTime); });
  else
    ZentrioLogger::Log("[AudioManager] -> DelayMusicFadeInBegin() -> music is disabled");
}

void AudioManager::PlayLineClearEffect(const AudioClip& audioClip, float volumeScale, bool allowOverlaps) {
  if (!audioClip) return;
  const int count = CurrentStreakCount();
  const bool isPlaying = clearStingerSource->IsPlaying();
  // Beyond the last level every streak plays the same clip, which the repeat check below would
  // swallow. With 8 levels, streaks 7 and 8 both use index 7; the step from 7 to 8 is let through
  // while the clip still sounds, but a second call at 8 is dropped unless overlaps are allowed.
  // The count comes from the engine, not from the caller.
  const bool climbsPastLastLevel = isPlaying && count >= std::ssize(streakLevels) && count == previousStreakCount_ + 1;
  if (!climbsPastLastLevel) {
    if (!allowOverlaps && isPlaying && audioClip == lastPlayedStinger_) return;
    lastPlayedStinger_ = audioClip;
  }
  previousStreakCount_ = count;
  clearStingerSource->PlayOneShot(audioClip, volumeScale);
}

// Streak 0 is silent, so index 0 is not used here: streak 1 plays index 1. Higher streaks stay on
// the last entry, so with 8 levels a streak of 12 plays index 7.
void AudioManager::TriggerStreakAudio(int streakCount, bool allowOverlaps) {
  if (streakCount < 0)
    ZentrioLogger::LogError(
        fmt::format("[JQ][AudioManager][TriggerStreakAudio] -> streakCount: {}. Error: no such level", streakCount));
  else if (streakCount > 0)
    PlayLineClearEffect(streakLevels[std::min<std::size_t>(streakCount, streakLevels.size() - 1)], 1, allowOverlaps);
}

// The source starts even with music disabled; the setting decides only about the fade. The volume
// is not lowered first, so a source already at full volume has nothing to fade.
void AudioManager::PlayMusic(const AudioClip& clip) {
  musicSource->loop = true;
  musicSource->clip = clip;
  musicSource->Play();
  if (Settings().musicEnabled) FadeMusicIn(postStingerMusicFadeInTime);
}

void AudioManager::PlayInMenuMusic() {
  // Menu music that is already running is left alone instead of starting over.
  if (!musicSource->IsPlaying() || musicSource->clip != menuMusic) PlayMusic(menuMusic);
}

void AudioManager::PlayInGameMusic() {
  if (musicList.empty()) return;
  // Drawn on every call, even while a track plays; a different draw switches the music, the same
  // one lets it run on.
  const AudioClip track = Pick(musicList);
  if (!musicSource->IsPlaying() || musicSource->clip != track) PlayMusic(track);
}

void AudioManager::FadeMusicIn(float fadeTime) {
  // Two routines at once would both add to the volume and shorten the fade.
  StopFadeMusicRoutine();
  fadeMusicRoutine_ = FadeMusic(fadeTime);
}

Routine AudioManager::FadeMusic(float fadeTime) {
  while (musicSource->Volume() < 1 && Settings().musicEnabled) {
    // Each frame adds its share of the full range: with a fade time of 2 s, a 0.1 s frame adds
    // 0.05. Silence to full thus takes 2 s, and starting from half takes 1 s. A time of 0 or less
    // jumps straight to full. Switching music off ends the loop at its next check.
    musicSource->SetVolume(fadeTime > 0 ? musicSource->Volume() + Time::Get().delta / fadeTime : 1);
    if (!musicSource->IsPlaying()) musicSource->Play();
    co_await NextFrame();
  }
}

void AudioManager::MuteMusicVolume() {
  // A fade left running would raise the volume again on its next step.
  StopFadeMusicRoutine();
  musicSource->SetVolume(0);
}

void AudioManager::UnmuteMusicVolume() {
  // Needed here because SetMusicState stops the fade only when music is being disabled.
  StopFadeMusicRoutine();
  SetMusicState(Settings().musicEnabled);
}

void AudioManager::SetMusicState(bool isEnabled) {
  SetAudioSourceEnabled(*musicSource, isEnabled);
  if (!isEnabled) StopFadeMusicRoutine();
}

void AudioManager::SetSoundState(bool isEnabled) {
  SetAudioSourceEnabled(*soundEffectSource, isEnabled);
  // Line clears play on their own source, so it has to follow the same sound setting.
  SetAudioSourceEnabled(*clearStingerSource, isEnabled);
}

void AudioManager::ApplyInitialSettings() {
  SetMusicState(Settings().musicEnabled);
  SetSoundState(Settings().soundEnabled);
  SetVoiceState(Settings().voiceEnabled);
}

void AudioManager::PlayHapticWithSound() { Vibrate(&HapticConfigValues::standard); }
void AudioManager::PlayBigThumpHaptic() { Vibrate(&HapticConfigValues::bigThump); }
void AudioManager::PlayPulsingHaptic() { Vibrate({50, kFixedHapticScale}); }
void AudioManager::PlayTinyLittleHaptic() { Vibrate({20, kFixedHapticScale}); }
void AudioManager::PlayScrollHaptic() { Vibrate({5, kFixedHapticScale}); }

void AudioManager::PlaySoundHapticDelayed(int hapticDelay) {
  // Unlike a delayed sound, the haptic goes through the scheduler even when the delay is 0.
  After(*this, InSeconds(hapticDelay), [this] { PlayHapticWithSound(); });
}

void AudioManager::PlayBigThumpHapticDelayed(int hapticDelay) {
  After(*this, InSeconds(hapticDelay), [this] { PlayBigThumpHaptic(); });
}

// Gives two pulses 0.1 s apart and then ends by itself.
void AudioManager::StartTickingHaptic() {
  PlayPulsingHaptic();
  After(*this, 0.1, [this] { PlayPulsingHaptic(); });
}

void AudioManager::PlayWithHaptic(const AudioClip& clip, float volumeScale) {
  PlaySoundEffect(clip, volumeScale);
  PlayHapticWithSound();
}

void AudioManager::PlayWithTwoHaptics(const AudioClip& clip) {
  PlayWithHaptic(clip);
  PlaySoundHapticDelayed(120);
}

void AudioManager::PlayAwardLandLobby() {
  PlaySoundEffect(awardLandLobbyReveal);
  PlayBigThumpHaptic();
}

void AudioManager::PlayPowerupAnvilLanding() {
  PlaySoundEffect(powerupAnvilLanding);
  PlayBigThumpHaptic();
}

void AudioManager::PlayLeaderboardScrollTickWithHaptics() {
  PlaySoundEffect(scrollTick);
  PlayScrollHaptic();
}

void AudioManager::PlayIQPuzzleCompleteStinger() {
  PlayStinger(iqPuzzleCompleteStinger);
  PlayBigThumpHaptic();
}

void AudioManager::PlayIQGrandCollectionCompleteStinger() {
  PlayStinger(iqGrandCollectionCompleteStinger);
  PlayBigThumpHaptic();
}

void AudioManager::ClassicBestEverStingers(int delayTimeMs) {
  PlaySoundEffectDelayed(classicBestEverStinger, delayTimeMs);
  // The thump trails the start of the stinger by 250 ms: a delay of 500 puts it at 750.
  PlayBigThumpHapticDelayed(delayTimeMs + 250);
}

void AudioManager::PlayFireworksFly(int delayTimeMs) {
  PlaySoundEffectDelayed(fireworksFly, delayTimeMs);
  PlaySoundHapticDelayed(delayTimeMs);
}

void AudioManager::PlayFireworksExplode(int delayTimeMs) {
  PlaySoundEffectDelayed(fireworksExplode, delayTimeMs);
  PlayBigThumpHapticDelayed(delayTimeMs);
}

void AudioManager::PlayChestOpenLatch(int delayTime) {
  PlaySoundEffectDelayed(chestOpeningLatch, delayTime);
  PlaySoundHapticDelayed(delayTime);
}

void AudioManager::PlayChestLandThump(int delayTime) {
  PlaySoundEffectDelayed(chestLandThump, delayTime);
  PlayBigThumpHapticDelayed(delayTime);
}

// The result says whether there was a clip to play, so callers can leave out the haptic for an
// empty list. It does not tell whether sound is enabled.
bool AudioManager::PlayRandom(const Clips& clips, float volumeScale) {
  const AudioClip clip = Pick(clips);
  PlaySoundEffect(clip, volumeScale);
  return static_cast<bool>(clip);
}

void AudioManager::PlayRandomFlowerVineSprout() {
  if (PlayRandom(flowerVineSproutxArray)) PlayHapticWithSound();
}

void AudioManager::PlayFireworksFlyArray() {
  PlayRandomFireworkLaunch();
  PlayHapticWithSound();
}

void AudioManager::PlayBoxBlockBreaksArray() {
  PlayRandomBoxBlockBreaks();
  PlayHapticWithSound();
}

void AudioManager::PlayAppleShieldBreak() {
  if (PlayRandom(appleShieldBreakArray, 0.8f)) PlayHapticWithSound();
}

void AudioManager::PlayAppleFliesUp(int delayTimeMs) {
  // The clip is drawn now, not when the delay ends. Both delays are summed, and a sum below 1
  // plays at once.
  PlaySoundEffectDelayed(Pick(appleFlyupArray), delayTimeMs + appleFlyUpDelay, 0.4f);
}

void AudioManager::PlayPowerupShuffleCubeTwist() {
  if (PlayRandom(powerupShuffleCubeTwistArray)) PlayTinyLittleHaptic();
}

void AudioManager::PlayLeaguesRandomPlayer() {
  // A league's sounds come and go with its screens and its counter: drawn from the run's source, they would change
  // the shapes of a seeded game.
  PlaySoundEffect(Pick(playerEntryAppearanceSounds, RandomStream("league sounds")));
  PlayTinyLittleHaptic();
}

void AudioManager::PlaySpawnShapeInBank() {
  // Stays silent while the bank's refresh count is 0, and while a stinger from the list below is
  // still the latest effect.
  if (AllowStompWithSpawnSound() && GameStates::Get().BankRefreshCount != 0) PlaySoundEffect(spawnShapeInBank);
}

bool AudioManager::AllowStompWithSpawnSound() const {
  // Checked first because the remembered clip is not cleared when it ends. Only the latest effect
  // is remembered, so a stinger followed by another effect no longer holds the spawn sound back.
  if (!soundEffectSource->IsPlaying()) return true;
  for (const AudioClip& stinger :
       {gameStartStinger, gameStartStingerJourney, successStinger, failureStinger, awardStinger, highScorePopupStinger,
        gameOverClassicStinger, noSpaceLeftStinger, reviveStinger})
    if (stinger == audioClipBeingPlayed_) return false;
  return true;
}

void AudioManager::PlayButterflyLaunch() {
  if (butterflyLaunchPause_.IsRunning()) return;
  PlaySoundEffect(butterflyLaunch, 0.2f);
  // The empty callback serves as a gate of 0.2 s: of launches at 0, 0.1 and 0.25 s, the first and
  // the third are heard.
  butterflyLaunchPause_ = After(*this, 0.2, [] {});
}

// Calls itself through the timer with one award fewer until none is left. A count of 3 schedules
// reveals from calls at 0, 1 and 2 times indicatorDelay, each sounding after the reveal's own
// delay; the fourth call returns at once.
void AudioManager::PlayNewJourneyAwardReveal(int awardCount, float indicatorDelay) {
  if (awardCount <= 0) return;
  PlaySoundEffectDelayed(newJourneyAwardReveal, newJourneyAwardRevealDelay);
  numAwardIndicators_ = awardCount - 1;
  After(*this, indicatorDelay, [=, this] { PlayNewJourneyAwardReveal(numAwardIndicators_, indicatorDelay); });
}

void AudioManager::PlayShuffleBlockStart() {
  if (shuffleBlockStartTotalMoveTimeMS <= 0 || !shuffleBlockStart || shuffleRun_.IsRunning()) return;
  // An empty timer marks how long the shuffle lasts. Calls during that time are ignored, and the
  // sound loop ends with it, so it must be set before the loop starts.
  shuffleRun_ = After(*this, InSeconds(shuffleBlockStartTotalMoveTimeMS), [] {});
  RepeatShuffleSound();
}

Routine AudioManager::RepeatShuffleSound() {
  for (const Routine run = shuffleRun_; run.IsRunning();) {
    PlaySoundEffect(shuffleBlockStart);
    // Spreads the sounds over the run: 1000 ms and 4 moves give one every 250 ms. A move count of
    // 0 is taken as 1 to avoid dividing by zero.
    co_await Seconds(InSeconds(shuffleBlockStartTotalMoveTimeMS / std::max(1, shuffleBlockStartTotalMoves)));
  }
}

void ResetAudioSettingsCmd::Execute() {
  try {
    Audio::Get().ResetDevice();
  } catch (const std::exception& error) {
    // A failed reset is only logged, so the caller goes on and is not told of it.
    ZentrioLogger::Log(error.what());
  }
}

}  // namespace Kestrel
