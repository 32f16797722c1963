#include "kit/ads/own/video_player.h"

#include "engine/io/files.h"
#include "engine/ui/button.h"
#include "platform/system.h"
#include "screens/ad_views.h"
#include "tests/kit/ads/ads_test.h"
#include "tests/support/flow_test.h"

namespace Testing {
namespace {

using Corvane::Ads::CorvaneAds::VideoCanvas;
using Corvane::Ads::CorvaneAds::VideoPlayer;

// 60 frames of 32x32 at 30 a second.
const std::string kTwoSeconds = QUENDRIX_FIXTURES "/video/two_seconds.webm";

class OwnVideoAd : public AdsTest {
 protected:
  OwnVideoAd() {
    Start();
    // As the game builds them, with no hook running until all is in place.
    Instantiate(Scenes::Get().Persistent(), [](Node& parent) -> Node& {
      Kestrel::BuildAdViews(parent);
      return *parent.FindNode("Ads");
    });
    RunFrames();
  }

  void Play(const std::string& file, float closeDelay, std::string name = "ad") {
    player.Play(
        file, "https://example.com/" + name, closeDelay, [this, name] { seen.push_back(name + " clicked"); },
        [this, name](bool watched) { seen.push_back(name + (watched ? " closed" : " closed early")); },
        [this, name](const std::string& error) { seen.push_back(name + " error " + error); });
  }
  Node& Part(std::string_view name) const { return *player.Canvas()->GetNode().FindNode(name); }
  bool CloseButtonShows() const { return Part("CloseVideoAd").IsActive(); }
  // The seconds until the close button shows, in steps of a tenth.
  double SecondsUntilCloseButton() {
    for (int tenth = 0; tenth < 100; ++tenth, RunSeconds(0.1))
      if (CloseButtonShows()) return tenth / 10.0;
    return -1;
  }

