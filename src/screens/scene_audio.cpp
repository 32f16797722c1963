/*
 * Builds a scene's audio manager and fills its sound slots with clips found by name, in one
 * function for each area of the game. The node gets its audio sources first, then its clips, then
 * a component that holds the choice of music until the scene starts. A feedback's cues take a
 * separate path: they go through the manager's static instance, and are dropped where there is
 * none.
 */
#include "screens/scene_audio.h"

#include "gameplay/core/audio_manager.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/mechanic_views.h"
#include "shared/shell/feedback.h"

namespace Kestrel {
namespace {

// Belongs on the same node as the AudioManager, which OnStart looks up there and uses at once.
// With SceneMusic::None neither test holds and the scene starts in silence.
class StartMusic : public Component {
 public:
  explicit StartMusic(SceneMusic music) : music_(music) {}

 protected:
  // Ahead of the rest, so that a stinger played as the scene starts finds the music there to silence.
  int ExecutionOrder() const override { return -1000; }

  void OnStart() override {
    AudioManager& audio = *GetNode().Get<AudioManager>();
    if (music_ == SceneMusic::Menu) audio.PlayInMenuMusic();
    if (music_ == SceneMusic::Game) audio.PlayInGameMusic();
  }

 private:
  SceneMusic music_;
};

AudioClip Clip(const std::string& name) { return AudioClip::Load(name); }

void FillBoardAndMenus(AudioManager& a) {
  a.menuMusic = Clip("music-menu");
  a.musicList = {Clip("music-game")};
  a.buttonClicked = Clip("button");
  a.pickedUpSfxClip = Clip("pick-up");
  a.droppedSfxClip = Clip("drop");
  a.droppedInBankSfxClip = Clip("drop-in-bank");
  a.spawnShapeInBank = Clip("bank-refill");
  a.losingMove = Clip("losing-move");
  a.multiplierGained = Clip("multiplier");
  a.specialShapeUnlocked = Clip("unlock");
  a.scoreTick = Clip("tick");
  a.reviveCountdownTick = Clip("countdown");
  a.levelStartWipe = Clip("wipe");
  a.gameEndScreenBackgroundOpen = Clip("screen-open");
  // The array's size decides how many files are needed. Names count from zero in two digits, so
  // the first slot takes "streak-00" and an eleventh would take "streak-10".
  for (std::size_t level = 0; level < a.streakLevels.size(); ++level)
    a.streakLevels[level] = Clip(fmt::format("streak-{:02}", level));
  // Keeps the order of kPraiseVoices, mildest first. This appends where the other slots are
  // assigned, so filling the same manager twice would double the voices.
  for (const char* name : kPraiseVoices) a.voiceOvers.push_back(Clip(name));
  a.fullScreenClearVO = Clip("board-clear");

  a.gameStartStinger = Clip("game-start");
  a.noSpaceLeftStinger = Clip("no-space");
  a.reviveStinger = Clip("revive");
  a.gameOverClassicStinger = Clip("game-over");
  a.highScorePopupStinger = Clip("high-score");
  a.classicBestEverStinger = Clip("best-ever");
}

// Slots that share a clip must agree on whether the bank's refill may be heard over it (AllowStompWithSpawnSound), or
// never sound during play.
void FillJourney(AudioManager& a) {
  a.gameStartStingerJourney = Clip("game-start");
  // One lookup serves the whole chain of slots, here and in the chains below, so they change their
  // sound together.
  a.successStinger = a.successJourneySummaryStinger = a.awardStinger = Clip("success");
  a.failureStinger = Clip("game-over");
  a.journeyCompleteStinger = Clip("best-ever");
  a.awardCollectButton = a.newJourneyAwardReveal = Clip("collect");
  a.awardImageReveal = a.newJourneyVFXReveal = Clip("unlock");
  a.awardLandLobbyReveal = Clip("thump");
  a.lobby01BlockReveal = Clip("lobby-block");
  a.lobby01LineClear = Clip("lobby-line");
  a.lobby01ImageReveal = Clip("lobby-reveal");
  a.newJourneyBannerReveal = Clip("screen-open");
}

// Each mechanic fills its own slots; the fireworks' are also the celebration's.
void FillMechanics(AudioManager& a) {
  ForEachViews(AllMechanics(), [&a](const MechanicViews& views) {
    // A mechanic without sounds of its own leaves fillCues null and is passed over.
    if (views.fillCues) views.fillCues(a);
  });
}

void FillPuzzlesAndChests(AudioManager& a) {
  a.iqPuzzlePiecePickup = Clip("pick-up");
  a.iqPuzzlePieceDrop = Clip("drop");
  a.iqPuzzlePieceDropIncorrect = Clip("drop-in-bank");
  a.iqPuzzleCompleteStinger = Clip("puzzle-complete");
  a.iqGrandCollectionCompleteStinger = Clip("grand-prize-complete");
  a.iqGrandPieceFlyup = Clip("whoosh");
  a.chestOpeningIntro = Clip("card-fly-up");
  a.iqGrandPieceLand = a.chestRVIncrement = Clip("collect");
  a.chestOpeningBronze = Clip("puzzle-chest-1");
  a.chestOpeningSilver = Clip("puzzle-chest-2");
  a.chestOpeningGold = Clip("puzzle-chest-3");
  a.chestOpeningDiamond = Clip("puzzle-chest-4");
  a.chestOpeningWobble = Clip("chest-wobble");
  a.chestOpenButton = Clip("chest-unlock");
  a.chestOpeningLatch = Clip("chest-open");
  a.chestLandThump = Clip("thump");
  a.chestOpenPieceReveal = Clip("sheen");
  a.chestOpenPieceLandDarkBlue = Clip("card-land-1");
  a.chestOpenPieceLandLightBlue = Clip("card-land-2");
  a.chestOpenPieceLandPurple = Clip("card-land-3");
}

void FillPowerups(AudioManager& a) {
  a.powerupUnlockedStinger = Clip("powerup-unlock");
  a.powerupShuffleActivated = a.magnetBlockStart = Clip("rise");
  a.powerupShuffleWhooshIn = a.powerupAnvilWhooshIn = Clip("whoosh");
  a.powerupShuffleCubeTwistArray = ClipVariants("twist");
  a.powerupAnvilLanding = Clip("anvil");
  a.powerupAnvilBounce = Clip("bounce");
  a.shuffleBlockStart = Clip("rattle");
  a.shuffleBlockFinish = a.magnetBlockFinish = Clip("drop");
  a.powerupTornadoSpin = Clip("tornado-spin");
  a.powerupTornadoActivation = Clip("tornado-tick");  // Played at every stroke of the shake.
}

// Apart from "fall" and the "pop" clips, the names here are shared with the groups above, so a new
// recording of "collect", for one, is also heard in the journey and the puzzles.
void FillLeagues(AudioManager& a) {
  a.avatarClick = Clip("button");
  a.avatarOpen = a.nameOpen = Clip("screen-open");
  a.scrollTick = a.endGameScrollScoreTick = Clip("tick");
  a.endGameScrollTileAppear = a.tileAppear = Clip("pop-1");
  a.playerUp = a.climbUpDown = Clip("rise");
  a.playerDown = Clip("fall");
  a.lastBlockCollected = a.tileLand = a.playerEntryEndRegular = Clip("collect");
  a.nagUnlock = a.reward = a.playerEntryEndTop = Clip("unlock");
  a.tileFly = a.playerEntryForward = Clip("whoosh");
  a.trophyFall = Clip("thump");
  a.spinning = Clip("rattle");
  a.winSound = Clip("success");
  a.loseSound = Clip("game-over");
  a.logoAppear = a.playerEntryHighlight = Clip("sheen");
  a.playerEntryAppearanceSounds = ClipVariants("pop");
}

}  // namespace

AudioManager& AddSceneAudio(Node& root, SceneMusic music) {
  return Instantiate<AudioManager>(root, [music](Node& parent) -> Node& {
    Node& node = parent.AddChild("AudioManager");
    auto& audio = node.Add<AudioManager>();
    // Each of the four fields gets an AudioSource of its own, though they share one node.
    for (auto* source : {&audio.soundEffectSource, &audio.musicSource, &audio.voSource, &audio.clearStingerSource})
      *source = node.Add<AudioSource>();
    // The order counts where two functions write the same slot, because the later one wins: a
    // mechanic's cue replaces one set for the board or the journey, but gives way to the puzzles,
    // power-ups and leagues.
    for (auto fill : {FillBoardAndMenus, FillJourney, FillMechanics, FillPuzzlesAndChests, FillPowerups, FillLeagues})
      fill(audio);
    node.Add<StartMusic>(music);
    return node;
  });
}

// The sound and the vibration are independent, so a feedback that lists no effects can still
// vibrate. Of several effects one is picked at random, and the list is checked first because an
// empty one offers nothing to pick.
void PlayFeedbackCues(const FeedbackBehaviour& feedback) {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  if (!feedback.SoundEffectsOnEnter.empty())
    audio->PlaySoundEffect(Random::Shared().Pick(feedback.SoundEffectsOnEnter));
  if (feedback.TriggerHapticFeedbackOnEnter) audio->PlayHapticAlone();
}

}  // namespace Kestrel
