// The scene's one player of sounds, and of the vibrations that go with them, with an operation for each cue. Music is
// silenced under a stinger and fades back in after it. An empty clip slot plays nothing, and `Instance()` is null in a
// scene without a manager. Delays that are integers are milliseconds. It offers a scene the whole set of cues, through
// PlaySoundEffectFromEvent or directly; this game plays only some of them.
#pragma once

#include "engine/audio/audio.h"
#include "prelude.h"
#include "shared/palefern/singletons.h"

namespace Kestrel {

// Most cues are one-line methods that tie a clip field to one of a few ways of playing: a plain
// effect, an effect with vibration, a delayed effect, or a stinger that silences the music. The
// choice of way matters as much as the clip, since it decides whether the player feels the cue and
// whether the music goes on.
class AudioManager : public Palefern::SceneComponentInstance<AudioManager> {
 public:
  using Clips = std::vector<AudioClip>;

  // Voices and music have sources of their own, so one can be silenced or stopped without the
  // other. The inline methods use voSource and musicSource without a null test, so both must be
  // set before those methods are called.
  Handle<AudioSource> soundEffectSource, musicSource, voSource, clearStingerSource;

  Clips musicList;
  AudioClip menuMusic;
  // In seconds, unlike the integer delays, and measured from silence. Music that is already at
  // half of its full volume needs only 0.75 s of the 1.5 s.
  float postStingerMusicFadeInTime = 1.5f;

  // The board and the menus.
  AudioClip droppedSfxClip, droppedInBankSfxClip, pickedUpSfxClip, losingMove, buttonClicked, spawnShapeInBank,
      multiplierGained, scoreTick, levelStartWipe, specialShapeUnlocked, reviveCountdownTick, fireworksFly,
      fireworksExplode, gameEndScreenBackgroundOpen, fullScreenClearVO;
  // The size is fixed, so valid indices run from 0 to 15, and a longer streak needs its count held
  // to the last slot before it is used as an index.
  std::array<AudioClip, 16> streakLevels;
  // Lists of alternatives for one cue, of which one is picked at random for the fireworks. A list
  // may be empty, and its cue is then silent.
  Clips voiceOvers, fireworkLaunchSfxArray, fireworkExplosionSfxArray;
  // A clip's name does not settle how it is played: gameOverClassicStinger and noSpaceLeftStinger
  // go out as delayed effects and leave the music alone, while the start and success stingers
  // silence it.
  AudioClip gameStartStinger, gameStartStingerJourney, successStinger, successJourneySummaryStinger, failureStinger,
      awardStinger, highScorePopupStinger, gameOverClassicStinger, classicBestEverStinger, noSpaceLeftStinger,
      journeyCompleteStinger, reviveStinger;

  // The journey's lobby.
  AudioClip awardCollectButton, awardImageReveal, awardLandLobbyReveal, lobby01BlockReveal, lobby01LineClear,
      lobby01ImageReveal, newJourneyVFXReveal, newJourneyAwardReveal, newJourneyBannerReveal;
  // An integer, and so in milliseconds, whereas the indicator delay that PlayNewJourneyAwardReveal
  // takes is in seconds.
  int newJourneyAwardRevealDelay = 0;

  // Board mechanics.
  AudioClip gemSpawns, gemFlyUp, gemLands, gemSheen, butterflyCollect, butterflyLaunch, butterflyLand, flowerSpitsSeed,
      vinesSprout, flowerSprouts, flowerCollectLand, curtainGoalUpdated, curtainRaised, curtainBreak, curtainGoalBounce,
      curtainGoalFall, curtainFrameBreak, appleBounce, appleLands, applecrateOpens;
  Clips boxBlockBreakSfxArray, flowerSproutsArray, flowerSeedSpitArray, flowerVineSproutxArray, appleShieldBreakArray,
      appleFlyupArray;
  int appleFlyUpDelay = 0;

  // Picture puzzles and chests.
  AudioClip iqPuzzlePiecePickup, iqPuzzlePieceDrop, iqPuzzlePieceDropIncorrect, iqPuzzleCompleteStinger,
      iqGrandCollectionCompleteStinger, iqGrandPieceFlyup, iqGrandPieceLand, chestOpeningBronze, chestOpeningSilver,
      chestOpeningGold, chestOpeningDiamond, chestOpeningIntro, chestOpeningWobble, chestOpeningLatch, chestLandThump,
      chestOpenPieceReveal, chestOpenPieceLandDarkBlue, chestOpenPieceLandLightBlue, chestOpenPieceLandPurple,
      chestOpenButton, chestRVIncrement;

