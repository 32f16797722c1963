/*
 * Checks sound from two sides: sources that play clips inside a running app, and the mixer that
 * turns samples into output. The source tests count real seconds until a source falls quiet, so
 * they need no sound device. The device tests choose a driver through the environment before
 * opening one. The mixer tests work without an app, on hand-written stereo samples whose left and
 * right values alternate, and compare the mixed buffer. A last part covers the cache of decoded
 * sounds.
 */
#include "engine/audio/audio.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/audio/mixer.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using testing::Each;
using testing::ElementsAre;

struct AudioTest : AppTest {
  AudioSource& source = Root().AddChild("Speaker").Add<AudioSource>();
  const AudioClip second = AudioClip::Silence("second", 1), blip = AudioClip::Silence("blip", 0.1f);

  // Measures in real time, so it also works at a time scale of 0. The limit of 600 frames turns a
  // sound that never ends into a failed expectation and not a hang.
  double SecondsUntilQuiet() {
    const double start = Time::Get().real;
    for (int i = 0; i < 600 && source.IsPlaying(); ++i) RunFrames();
    return Time::Get().real - start;
  }
};

TEST_F(AudioTest, ASourcePlaysUntilItsLongestOneShotEndsEvenWhenMutedOrTimeIsStopped) {
  Time::Get().scale = 0;
  source.SetVolume(-3);
  source.PlayOneShot(second);
  source.PlayOneShot(blip);
  // An empty clip plays nothing and leaves no entry among the played ones.
  source.PlayOneShot({});
  EXPECT_NEAR(SecondsUntilQuiet(), 1, 0.02);
  // The volume of -3 was raised to 0, yet the clips still ran for their full length.
  EXPECT_EQ(Audio::Get().history.back().volume, 0);
  EXPECT_THAT(Audio::Get().TakePlayed(), ElementsAre("second", "blip"));
}

TEST_F(AudioTest, PitchShortensAClip) {
  source.clip = second;
  source.pitch = 2;
  source.Play();
  EXPECT_NEAR(SecondsUntilQuiet(), 0.5, 0.02);
}

TEST_F(AudioTest, ALoopLastsUntilItsSourceIsDisabledButOneShotsRingOut) {
  source.clip = blip;
  source.loop = true;
  source.Play();
  RunSeconds(1);
  EXPECT_TRUE(source.IsPlaying());
  source.PlayOneShot(second);
  // Ends the loop at once, so the second measured below is that of the one-shot alone.
  source.SetEnabled(false);
  EXPECT_NEAR(SecondsUntilQuiet(), 1, 0.02);
}

TEST_F(AudioTest, ShippedClipsKnowTheirLengthAndAMissingOneIsEmpty) {
  EXPECT_FLOAT_EQ(AudioClip::Load("music-game").Length(), 96);
  EXPECT_EQ(AudioClip::Load("drop"), AudioClip::Load("drop"));
  EXPECT_FALSE(AudioClip::Load("no-such-cue"));
  EXPECT_TRUE(Logged("no-such-cue.ogg is missing"));
}

TEST_F(AudioTest, ADeviceIsOptionalAndSurvivesAReset) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(Audio::Get().OpenDevice());
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(Audio::Get().OpenDevice());
  source.clip = AudioClip::Load("music-menu");
  source.loop = true;
  source.Play();
  for (int i = 0; i < 2; ++i) {
    source.PlayOneShot(AudioClip::Load("drop"));
    RunFrames(2);
    // Resetting in the middle of playback must neither stop the loop nor log an error.
    Audio::Get().ResetDevice();
  }
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FALSE(Logged("Cannot"));
}

// Stopping the library's sound system waits for its thread that looks for devices, so a device that fails to open
// leaves it started until the app ends, not stopped in the frame that tried.
TEST_F(AudioTest, AFailedOpenLeavesTheSoundSystemToTheAppsEnd) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  // The disk driver writes to a file, and the missing folder makes opening it fail.
  setenv("SDL_DISKAUDIOFILE", (temp.path / "no-such-folder" / "sound.raw").c_str(), 1);
  EXPECT_FALSE(Audio::Get().OpenDevice());
  EXPECT_TRUE(Logged("No sound device"));
  EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO));
  Restart();
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
  // The environment belongs to the process, so these settings would reach the tests that run
  // later.
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_AUDIODRIVER");
}

