/*
 * Runs the sound manager inside a loaded scene and checks it by two things: the names of the clips
 * that were started and the volume of the music source. The fixture loads a scene with the game
 * music and takes its clip off the list of played clips, so a test begins with an empty list. Time
 * moves only through RunSeconds, which is how delays, fades and repeats are brought to a chosen
 * moment. Settings are switched in the middle of a test to show that calls made afterwards follow
 * them.
 */
#include "gameplay/core/game_states.h"
#include "gameplay/core/sound_cues.h"
#include "screens/scene_audio.h"
#include "shared/services/settings_state.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

struct AudioManagerTest : AppTest {
  AudioManagerTest() {
    LoadScene([this](Node& root) { audio = AddSceneAudio(root, SceneMusic::Game); });
    EXPECT_THAT(Played(), ElementsAre("music-game"));
  }
  // Taking the list also empties it, so an expectation sees just the clips started since the one
  // before.
  static std::vector<std::string> Played() { return Audio::Get().TakePlayed(); }
  float MusicVolume() const { return audio->musicSource->Volume(); }

  Handle<AudioManager> audio;
};

// The fixture has already loaded the scene, so a clip that failed to load would be in the log by
// now.
TEST_F(AudioManagerTest, EverySlotNamesAShippedClip) { EXPECT_FALSE(Logged("is missing or damaged")); }

TEST_F(AudioManagerTest, AStingerSilencesTheMusicWhichThenFadesBack) {
  // The stinger waits 500 ms and lasts 2 s, so it ends at 2.5 s. At 0.45 s it has not begun, at
  // 2.45 s it still holds the music at 0, at 3 s the one-second fade is half done, and at 3.6 s it
  // is over.
  audio->postStingerMusicFadeInTime = 1;
  audio->PlayStinger(AudioClip::Silence("stinger", 2), 500);
  EXPECT_EQ(MusicVolume(), 0);
  RunSeconds(0.45);
  EXPECT_THAT(Played(), IsEmpty());
  RunSeconds(2);
  EXPECT_THAT(Played(), ElementsAre("stinger"));
  EXPECT_EQ(MusicVolume(), 0);
  RunSeconds(0.55);
  EXPECT_NEAR(MusicVolume(), 0.5, 0.05);
  RunSeconds(0.6);
  EXPECT_EQ(MusicVolume(), 1);

  // With music off, the end of a stinger must not fade the music back in.
  SettingsState::SetMusicEnabled(false);
  audio->PlaySuccessStinger(0);
  RunSeconds(5);
  EXPECT_EQ(MusicVolume(), 0);
  EXPECT_TRUE(Logged("music is disabled"));
}

// A league's player sounds play only while a league runs: the run's own draws must not depend on them.
TEST_F(AudioManagerTest, TheLeaguesPlayerSoundsLeaveTheRunsRandomDrawsAsTheyWere) {
  Random::Seed(5);
  // A copy taken after seeding stands still while the shared generator is in use. One draw from
  // the shared one by the sounds would make the two next values differ.
  Random untouched = Random::Shared();
  for (int played = 0; played < 3; ++played) audio->PlayLeaguesRandomPlayer();
  EXPECT_THAT(Played(), SizeIs(3));
  EXPECT_EQ(Random::Shared().NextBits(), untouched.NextBits());
}

TEST_F(AudioManagerTest, UnmutingGivesTheVolumeOfTheSettings) {
  audio->MuteMusicVolume();
  // Mutes are not counted: one unmute ends both, and the second mute must not make 0 the volume to
  // return to.
  audio->MuteMusicVolume();
  audio->UnmuteMusicVolume();
  EXPECT_EQ(MusicVolume(), 1);

  audio->MuteMusicVolume();
  SettingsState::SetMusicEnabled(false);
  audio->UnmuteMusicVolume();
  EXPECT_EQ(MusicVolume(), 0);
}

TEST_F(AudioManagerTest, MusicThatIsAlreadyPlayingIsNotRestarted) {
  // The fixture's game music is still playing, so this call adds nothing, and of the two menu
  // calls only the first starts a clip.
  audio->PlayInGameMusic();
  audio->PlayInMenuMusic();
  audio->PlayInMenuMusic();
  EXPECT_THAT(Played(), ElementsAre("music-menu"));
}