  // Power-ups.
  AudioClip powerupUnlockedStinger, powerupShuffleActivated, powerupShuffleWhooshIn, powerupAnvilWhooshIn,
      powerupAnvilLanding, powerupAnvilBounce, shuffleBlockStart, shuffleBlockFinish, magnetBlockStart,
      magnetBlockFinish, powerupTornadoActivation, powerupTornadoSpin;
  Clips powerupShuffleCubeTwistArray;
  int shuffleBlockStartTotalMoves = 4, shuffleBlockStartTotalMoveTimeMS = 600;

  // Leagues.
  AudioClip avatarClick, avatarOpen, nameOpen, scrollTick, endGameScrollTileAppear, endGameScrollScoreTick, playerUp,
      playerDown, lastBlockCollected, nagUnlock, tileAppear, tileFly, tileLand, trophyFall, spinning, climbUpDown,
      reward, winSound, loseSound, logoAppear, playerEntryHighlight, playerEntryForward, playerEntryEndTop,
      playerEntryEndRegular;
  Clips playerEntryAppearanceSounds;

  void PlaySoundEffect(const AudioClip& clip, float volumeScale = 1);
  // The delay comes before the volume, and a float converts to int without an error. Passing 0.5f
  // as the second argument gives a delay of 0 ms, not half volume.
  void PlaySoundEffectDelayed(const AudioClip& clip, int soundDelay, float volumeScale = 1);
  // Goes through voSource, so SetVoiceState governs it and not the switch for sound effects.
  void PlayVo(const AudioClip& clip, float volumeScale = 1) { voSource->PlayOneShot(clip, volumeScale); }
  void PlayVoByName(std::string_view voName);
  // Silences the music now, and fades it back in when the stinger is over.
  void PlayStinger(const AudioClip& stinger, int delayTimeMs = 0);
  // Without overlaps, a clip does not start over itself, unless a streak is climbing beyond the last level.
  void PlayLineClearEffect(const AudioClip& audioClip, float volumeScale, bool allowOverlaps);
  void TriggerStreakAudio(int streakCount, bool allowOverlaps);

  void PlayMusic(const AudioClip& clip);
  void PlayInMenuMusic();
  void PlayInGameMusic();
  // From the present volume, at a rate that would take `fadeTime` seconds from silence.
  void FadeMusicIn(float fadeTime);
  // The routine is moved out of the field before it is stopped, so the field is already empty and
  // a second call stops only an empty routine. The volume stays wherever the fade had brought it;
  // a caller that wants full volume must set it.
  void StopFadeMusicRoutine() { std::exchange(fadeMusicRoutine_, {}).Stop(); }
  // Stops the source only. Its volume and a fade in progress are left as they are, and
  // StopFadeMusicRoutine is the call that ends the fade.
  void StopMusic() { musicSource->Stop(); }
  void MuteMusicVolume();
  // Back to the volume that the settings give.
  void UnmuteMusicVolume();

  void SetMusicState(bool isEnabled);
  void SetSoundState(bool isEnabled);
  void SetVoiceState(bool isEnabled) { SetAudioSourceEnabled(*voSource, isEnabled); }
  // Off means volume 0, not a stopped source, so a clip that is already playing runs on unheard.
  // On always means 1: a source that stood at 0.4 before being switched off comes back at full
  // volume.
  static void SetAudioSourceEnabled(AudioSource& source, bool isEnabled) { source.SetVolume(isEnabled ? 1 : 0); }
  void ApplyInitialSettings();

  // Vibrations. The first three follow the remote configuration; all need the device's support and the player's leave.
  void PlayHapticWithSound();
  // A second name for the same vibration, so a change to PlayHapticWithSound reaches the callers
  // of both.
  void PlayHapticAlone() { PlayHapticWithSound(); }
  void PlayBigThumpHaptic();
  void PlayPulsingHaptic();
  void PlayTinyLittleHaptic();
  void PlayScrollHaptic();
  // Both delayed vibrations count in milliseconds, as the sound delays do, so a cue can hand one
  // number to its sound and its vibration to keep them together.
  void PlaySoundHapticDelayed(int hapticDelay);
  void PlayBigThumpHapticDelayed(int hapticDelay);
  void StartTickingHaptic();

