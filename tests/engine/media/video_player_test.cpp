/*
 * A short clip of known colours is played through VideoPlayer, and the red of the texture tells
 * which frame is showing. The fixture records the player's events as text in one list, so each
 * test can check both the picture and the order of events. Time moves only as the tests run
 * frames, and frame numbers follow from 30 frames a second. The later tests cover clips in memory,
 * videos opened ahead and damaged data.
 */
#include "engine/media/video_player.h"

#include "engine/assets/asset_bundle.h"
#include "engine/io/files.h"
#include "tests/support/app_test.h"
#include "tests/support/temp_folder.h"

namespace Testing {
namespace {

// Eight frames of 32x32 at 30 a second; frame i is red 30 * i, with a bluer top half.
const std::string kClip = QUENDRIX_FIXTURES "/video/eight_frames.webm";

int Byte(float channel) { return static_cast<int>(std::lround(channel * 255)); }
// The point lies in the lower half, but red is the same over the whole frame, so either half would
// do.
int RedOf(const Texture& texture) { return Byte(texture.Read().At({16, 4}).r); }

struct VideoPlayerTest : AppTest {
  VideoPlayer& video = Root().AddChild("Video").Add<VideoPlayer>();
  std::vector<std::string> events;

  VideoPlayerTest() {
    video.url = kClip;
    video.prepareCompleted.Subscribe(video, [this] { events.push_back("prepared"); });
    video.started.Subscribe(video, [this] { events.push_back("started"); });
    // The frame is read while the event is raised: a clip that ends reports 7, its last frame, and
    // a looping one reports 0 because it has already started over.
    video.loopPointReached.Subscribe(video, [this] { events.push_back("loop " + ToText(video.Frame())); });
    video.errorReceived.Subscribe(video, [this](const std::string& error) { events.push_back("error " + error); });
  }