TEST_F(AudioManagerTest, StreakLevelsStopAtFifteenAndDoNotOverlapThemselvesUnlessAllowed) {
  // 0 and -1 play nothing, and 40 is held to level 15, whose clip is still sounding from the count
  // before, so it is skipped.
  for (int count : {0, -1, 1, 14, 15, 40}) audio->TriggerStreakAudio(count, false);
  EXPECT_THAT(Played(), ElementsAre("streak-01", "streak-14", "streak-15"));
  EXPECT_TRUE(Logged("streakCount: -1"));
  // Passing true lets the clip overlap itself. Two seconds later it has ended, so false plays it
  // again.
  audio->TriggerStreakAudio(40, true);
  RunSeconds(2);
  audio->TriggerStreakAudio(40, false);
  EXPECT_THAT(Played(), ElementsAre("streak-15", "streak-15"));
}

TEST_F(AudioManagerTest, TheBankIsSilentAtFirstAndUnderAStinger) {
  audio->PlaySpawnShapeInBank();
  GameStates::Get().BankRefreshCount = 1;
  audio->PlayGameStartStinger(100);
  RunSeconds(0.3);
  audio->PlaySpawnShapeInBank();
  EXPECT_THAT(Played(), ElementsAre("game-start"));
  // No time passes between the silent bank call above and the one below, so it is the drop that
  // lets the bank be heard again.
  audio->PlayDropSfx();
  audio->PlaySpawnShapeInBank();
  EXPECT_THAT(Played(), ElementsAre("drop", "bank-refill"));
}

TEST_F(AudioManagerTest, RepeatingCuesKeepTheirCounts) {
  // The launches fall at 0, 0.1 and 0.25 seconds, and two of the three are heard.
  for (double wait : {0.1, 0.15, 0.0}) {
    audio->PlayButterflyLaunch();
    RunSeconds(wait);
  }
  EXPECT_THAT(Played(), SizeIs(2));

  // Three reveals 0.4 s apart fall at 0, 0.4 and 0.8 s: two are heard by 0.5 s and the last one
  // later.
  audio->PlayNewJourneyAwardReveal(3, 0.4f);
  RunSeconds(0.5);
  EXPECT_THAT(Played(), SizeIs(2));
  RunSeconds(2);
  EXPECT_THAT(Played(), SizeIs(1));

  audio->shuffleBlockStartTotalMoveTimeMS = 1000;
  // The second call must not add to a run in progress: 4 moves give 4 sounds from both calls
  // together, and 0 moves still give one.
  for (int moves : {4, 0}) {
    audio->shuffleBlockStartTotalMoves = moves;
    audio->PlayShuffleBlockStart();
    audio->PlayShuffleBlockStart();
    RunSeconds(2);
    EXPECT_THAT(Played(), SizeIs(std::max(moves, 1)));
  }
}

TEST_F(AudioManagerTest, AVoiceNeedsItsExactNameAndTheSetting) {
  for (const char* name : {"", "Praise-1", "praise-2"}) audio->PlayVoByName(name);
  SettingsState::SetVoiceEnabled(false);
  audio->PlayVoByName("praise-3");
  EXPECT_THAT(Played(), ElementsAre("praise-2"));
}

TEST_F(AudioManagerTest, CueComponentsReachTheManagerAndAreHarmlessWithoutOne) {
  const auto useCues = [this] {
    // The node starts inactive so that the clip is set before the first show. It is then shown
    // twice, hence two sheens.
    Node& node = Root().AddChild("Cues").SetActive(false);
    node.Add<PlaySoundEffectOnShow>().audioClip = AudioClip::Load("sheen");
    auto& cues = node.Add<PlaySoundEffectFromEvent>();
    node.SetActive(true).SetActive(false).SetActive(true);
    // Called before the drop but delayed by 200 ms, so it comes after it in the list.
    cues.PlayGameStartStingerDaily(200);
    cues.PlayDrop();
    RunSeconds(0.3);
  };
  useCues();
  EXPECT_THAT(Played(), ElementsAre("sheen", "sheen", "drop", "game-start"));
  LoadScene([](Node&) {});
  useCues();
  EXPECT_THAT(Played(), IsEmpty());
}

}  // namespace
}  // namespace Testing