  // Plain cues.
  void PlayWhoosh() { PlaySoundEffect(gemFlyUp); }
  // Shares its clip with PlayGemSpawns, and with PlayBalloonPop, which adds a vibration. Another
  // clip in gemSpawns changes the sound of them all.
  void PlayPop() { PlaySoundEffect(gemSpawns); }
  // Gives no vibration, unlike PlayDropSfx, which has a clip of its own.
  void PlayDropInBankSfx() { PlaySoundEffect(droppedInBankSfxClip); }
  void PlaySpecialShapeUnlocked() { PlaySoundEffect(specialShapeUnlocked); }
  void PlayPickupSfx() { PlaySoundEffect(pickedUpSfxClip); }
  void PlayButtonAwardCollect() { PlaySoundEffect(awardCollectButton); }
  void PlayButtonClick() { PlaySoundEffect(buttonClicked); }
  void PlayGemSpawns() { PlaySoundEffect(gemSpawns); }
  void PlayGemSheen() { PlaySoundEffect(gemSheen); }
  void PlayLevelStartWipe() { PlaySoundEffect(levelStartWipe); }
  void PlayNewJourneyVFXReveal() { PlaySoundEffect(newJourneyVFXReveal); }
  void PlayNewJourneyBannerReveal() { PlaySoundEffect(newJourneyBannerReveal); }
  void PlayLobby01ImageReveal() { PlaySoundEffect(lobby01ImageReveal); }
  void PlayIQPuzzlePiecePickup() { PlaySoundEffect(iqPuzzlePiecePickup); }
  void PlayGrandPieceFlyup() { PlaySoundEffect(iqGrandPieceFlyup); }
  void PlayChestOpenIntro() { PlaySoundEffect(chestOpeningIntro); }
  void PlayChestOpenWobble() { PlaySoundEffect(chestOpeningWobble); }
  // Borrows the score's tick without the vibration that PlayScoreTick adds. The chest's own button
  // sound belongs to PlayChestUnlock.
  void PlayChestUnlockKey() { PlaySoundEffect(scoreTick); }
  void PlayPowerupShuffleActivated() { PlaySoundEffect(powerupShuffleActivated); }
  void PlayShuffleWhooshIn() { PlaySoundEffect(powerupShuffleWhooshIn); }
  void PlayAnvilWhooshIn() { PlaySoundEffect(powerupAnvilWhooshIn); }
  // Plays the bounce clip despite the last word of its name; the landing has its own method,
  // PlayPowerupAnvilLanding.
  void PlayPowerupAnvilBounceLanding() { PlaySoundEffect(powerupAnvilBounce); }
  void PlayShuffleBlockFinish() { PlaySoundEffect(shuffleBlockFinish); }
  void PlayMagnetBlockStart() { PlaySoundEffect(magnetBlockStart); }
  void PlayMagnetBlockFinish() { PlaySoundEffect(magnetBlockFinish); }
  void PlayTornadoBankActivated() { PlaySoundEffect(powerupTornadoActivation); }
  void PlayScreenOpen() { PlaySoundEffect(gameEndScreenBackgroundOpen); }
  // The form without vibration; PlayLeaderboardScrollTickWithHaptics is there for a scroll that
  // should be felt.
  void PlayLeaderboardScrollTick() { PlaySoundEffect(scrollTick); }
  void PlayLeaderboardNagUnlock() { PlaySoundEffect(nagUnlock); }
  void PlayLeaderboardEndGameScrollTileAppear() { PlaySoundEffect(endGameScrollTileAppear); }
  void PlayLeaderboardEndGameScrollScoreTick() { PlaySoundEffect(endGameScrollScoreTick); }
  void PlayLeaderboardScrollLastBlockCollected() { PlaySoundEffect(lastBlockCollected); }
  void PlayLeaderboardNagAccumTileAppear() { PlaySoundEffect(tileAppear); }
  void PlayLeaderboardNagAccumTileFly() { PlaySoundEffect(tileFly); }
  void PlayLeaderboardGameEndPlayerUp() { PlaySoundEffect(playerUp); }
  void PlayLeaderboardGameEndPlayerDown() { PlaySoundEffect(playerDown); }
  void PlayLeaderboardLeagueStartSpin() { PlaySoundEffect(spinning); }
  void PlayLeaguesEndPlayerEntryHighlight() { PlaySoundEffect(playerEntryHighlight); }
  void PlayLeaguesEndPlayerEntryForward() { PlaySoundEffect(playerEntryForward); }
  // Plays the clip for top entries and does not vibrate, whereas PlayLeaguesEndPlayerEntryRegular
  // does.
  void PlayLeaguesEndPlayerEntryPrize() { PlaySoundEffect(playerEntryEndTop); }
  // Played at 8 percent of the clip's level, quieter than the collecting cue, which uses 20
  // percent.
  void PlayButterflyLand() { PlaySoundEffect(butterflyLand, 0.08f); }
  // A voice and not an effect, so it is heard or silenced with the other voices.
  void PlayFullScreenClearVO() { PlayVo(fullScreenClearVO); }
  // Always the first streak level, whatever the streak is. With overlaps off, a repeat while the
  // clip is still sounding does not start it over.
  void PlayStreakSfx00() { PlayLineClearEffect(streakLevels[0], 1, false); }
  // The bank plays the losing move itself, so this timed form is left without a sound.
  void PlayLosingMoveAudio(float /*activationDelay*/) {}