  VideoPlayer player{Ads()};
  std::vector<std::string> seen;
};

TEST_F(OwnVideoAd, TheCloseButtonComesAfterTheDelayAndATapOpensTheAddressWhileTheAdPlaysOn) {
  Play(kTwoSeconds, 0.5f);
  EXPECT_TRUE(player.Canvas()->GetNode().IsActive());
  EXPECT_FALSE(CloseButtonShows());
  // The delay counts from the first frame after the one shown at once.
  EXPECT_NEAR(SecondsUntilCloseButton(), 0.6, 0.11);

  Part("Video").Get<Button>()->Click();
  EXPECT_THAT(Platform::System::Get().openedUrls, ElementsAre("https://example.com/ad"));
  RunSeconds(0.2);
  ASSERT_TRUE(player.Canvas());
  EXPECT_TRUE(player.Canvas()->GetNode().Get<Engine::VideoPlayer>()->IsPlaying());

  const Handle<VideoCanvas> first = player.Canvas();
  Part("CloseVideoAd").Get<Button>()->Click();
  EXPECT_THAT(seen, ElementsAre("ad clicked", "ad closed"));
  RunFrames();
  EXPECT_FALSE(first);
}

TEST_F(OwnVideoAd, ALongDelayOrStoppedGameTimeShowsTheButtonOnlyAtTheVideosEnd) {
  for (const auto& [delay, scale] : {std::pair(5.f, 1.f), std::pair(0.5f, 0.f)}) {
    SCOPED_TRACE(delay);
    Time::Get().scale = scale;
    Play(kTwoSeconds, delay);
    EXPECT_NEAR(SecondsUntilCloseButton(), 2, 0.11);
    player.Canvas()->RequestClose();
  }
  EXPECT_THAT(seen, ElementsAre("ad closed", "ad closed"));
}

// The close button's pages go up before it shows, not whole in the frame that shows it: its face's, which the game
// has up, is held from the ad's first frame; its icon's, the pop-ups' page, goes up a few bands a frame in the frames
// just before it, not with the ad's first frame.
TEST_F(OwnVideoAd, TheCloseButtonsPagesArePreparedInTheFramesBeforeItShows) {
  const std::shared_ptr<Texture> face = Sprite::Find("ui/button_round").texture,
                                 icon = Sprite::Find("icons/close").texture;
  ASSERT_TRUE(face && icon && face != icon);
  Play(kTwoSeconds, 1);
  EXPECT_FALSE(PreparesPage(icon)) << "with the ad's first frame";
  int frames = 0, faceAhead = 0, iconAhead = 0;
  for (; frames < 120 && !CloseButtonShows(); ++frames, RunFrames()) {
    faceAhead += PreparesPage(face);
    iconAhead += PreparesPage(icon);
  }
  ASSERT_TRUE(CloseButtonShows());
  EXPECT_EQ(faceAhead, frames);
  EXPECT_GE(iconAhead, 10);
  EXPECT_LT(iconAhead, frames / 2);
}

// A video opened ahead serves one play of its file, which a player sees as one that opens the file, and a play of
// another file leaves it. Once the file has changed, its play opens what it holds.
TEST_F(OwnVideoAd, AVideoOpenedAheadServesOnePlayOfItsUnchangedFile) {
  const std::string file = (temp.path / "ad.webm").string();
  std::filesystem::copy_file(kTwoSeconds, file);
  Play(file, 0.5f);
  const Bitmap first = player.Canvas()->videoPlayer->texture->Read();
  player.Canvas()->RequestClose();

  player.Prepare(file);
  RunFrames(5);
  ASSERT_TRUE(player.IsOpenedAhead(file));
  Play(kTwoSeconds, 0.5f, "other");
  player.Canvas()->RequestClose();
  EXPECT_TRUE(player.IsOpenedAhead(file));
  Play(file, 0.5f);
  EXPECT_FALSE(player.IsOpenedAhead(file));
  EXPECT_EQ(player.Canvas()->videoPlayer->Frame(), 0);
  EXPECT_EQ(player.Canvas()->videoPlayer->texture->Read(), first);
  EXPECT_NEAR(SecondsUntilCloseButton(), 0.6, 0.11);
  player.Canvas()->RequestClose();

  player.Prepare(file);
  RunFrames(5);
  Files::Write(file, "damaged");
  Play(file, 0.5f);
  RunFrames(2);
  EXPECT_THAT(seen, ElementsAre("ad closed", "other closed", "ad closed", testing::StartsWith("ad error Not a video")));
}

TEST_F(OwnVideoAd, ADamagedVideoOrOneThatNeverStartsEndsAsAnErrorOnALaterFrame) {
  Files::Write(temp.path / "damaged.webm", "not a video");
  Play((temp.path / "damaged.webm").string(), 1);
  EXPECT_THAT(seen, IsEmpty());
  RunFrames(2);
  EXPECT_THAT(seen, ElementsAre(testing::StartsWith("ad error Not a video")));
  EXPECT_FALSE(player.Canvas());

  // A video held at its first frame would never give the player a close button.
  seen.clear();
  Time::Get().scale = 0;
  Play(kTwoSeconds, 1);
  player.Canvas()->GetNode().Get<Engine::VideoPlayer>()->playbackSpeed = 0;
  RunSeconds(VideoCanvas::FirstFrameTimeLimit - 0.2);
  EXPECT_THAT(seen, IsEmpty());
  RunSeconds(0.4);
  EXPECT_THAT(seen, ElementsAre("ad error The video did not start"));
}

TEST_F(OwnVideoAd, TheBannerHidesWhileAVideoPlaysAndReturnsAfterItsCloseOrItsError) {
  Configure({R"("enable_banners": true)"});
  ShowBanner();
  ASSERT_TRUE(Library().IsBannerVisible());
  const std::string damaged = (temp.path / "damaged.webm").string();
  Files::Write(damaged, "not a video");
  for (const std::string& file : {kTwoSeconds, damaged}) {
    SCOPED_TRACE(file);
    Play(file, 0);
    EXPECT_FALSE(Library().IsBannerVisible());
    RunSeconds(0.5);
    if (player.Canvas()) player.Canvas()->RequestClose();
    EXPECT_TRUE(Library().IsBannerVisible());
  }
  EXPECT_THAT(seen, ElementsAre("ad closed", testing::StartsWith("ad error Not a video")));
}

// The first ad's callback starts the second, which replaces the callbacks held, and then reads what it holds.
TEST_F(OwnVideoAd, ASecondAdStartedFromTheFirstOnesEndGetsACanvasOfItsOwn) {
  const std::string damaged = (temp.path / "damaged.webm").string();
  Files::Write(damaged, "not a video");
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    seen.clear();
    const auto next = [this, what = std::string(fails ? "after an error" : "after a close")] {
      Play(kTwoSeconds, 0, "second");
      seen.push_back(what);
    };
    player.Play(
        fails ? damaged : kTwoSeconds, "https://example.com/first", 0, {}, [next](bool) { next(); },
        [next](const std::string&) { next(); });
    const Handle<VideoCanvas> first = player.Canvas();
    RunSeconds(0.5);
    if (first) first->RequestClose();
    RunFrames();
    EXPECT_FALSE(first);
    ASSERT_TRUE(player.Canvas());
    EXPECT_TRUE(player.Canvas()->GetNode().IsActive());
    RunSeconds(2.5);
    EXPECT_TRUE(CloseButtonShows());
    Part("CloseVideoAd").Get<Button>()->Click();
    EXPECT_THAT(seen, ElementsAre(fails ? "after an error" : "after a close", "second closed"));
  }
}

}  // namespace
}  // namespace Testing
