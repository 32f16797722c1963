// Components that a screen connects its events to, to play sounds and music and to switch them on and off. In a scene
// without an AudioManager they do nothing.
// They offer a screen a component for every cue of the AudioManager; this game connects only some of them.
#pragma once

#include "gameplay/core/audio_manager.h"

namespace Kestrel {

// Calls a cue, or anything else that takes the manager, if the scene has one: `WithAudio(&AudioManager::PlayPop)`.
template <class Action, class... Args>
void WithAudio(Action action, const Args&... args) {
  // The manager is looked up on every call and never kept, so a component holds no pointer that
  // could go stale. The arguments arrive as const, so a cue has to take them by value or by const
  // reference.
  if (AudioManager* manager = AudioManager::Instance()) std::invoke(action, *manager, args...);
}

// The shipped clips `<name>-1` to `<name>-<count>`, for a slot that picks one of them at random.
inline AudioManager::Clips ClipVariants(std::string_view name, int count = 3) {
  AudioManager::Clips clips;
  // The numbering starts at 1: a count of 2 for "pop" loads "pop-1" and "pop-2". A count below 1
  // gives an empty list.
  for (int i = 1; i <= count; ++i) clips.push_back(AudioClip::Load(fmt::format("{}-{}", name, i)));
  return clips;
}

// These methods hold no state and add no logic: each passes its argument, if it has one, to one
// cue of the manager. They differ in signature so that an event can be connected directly, either
// without a value or with a delay. The name of a method and that of its cue are not always the
// same, so follow the pointer when you look for what is played.
class PlaySoundEffectFromEvent : public Component {
 public:
  // It is static, so code without a component can play a cue through it as well. The lookup and
  // the null check stay in WithAudio.
  static void PlaySound(auto audioAction, auto... args) { WithAudio(audioAction, args...); }