  // Cues with a vibration.
  void PlayDropSfx() { PlayWithHaptic(droppedSfxClip); }
  void PlayFlowerCollectLand() { PlayWithHaptic(flowerCollectLand); }
  void ReviveCountdownTick() { PlayWithHaptic(reviveCountdownTick); }
  // The same clip as PlayPop, for a pop that should also be felt.
  void PlayBalloonPop() { PlayWithHaptic(gemSpawns); }
  void PlayGemLands() { PlayWithHaptic(gemLands); }
  void PlayScoreTick() { PlayWithHaptic(scoreTick); }
  void PlayAppleBounce() { PlayWithHaptic(appleBounce); }
  void PlayAppleLands() { PlayWithHaptic(appleLands); }
  void PlayLobby01BlockReveal() { PlayWithHaptic(lobby01BlockReveal); }
  // Sounds and feels the same as PlayGemLands because both use one clip. A separate sound for
  // goals would need a field of its own.
  void PlayHudGoalLands() { PlayWithHaptic(gemLands); }
  void PlayCurtainGoalUpdated() { PlayWithHaptic(curtainGoalUpdated); }
  void PlayCurtainRaised() { PlayWithHaptic(curtainRaised); }
  void PlayCurtainBreak() { PlayWithHaptic(curtainBreak); }
  void PlayCurtainGoalBounce() { PlayWithHaptic(curtainGoalBounce); }
  void PlayCurtainGoalFall() { PlayWithHaptic(curtainGoalFall); }
  void PlayCurtainFrameBreak() { PlayWithHaptic(curtainFrameBreak); }
  // Plays the drop clip, so moving a piece to the bank sounds like putting it down.
  void PlayPuzzlePieceMovedToBank() { PlayWithHaptic(iqPuzzlePieceDrop); }
  void PlayPuzzlePiecePlacedIncorrectly() { PlayWithHaptic(iqPuzzlePieceDropIncorrect); }
  void PlayGrandPieceLand() { PlayWithHaptic(iqGrandPieceLand); }
  void PlayChestPieceReveal() { PlayWithHaptic(chestOpenPieceReveal); }
  void PlayRewardVideoChestPieceAdded() { PlayWithHaptic(chestRVIncrement); }
  void PlayChestPieceLandDarkBlue() { PlayWithHaptic(chestOpenPieceLandDarkBlue); }
  void PlayChestPieceLandLightBlue() { PlayWithHaptic(chestOpenPieceLandLightBlue); }
  void PlayChestPieceLandPurple() { PlayWithHaptic(chestOpenPieceLandPurple); }
  void PlayChestUnlock() { PlayWithHaptic(chestOpenButton); }
  void PlayProfileCreationAvatarClick() { PlayWithHaptic(avatarClick); }
  void PlayProfileCreationAvatarOpen() { PlayWithHaptic(avatarOpen); }
  void PlayProfileCreationNameOpen() { PlayWithHaptic(nameOpen); }
  void PlayLeaderboardNagAccumTileLand() { PlayWithHaptic(tileLand); }
  void PlayLeaderboardLeagueStartTrophy() { PlayWithHaptic(trophyFall); }
  void PlayLeaderboardInfoReward() { PlayWithHaptic(reward); }
  void PlayLeaderboardInfoClimbUpDown() { PlayWithHaptic(climbUpDown); }
  void PlayLeaguesEndWin() { PlayWithHaptic(winSound); }
  void PlayLeaguesEndLose() { PlayWithHaptic(loseSound); }
  void PlayLeaguesEndLogoAppear() { PlayWithHaptic(logoAppear); }
  void PlayLeaguesEndPlayerEntryRegular() { PlayWithHaptic(playerEntryEndRegular); }
  void PlayTornadoBankSpins() { PlayWithHaptic(powerupTornadoSpin); }
  // The scale of 0.2 is handed on to PlayWithHaptic along with the clip; the other cues of this
  // group leave it at 1.
  void PlayButterflyCollect() { PlayWithHaptic(butterflyCollect, 0.2f); }
  void PlayLosingMove() { PlayWithTwoHaptics(losingMove); }
  // Uses the gem's sheen and not a puzzle clip, and two vibrations where a wrong placement gives
  // one, so the player can feel the difference.
  void PlayPuzzlePiecePlacedCorrectly() { PlayWithTwoHaptics(gemSheen); }
  void PlayAwardLandLobby();
  void PlayPowerupAnvilLanding();
  void PlayLeaderboardScrollTickWithHaptics();