struct MixerTest : testing::Test {
  using Samples = std::vector<std::int16_t>;
  Mixer mixer;

  std::shared_ptr<Playback> Play(const Samples& samples, bool loop) {
    auto playback = std::make_shared<Playback>();
    playback->loop = loop;
    mixer.Add(playback, samples);
    return playback;
  }
  // The buffer comes filled with the stream's samples, and the mixer adds the clips on top. A
  // frame is one left and one right sample.
  Samples Mix(int frames, std::int16_t music = 0) {
    Samples buffer(frames * 2, music);
    mixer.Mix(buffer);
    return buffer;
  }
};

TEST_F(MixerTest, ClipsAddUpAtTheirOwnPitchAndOnlyLoopsRepeat) {
  const Samples once{100, -100, 300, -300}, looped{1, 1, 2, 2};
  Play(once, false)->pitch = 0.5f;
  Play(looped, true);
  // At half pitch the two frames become 100, 200, 300, 300: the middle is interpolated and the
  // last held. The loop adds 1 and 2 in turn and goes on alone after that.
  EXPECT_THAT(Mix(6), ElementsAre(101, -99, 202, -198, 301, -299, 302, -298, 1, 1, 2, 2));
}

TEST_F(MixerTest, StoppingFadesWithoutAClick) {
  const Samples steady(2, 15000);
  const auto playback = Play(steady, true);
  mixer.wantedStreamGain = 1;
  // Mixes long enough for the stream's gain to arrive at 1, so that the sum is 15000 + 15000.
  std::int16_t last = Mix(2000, 15000).back();
  EXPECT_EQ(last, 30000);

  playback->stopped = true;
  mixer.wantedStreamGain = 0;
  // Each sample is compared with the one before it; going from 30000 to 0 in steps below 50 takes
  // more than 600 samples.
  for (const std::int16_t sample : Mix(2000, 15000)) ASSERT_LT(std::abs(std::exchange(last, sample) - sample), 50);
  EXPECT_EQ(last, 0);
  EXPECT_TRUE(mixer.IsStreamSilent());
}

TEST_F(MixerTest, AClipWhoseSamplesItHoldsSoundsToItsEndWhenTheyAreLetGoElsewhere) {
  auto samples = std::make_shared<const Samples>(Samples{100, -100, 300, -300});
  // The third argument shares ownership, so the mixer keeps the samples alive after the reset
  // below.
  mixer.Add(std::make_shared<Playback>(), *samples, samples);
  samples.reset();
  EXPECT_THAT(Mix(3), ElementsAre(100, -100, 300, -300, 0, 0));
}

TEST(SoundCache, KeepsTheLastPlayedWithinItsBoundAndDoesNotRetryAFileThatFailed) {
  // Room for 8 samples, which is two decoded files of 4.
  SoundCache cache(8 * sizeof(std::int16_t));
  std::map<std::string, int> decodes;
  const auto play = [&](const std::string& file) {
    return cache.Find(file, [&]() -> SoundCache::Samples {
      ++decodes[file];
      return file == "bad" ? nullptr : std::make_shared<const std::vector<std::int16_t>>(4, 1);
    });
  };
  for (const char* file : {"a", "b", "a", "bad", "bad"}) play(file);
  EXPECT_FALSE(play("bad"));
  EXPECT_EQ(play("c")->size(), 4u);  // Past the bound: b, played longest ago, is let go.
  for (const char* file : {"a", "c", "b"}) play(file);
  // Only b is decoded twice, as c pushed it out; the failed file is remembered and tried once.
  EXPECT_EQ(decodes, (std::map<std::string, int>{{"a", 1}, {"b", 2}, {"bad", 1}, {"c", 1}}));
}

TEST_F(MixerTest, TooLoudAMixIsTurnedDownWithItsShapeKept) {
  const Samples loud{30000, -15000};
  for (int i = 0; i < 4; ++i) Play(loud, true);
  const Samples mix = Mix(1);
  // The sum of 120000 is scaled to 32000, and the other channel by the same factor, from -60000 to
  // -16000.
  EXPECT_NEAR(mix[0], 32000, 1);
  EXPECT_NEAR(mix[1], -16000, 1);
  mixer.suspended = true;
  // Gives the suspended mixer time to fade out before silence is expected.
  Mix(2000);
  EXPECT_THAT(Mix(4), Each(0));
}

}  // namespace
}  // namespace Testing