  // A pointer to a member function carries no default arguments. A cue called without values here
  // must therefore take no parameters at all; giving it one, even with a default, stops this line
  // from compiling. So does overloading the cue, because its address is then ambiguous.
  void PlayHaptic() { PlaySound(&AudioManager::PlayHapticAlone); }
  void PlayButtonClick() { PlaySound(&AudioManager::PlayButtonClick); }
  void PlayGemSpawns() { PlaySound(&AudioManager::PlayGemSpawns); }
  void PlayGemLands() { PlaySound(&AudioManager::PlayGemLands); }
  void PlayGemSheen() { PlaySound(&AudioManager::PlayGemSheen); }
  void PlayLevelStartWipe() { PlaySound(&AudioManager::PlayLevelStartWipe); }
  void PlayScoreTick() { PlaySound(&AudioManager::PlayScoreTick); }
  void PlaySpawnShapeInBank() { PlaySound(&AudioManager::PlaySpawnShapeInBank); }
  void PlayNewJourneyVFXReveal() { PlaySound(&AudioManager::PlayNewJourneyVFXReveal); }
  void PlayNewJourneyBannerReveal() { PlaySound(&AudioManager::PlayNewJourneyBannerReveal); }
  void PlayFullScreenClearVO() { PlaySound(&AudioManager::PlayFullScreenClearVO); }
  void PlayBalloonPop() { PlaySound(&AudioManager::PlayBalloonPop); }
  void PlayChestOpenIntro() { PlaySound(&AudioManager::PlayChestOpenIntro); }
  void PlayChestOpenWobble() { PlaySound(&AudioManager::PlayChestOpenWobble); }
  void PlayChestPieceReveal() { PlaySound(&AudioManager::PlayChestPieceReveal); }
  void PlayPuzzlePieceMovedToBank() { PlaySound(&AudioManager::PlayPuzzlePieceMovedToBank); }
  void PlayPuzzlePiecePlacedIncorrectly() { PlaySound(&AudioManager::PlayPuzzlePiecePlacedIncorrectly); }
  void PlayPuzzlePiecePlacedCorrectly() { PlaySound(&AudioManager::PlayPuzzlePiecePlacedCorrectly); }
  void PlayShuffleBlockStart() { PlaySound(&AudioManager::PlayShuffleBlockStart); }
  void PlayShuffleBlockFinish() { PlaySound(&AudioManager::PlayShuffleBlockFinish); }
  void PlayMagnetBlockStart() { PlaySound(&AudioManager::PlayMagnetBlockStart); }
  void PlayMagnetBlockFinish() { PlaySound(&AudioManager::PlayMagnetBlockFinish); }
  void PlayScreenOpen() { PlaySound(&AudioManager::PlayScreenOpen); }
  void PlayLeaderboardEndGameScrollTileAppear() { PlaySound(&AudioManager::PlayLeaderboardEndGameScrollTileAppear); }
  void PlayLeaderboardScrollLastBlockCollected() { PlaySound(&AudioManager::PlayLeaderboardScrollLastBlockCollected); }
  void PlayLeaderboardNagAccumTileAppear() { PlaySound(&AudioManager::PlayLeaderboardNagAccumTileAppear); }
  void PlayLeaderboardNagAccumTileFly() { PlaySound(&AudioManager::PlayLeaderboardNagAccumTileFly); }
  void PlayLeaderboardNagAccumTileLand() { PlaySound(&AudioManager::PlayLeaderboardNagAccumTileLand); }
  void PlayLeaderboardGameEndPlayerUp() { PlaySound(&AudioManager::PlayLeaderboardGameEndPlayerUp); }
  void PlayLeaderboardGameEndPlayerDown() { PlaySound(&AudioManager::PlayLeaderboardGameEndPlayerDown); }
  void PlayLeaderboardLeagueStartTrophy() { PlaySound(&AudioManager::PlayLeaderboardLeagueStartTrophy); }
  void PlayLeaderboardLeagueStartSpin() { PlaySound(&AudioManager::PlayLeaderboardLeagueStartSpin); }
  void PlayLeaderboardInfoReward() { PlaySound(&AudioManager::PlayLeaderboardInfoReward); }
  void PlayLeaderboardInfoClimbUpDown() { PlaySound(&AudioManager::PlayLeaderboardInfoClimbUpDown); }
  void PlayProfileCreationAvatarOpen() { PlaySound(&AudioManager::PlayProfileCreationAvatarOpen); }
  void PlayProfileCreationNameOpen() { PlaySound(&AudioManager::PlayProfileCreationNameOpen); }
  void PlayLeaguesEndWin() { PlaySound(&AudioManager::PlayLeaguesEndWin); }
  void PlayLeaguesEndLose() { PlaySound(&AudioManager::PlayLeaguesEndLose); }
  void PlayLeaguesEndLogoAppear() { PlaySound(&AudioManager::PlayLeaguesEndLogoAppear); }
  void PlayLeaguesRandomPlayer() { PlaySound(&AudioManager::PlayLeaguesRandomPlayer); }
  void PlayLeaguesEndPlayerEntryHighlight() { PlaySound(&AudioManager::PlayLeaguesEndPlayerEntryHighlight); }
  void PlayLeaguesEndPlayerEntryForward() { PlaySound(&AudioManager::PlayLeaguesEndPlayerEntryForward); }
  void PlayLeaguesEndPlayerEntryPrize() { PlaySound(&AudioManager::PlayLeaguesEndPlayerEntryPrize); }
  void PlayLeaguesEndPlayerEntryRegular() { PlaySound(&AudioManager::PlayLeaguesEndPlayerEntryRegular); }
  // From here on several cues have names that differ from their methods, so renaming one side does
  // not rename the other.
  void PlayDrop() { PlaySound(&AudioManager::PlayDropSfx); }
  void PlayPickup() { PlaySound(&AudioManager::PlayPickupSfx); }
  void PlayDropInBank() { PlaySound(&AudioManager::PlayDropInBankSfx); }
  void PlayReviveCountdownTick() { PlaySound(&AudioManager::ReviveCountdownTick); }
  void PlayCollectButton() { PlaySound(&AudioManager::PlayButtonAwardCollect); }
  void PlayAwardLobbyLand() { PlaySound(&AudioManager::PlayAwardLandLobby); }
  void PlayNagUnlock() { PlaySound(&AudioManager::PlayLeaderboardNagUnlock); }
  void PlayPuzzleCompleted() { PlaySound(&AudioManager::PlayIQPuzzleCompleteStinger); }
  // This leads to another cue than PlayFireworksFly below, which takes a delay. Here no delay is
  // passed, and any choice among clips is left to the manager.
  void PlayFireworksFlyListRandom() { PlaySound(&AudioManager::PlayFireworksFlyArray); }
  void PlayFireworksExplodeListRandom() { PlaySound(&AudioManager::PlayFireworksExplodeArray); }
  void PlayBoxBlockBreaksRandomArray() { PlaySound(&AudioManager::PlayBoxBlockBreaksArray); }
  // The 0 has to be written out, since a default value in the cue would not apply through a member
  // pointer. The name is shared with the overload below, so taking its address needs a target type
  // that picks one of the two.
  void PlayGemFlysUp() { PlaySound(&AudioManager::PlayGemFlyUp, 0); }