  // Cues that silence the music.
  void PlayGameStartStinger(int delayTimeMs) { PlayStinger(gameStartStinger, delayTimeMs); }
  // Differs from the classic start only in its clip, so the caller has to choose by game mode.
  void PlayGameStartStingerJourney(int delayTimeMs) { PlayStinger(gameStartStingerJourney, delayTimeMs); }
  void PlaySuccessStinger(int delayTimeMs) { PlayStinger(successStinger, delayTimeMs); }
  void PlaySuccessJourneySummaryStinger(int delayTimeMs) { PlayStinger(successJourneySummaryStinger, delayTimeMs); }
  void PlayFailureStinger(int delayTimeMs) { PlayStinger(failureStinger, delayTimeMs); }
  void PlayAwardStingerDelayed(int delayTimeMs) { PlayStinger(awardStinger, delayTimeMs); }
  // The clip is listed among the lobby's effects but is played as a stinger, so the music falls
  // silent for it and fades in again afterwards.
  void PlayImageRevealDelayed(int delayTimeMs) { PlayStinger(awardImageReveal, delayTimeMs); }
  void PlayJourneyCompleteStinger(int delayTimeMs) { PlayStinger(journeyCompleteStinger, delayTimeMs); }
  void PlayHighScorePopupStingerDelayed(int delayTimeMs) { PlayStinger(highScorePopupStinger, delayTimeMs); }
  void PlayReviveStingerDelayed(int delayTimeMs) { PlayStinger(reviveStinger, delayTimeMs); }
  void PlayPowerupUnlockedStinger(int delayTimeMs) { PlayStinger(powerupUnlockedStinger, delayTimeMs); }
  // The chest stingers pass no delay, so the default of 0 ms applies and they start at once.
  void PlayIQChestOpenBronze() { PlayStinger(chestOpeningBronze); }
  void PlayIQChestOpenSilver() { PlayStinger(chestOpeningSilver); }
  void PlayIQChestOpenGold() { PlayStinger(chestOpeningGold); }
  void PlayIQChestOpenDiamond() { PlayStinger(chestOpeningDiamond); }
  void PlayIQPuzzleCompleteStinger();
  void PlayIQGrandCollectionCompleteStinger();