  // The colours survive the codec to within a few steps.
  void ExpectShowing(int frame) const {
    EXPECT_EQ(video.Frame(), frame);
    // Neighbouring frames are 30 apart in red, so a tolerance of 6 cannot take one for another.
    EXPECT_NEAR(RedOf(*video.texture), 30 * frame, 6);
  }
};

TEST_F(VideoPlayerTest, PreparingDrawsTheFirstFrameUprightAndPlayingFollowsTheRealClockEvenWithGameTimeStopped) {
  // With the game's clock at a standstill, any progress below must come from real time.
  Time::Get().scale = 0;
  video.Prepare();
  EXPECT_TRUE(video.IsPrepared());
  EXPECT_FALSE(video.IsPlaying());
  ExpectShowing(0);
  const Bitmap first = video.texture->Read();
  EXPECT_EQ(first.Size(), Vec2i(32, 32));
  // The bluer half belongs at the top, so an image drawn upside down would swap the 220 and the
  // 60.
  EXPECT_NEAR(Byte(first.At({16, 28}).b), 220, 6);  // Row 0 is the bottom, as everywhere in the engine.
  EXPECT_NEAR(Byte(first.At({16, 4}).b), 60, 6);

  RunSeconds(0.5);
  ExpectShowing(0);  // Prepared is not playing.
  // Kept to show that playing draws into the same texture, so that whoever holds it goes on seeing
  // the current frame.
  const Texture* target = video.texture.get();
  video.Play();
  // 0.1 seconds at 30 a second is frame 3. The further second goes well past the clip's 0.27, so
  // playback ends and frame 7 stays.
  RunSeconds(0.1);
  ExpectShowing(3);
  EXPECT_EQ(video.texture.get(), target);
  RunSeconds(1);
  ExpectShowing(7);
  EXPECT_FALSE(video.IsPlaying());
  EXPECT_THAT(events, testing::ElementsAre("prepared", "started", "loop 7"));
}

TEST_F(VideoPlayerTest, ALoopStartsOverAtEachEndAndSpeedScalesTheClock) {
  video.isLooping = true;
  video.playbackSpeed = 0.5f;
  video.Play();
  // At half speed 0.2 seconds count as 0.1, which is frame 3.
  RunSeconds(0.2);
  ExpectShowing(3);
  video.playbackSpeed = 2;
  RunSeconds(0.3);  // 0.1 + 0.6 seconds into a clip of 0.27.
  EXPECT_TRUE(video.IsPlaying());
  // 0.7 seconds less two rounds of 8/30 leaves about 0.167, which is frame 5. The two rounds are
  // also why "loop 0" is recorded twice.
  ExpectShowing(5);
  EXPECT_THAT(events, testing::ElementsAre("prepared", "started", "loop 0", "loop 0"));
  video.playbackSpeed = 0;
  RunSeconds(0.5);
  ExpectShowing(5);
  // Seeking works backwards and forwards, and shows its frame at once, without a frame of the app
  // in between and with the speed at 0.
  video.SetFrame(1);
  ExpectShowing(1);
  video.SetFrame(6);
  ExpectShowing(6);
}

TEST_F(VideoPlayerTest, AClipInMemoryPlaysAsItsFileDoesAndStopsInTheBackground) {
  // The url is emptied so that the clip is the only source.
  video.url.clear();
  video.clip = std::make_shared<VideoClip>(VideoClip{"clip", *Files::Read(kClip)});
  video.Play();
  RunSeconds(0.1);
  app->SetPaused(true);
  // Ten frames pass while paused, yet the video must still stand at frame 3.
  RunFrames(10);
  app->SetPaused(false);
  ExpectShowing(3);
  video.Stop();
  EXPECT_FALSE(video.IsPrepared());
  EXPECT_EQ(video.Frame(), -1);
}

// What was opened ahead is what plays, its first frame as it is, while the file holds the same bytes; a changed file is
// opened again. Either way the player lets go of it.
TEST_F(VideoPlayerTest, AVideoOpenedAheadIsTakenWhileItsFileHoldsTheSameBytes) {
  const TempFolder temp;
  video.url = (temp.path / "clip.webm").string();
  Files::Write(video.url, *Files::Read(kClip));
  video.opened.emplace(std::make_shared<const std::string>(*Files::Read(kClip)));
  // The address of the pixels is kept to prove that they are handed to the texture and not copied.
  const void* ahead = video.opened->firstFrame.Row(0).data();
  video.Play();
  EXPECT_FALSE(video.opened);
  EXPECT_EQ(video.texture->Edit().Row(0).data(), ahead);
  ExpectShowing(0);
  RunSeconds(0.1);
  ExpectShowing(3);

  // This video is opened from the good bytes, and then the file changes under it. The error must
  // come from the new content, which shows that the stale video was not used.
  video.opened.emplace(std::make_shared<const std::string>(*Files::Read(kClip)));
  Files::Write(video.url, "not a video");
  video.Prepare();
  EXPECT_FALSE(video.opened);
  EXPECT_FALSE(video.IsPrepared());
  EXPECT_THAT(events, testing::ElementsAre("prepared", "started", testing::StartsWith("error Not a video")));
}

TEST_F(VideoPlayerTest, ADamagedEmptyOrMissingVideoIsAnErrorNeverACrash) {
  const std::string good = *Files::Read(kClip);
  std::string scrambled = good;
  // The first third stays intact so that the damage lies further in; from there every seventh byte
  // is inverted.
  for (std::size_t i = scrambled.size() / 3; i < scrambled.size(); i += 7)
    scrambled[i] = static_cast<char>(~scrambled[i]);
  // The order matters, because the second loop picks the first three by index.
  const std::string cases[] = {"",
                               "not a video at all",
                               good.substr(0, 60),
                               good.substr(0, good.size() * 2 / 3),
                               scrambled,
                               *Files::Read(QUENDRIX_FIXTURES "/../../assets/art/brand/crown.svg")};
  for (const std::string& bytes : cases) {
    events.clear();
    video.url.clear();
    video.clip = std::make_shared<VideoClip>(VideoClip{"bad", bytes});
    video.Play();
    // Half a second is longer than the whole clip, so whatever could be decoded has ended by now.
    RunSeconds(0.5);
    EXPECT_FALSE(video.IsPlaying()) << bytes.size();
    // This has to stop the test, since back() on an empty list is undefined.
    ASSERT_FALSE(events.empty());
    // A cut can fall between frames, so a short video that ends is as good as an error.
    EXPECT_TRUE(events.back().starts_with("error ") || events.back().starts_with("loop ")) << events.back();
  }
  // These three must fail as early as Prepare, and the message must remain readable from the
  // player afterwards.
  for (const std::string& bytes : {cases[0], cases[1], cases[2]}) {
    video.clip = std::make_shared<VideoClip>(VideoClip{"bad", bytes});
    video.Prepare();
    EXPECT_FALSE(video.IsPrepared());
    EXPECT_FALSE(video.Error().empty());
  }
  events.clear();
  // With the clip gone, the url is what the player opens. Neither "prepared" nor "started" may
  // come before the error.
  video.clip.reset();
  video.url = (temp.path / "missing.webm").string();
  video.Play();
  EXPECT_THAT(events, testing::ElementsAre(testing::StartsWith("error No such file")));
}

}  // namespace
}  // namespace Testing