  // The methods with a delay return at once as far as this class is concerned: nothing is timed
  // here, and the number reaches the cue unchanged, without a check for negative values.
  void PlayGemFlysUp(int delayMs) { PlaySound(&AudioManager::PlayGemFlyUp, delayMs); }
  void PlayGameStartStingerClassic(int delayMs) { PlaySound(&AudioManager::PlayGameStartStinger, delayMs); }
  // The daily game uses the same cue as the classic one, so a change to that cue is heard in both;
  // only the journey has its own.
  void PlayGameStartStingerDaily(int delayMs) { PlaySound(&AudioManager::PlayGameStartStinger, delayMs); }
  void PlayGameStartStingerJourney(int delayMs) { PlaySound(&AudioManager::PlayGameStartStingerJourney, delayMs); }
  void PlayClassicBestEverStingers(int delayMs) { PlaySound(&AudioManager::ClassicBestEverStingers, delayMs); }
  void PlayNoSpaceLeftStingers(int delayMs) { PlaySound(&AudioManager::NoSpaceLeftStinger, delayMs); }
  void PlaySuccessJourneySummaryStinger(int delayMs) {
    PlaySound(&AudioManager::PlaySuccessJourneySummaryStinger, delayMs);
  }
  void PlayClassicGameOverStinger(int delayMs) { PlaySound(&AudioManager::GameOverClassicStinger, delayMs); }
  void PlayFailureStinger(int delayMs) { PlaySound(&AudioManager::PlayFailureStinger, delayMs); }
  void PlaySuccessStinger(int delayMs) { PlaySound(&AudioManager::PlaySuccessStinger, delayMs); }
  void PlayAwardStingerDelayed(int delayMs) { PlaySound(&AudioManager::PlayAwardStingerDelayed, delayMs); }
  void PlayHighScorePopupStingerDelayed(int delayMs) {
    PlaySound(&AudioManager::PlayHighScorePopupStingerDelayed, delayMs);
  }
  void PlayImageRevealStingerDelayed(int delayMs) { PlaySound(&AudioManager::PlayImageRevealDelayed, delayMs); }
  void PlayJourneyCompleteStinger(int delayMs) { PlaySound(&AudioManager::PlayJourneyCompleteStinger, delayMs); }
  void PlayReviveStinger(int delayMs) { PlaySound(&AudioManager::PlayReviveStingerDelayed, delayMs); }
  void PlayFireworksFly(int delayMs) { PlaySound(&AudioManager::PlayFireworksFly, delayMs); }
  void PlayFireworksExplode(int delayMs) { PlaySound(&AudioManager::PlayFireworksExplode, delayMs); }
  void PlayMultiplierGained(int delayMs) { PlaySound(&AudioManager::PlayMultiplierGained, delayMs); }
  void PlayLobby01_LineClear(int delayMs) { PlaySound(&AudioManager::PlayLobby01LineClear, delayMs); }
  // The delay is accepted so that the signature matches PlayLobby01_LineClear, then dropped: 500
  // and 0 have the same effect. An event that needs the wait must do it before calling.
  void PlayLobby01_BlockReveal(int /*ignoredDelayMs*/) { PlaySound(&AudioManager::PlayLobby01BlockReveal); }
  void PlayLobby01_ImageReveal(int /*ignoredDelayMs*/) { PlaySound(&AudioManager::PlayLobby01ImageReveal); }
  // Unlike its neighbours this takes a float, and its name states no unit. Do not assume that a
  // millisecond value from another event fits here.
  void PlayLosingMoveAudio(float activationDelay) { PlaySound(&AudioManager::PlayLosingMoveAudio, activationDelay); }
  void PlayChestOpenLatch(int delayMs) { PlaySound(&AudioManager::PlayChestOpenLatch, delayMs); }
  void PlayChestLandingThump(int delayMs) { PlaySound(&AudioManager::PlayChestLandThump, delayMs); }
};

// Music has its own component, apart from the sound effects. MuteMusic calls a different member of
// the manager than SetMusicState in SetAudioFromEvent does, so the two are not interchangeable.
class PlayMusicFromEvent : public Component {
 public:
  void PlayMenuMusic() { WithAudio(&AudioManager::PlayInMenuMusic); }
  void PlayInGameMusic() { WithAudio(&AudioManager::PlayInGameMusic); }
  void MuteMusic() { WithAudio(&AudioManager::MuteMusicVolume); }
};

// Each switch hands its flag on as it is, true meaning enabled, so a toggle can be connected
// without inverting it. Nothing is remembered here; the manager receives every call, also one that
// repeats the last value.
class SetAudioFromEvent : public Component {
 public:
  void SetSoundState(bool isEnabled) { WithAudio(&AudioManager::SetSoundState, isEnabled); }
  void SetMusicState(bool isEnabled) { WithAudio(&AudioManager::SetMusicState, isEnabled); }
  void SetVoiceState(bool isEnabled) { WithAudio(&AudioManager::SetVoiceState, isEnabled); }
};

// The sound hangs on OnEnable and not on OnCreate or OnStart, so it belongs to the enabling of the
// component.
class PlaySoundEffectOnShow : public Component {
 public:
  // Set this before the component is enabled. It is read at that moment, so a later change is
  // first heard at the next enabling.
  AudioClip audioClip;

 protected:
  // The second argument is spelled out because the member pointer would not supply a default.
  void OnEnable() override { WithAudio(&AudioManager::PlaySoundEffect, audioClip, 1.f); }
};

}  // namespace Kestrel