  // Delayed cues, which leave the music alone.
  void GameOverClassicStinger(int delayTimeMs) { PlaySoundEffectDelayed(gameOverClassicStinger, delayTimeMs); }
  // Sent as a delayed effect although it is called a stinger. Moving it to PlayStinger would cut
  // the music while the player is still looking at the board.
  void NoSpaceLeftStinger(int delayTimeMs) { PlaySoundEffectDelayed(noSpaceLeftStinger, delayTimeMs); }
  // The delayed form of PlayWhoosh, with the same clip.
  void PlayGemFlyUp(int delayTimeMs) { PlaySoundEffectDelayed(gemFlyUp, delayTimeMs); }
  void PlayMultiplierGained(int delayTimeMs) { PlaySoundEffectDelayed(multiplierGained, delayTimeMs); }
  void PlayLobby01LineClear(int delayTimeMs) { PlaySoundEffectDelayed(lobby01LineClear, delayTimeMs); }
  void ClassicBestEverStingers(int delayTimeMs);
  void PlayFireworksFly(int delayTimeMs);
  void PlayFireworksExplode(int delayTimeMs);
  void PlayChestOpenLatch(int delayTime);
  void PlayChestLandThump(int delayTime);

  // Cues that pick one of several clips.
  void PlayRandomFlowerVineSprout();
  // The result of PlayRandom is ignored here and in the cues like it, so an empty list passes
  // silently and the caller is not told.
  void PlayRandomFlowerSeedSpit() { PlayRandom(flowerSeedSpitArray); }
  void PlayRandomFlowerSprout() { PlayRandom(flowerSproutsArray); }
  void PlayRandomFireworkLaunch() { PlayRandom(fireworkLaunchSfxArray); }
  void PlayRandomFireworkExplosion() { PlayRandom(fireworkExplosionSfxArray); }
  void PlayRandomBoxBlockBreaks() { PlayRandom(boxBlockBreakSfxArray); }
  // This and the next three are second names that forward to the random cues, so a change to how a
  // clip is picked belongs in the cue they call.
  void PlayVinesSprout() { PlayRandomFlowerVineSprout(); }
  void PlayFlowerSpitsSeed() { PlayRandomFlowerSeedSpit(); }
  void PlayFlowersSprout() { PlayRandomFlowerSprout(); }
  void PlayFireworksExplodeArray() { PlayRandomFireworkExplosion(); }
  void PlayFireworksFlyArray();
  void PlayBoxBlockBreaksArray();
  void PlayAppleShieldBreak();
  void PlayAppleFliesUp(int delayTimeMs);
  void PlayPowerupShuffleCubeTwist();
  void PlayLeaguesRandomPlayer();

  // Silent for a game's first bank, and under a result's stinger.
  void PlaySpawnShapeInBank();
  bool AllowStompWithSpawnSound() const;
  // At most one in 0.2 s.
  void PlayButterflyLaunch();
  // One sound for each award, `indicatorDelay` seconds apart.
  void PlayNewJourneyAwardReveal(int awardCount, float indicatorDelay);
  // Repeats for as long as a shuffle takes.
  void PlayShuffleBlockStart();

 protected:
  void OnCreate() override;

 private:
  // Serves cues that are both heard and felt. The volume scale has the same default as in
  // PlaySoundEffect, so a cue can move between the two without other changes.
  void PlayWithHaptic(const AudioClip& clip, float volumeScale = 1);
  void PlayWithTwoHaptics(const AudioClip& clip);
  // Whether there was a clip to play.
  bool PlayRandom(const Clips& clips, float volumeScale = 1);
  // StopFadeMusicRoutine reaches only the fade held in fadeMusicRoutine_, so the routine returned
  // here has to be kept there for as long as it runs.
  Routine FadeMusic(float fadeTime);
  Routine RepeatShuffleSound();

  AudioClip audioClipBeingPlayed_, lastPlayedStinger_;
  // An empty routine means that nothing is running, which is the state that StopFadeMusicRoutine
  // leaves behind.
  Routine fadeMusicRoutine_, shuffleRun_, butterflyLaunchPause_;
  // Both belong to this manager and not to the game, so a new manager starts again from zero.
  int previousStreakCount_ = 0, numAwardIndicators_ = 0;
};

// Restarts the sound output, which an advertisement may have taken over.
struct ResetAudioSettingsCmd {
  // Static and outside the manager, so calling it needs no AudioManager object.
  static void Execute();
};

}  // namespace Kestrel
