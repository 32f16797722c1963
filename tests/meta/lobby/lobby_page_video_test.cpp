/*
 * These tests drive the page video control from bundles served and downloaded within the test.
 * PrepareToShow picks a clip from the settings, the kind of page and the journey's bundle,
 * PlayVideo starts it, and ClearData drops it again. While a reveal is prepared or playing,
 * Revealing is true; when it ends, the idle clip takes over and loops. The last test covers the
 * neighbouring effects control, which waits for the event that a page's reveal animation is
 * complete.
 */
#include "engine/io/files.h"
#include "meta/lobby/list/lobby_states.h"
#include "meta/lobby/pages/lobby_journey_page_video.h"
#include "tests/support/test_bundles.h"

namespace Kestrel {
namespace {

// A page of journey 7, whose picture "Cove_1" has a reveal and an idle video in the journey's cached video bundle.
struct LobbyPageVideo : Testing::BundleTest {
  LobbyPageVideo() {
    Serve("j7-videos", {{"Cove_1_Video_Reveal.mp4", "reveal"}, {"Cove_1_Video_Idle.mp4", "idle"}});
    Serve("j8-videos", {{"Other_Video_Reveal.mp4", "other"}});
    List({"j7-videos", "j8-videos"});
    Download("j7-videos");
    Download("j8-videos");
    journey->journeyId = 7;
    journey->assetBundleVideo = "j7-videos";
    (*pages)[0].journeyImageName = "Cove_1";
    // The page shares the journey object, so a test can change the journey's bundle name after
    // Configure and the next PrepareToShow uses it.
    page->associatedJourney = journey;
    page->paginationDataModels = pages;
    page->activeJourney = true;
    Node& node = Root().AddChild("Video");
    video = node.Add<LobbyJourneyPageVideoCtrl>();
    video->videoTargetImg = node.Add<Image>();
    video->videoCanvasGroup = node.Add<Group>();
    video->Configure(page);
  }
  // The cases start from this and switch off what they are about, since the control's own default
  // has videos disabled.
  static LobbyJourneyVideoConfig AllOn() {
    return {.enabled = true,
            .revealVideosEnabled = true,
            .idleVideosEnabled = true,
            .replayPreviousJourneyVideos = true,
            .replayCurrentJourneyVideos = true};
  }
  // Clip names carry no file extension: Cove_1_Video_Reveal.mp4 is reported as
  // Cove_1_Video_Reveal.
  std::string Clip() const { return video->CurrentClip() ? video->CurrentClip()->name : "none"; }

  std::shared_ptr<PlayerSagaJourney> journey = std::make_shared<PlayerSagaJourney>();
  std::shared_ptr<JourneyPages> pages = std::make_shared<JourneyPages>(1);
  LobbyPagePtr page = std::make_shared<LobbyJourneyPageDataModel>();
  Handle<LobbyJourneyPageVideoCtrl> video;
};

TEST_F(LobbyPageVideo, TheShippedSettingsPrepareNothingAndOnlyFadeTheSurfaceOut) {
  EXPECT_FALSE(video->settings.enabled);
  for (const auto& flags : {std::array{true, false, false}, {false, true, false}, {false, false, true}}) {
    // Each pass ends with the surface hidden and at alpha 0, so both are put back first; otherwise
    // the later passes would succeed without any fade.
    video->videoTargetImg->GetNode().SetActive(true);
    video->videoCanvasGroup->alpha = 1;
    video->PrepareToShow(false, flags[0], flags[1], flags[2]);
    video->PlayVideo(true);
    RunSeconds(0.3);
    EXPECT_EQ(Clip(), "none");
    EXPECT_FALSE(video->Revealing()) << "the list never waits";
    EXPECT_FLOAT_EQ(video->videoCanvasGroup->alpha, 0);
    EXPECT_FALSE(video->videoTargetImg->GetNode().IsActiveSelf());
  }
}

TEST_F(LobbyPageVideo, WithVideosOnTheSettingsAndThePageChooseTheClip) {
  struct Case {
    const char* what;
    LobbyJourneyVideoConfig settings;
    std::array<bool, 3> flags;  // Previous journey, previous page, current page.
    const char* bundle;
    const char* clip;
  };
  // Turning off both replay switches leaves the page to reveal untouched: with only the third flag
  // set it still gets its reveal clip, while the first flag alone gives none.
  auto noReplays = AllOn();
  noReplays.replayPreviousJourneyVideos = noReplays.replayCurrentJourneyVideos = false;
  auto idleOnly = AllOn();
  // The page to reveal then falls to its idle clip, and as that is no reveal, Revealing stays
  // false.
  idleOnly.revealVideosEnabled = false;
  auto off = AllOn();
  off.enabled = false;
  const std::vector<Case> cases{
      {"the page to reveal", noReplays, {false, false, true}, "j7-videos", "Cove_1_Video_Reveal"},
      {"idle videos only", idleOnly, {false, false, true}, "j7-videos", "Cove_1_Video_Idle"},
      {"an earlier journey's page, replayed", AllOn(), {true, false, false}, "j7-videos", "Cove_1_Video_Reveal"},
      {"an earlier journey's page", noReplays, {true, false, false}, "j7-videos", "none"},
      {"a revealed page", noReplays, {false, true, false}, "j7-videos", "none"},
      {"no kind of page", AllOn(), {false, false, false}, "j7-videos", "none"},
      {"videos off", off, {false, false, true}, "j7-videos", "none"},
      {"a bundle without the page's video", AllOn(), {false, false, true}, "j8-videos", "none"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    // Drops the clip of the case before, which could otherwise pass for the result of this one.
    // Settings and bundle name must be in place before PrepareToShow, as the clip is chosen there.
    video->ClearData();
    video->settings = each.settings;
    journey->assetBundleVideo = each.bundle;
    video->PrepareToShow(true, each.flags[0], each.flags[1], each.flags[2]);
    EXPECT_EQ(Clip(), each.clip);
    EXPECT_EQ(video->Revealing(), std::string_view(each.clip).ends_with("_Reveal")) << "from the reveal's preparing on";
  }
  // Left by the last case. The name looked for is the page's picture name with the kind of video
  // added: Cove_1 and _Video_Reveal. The bundle itself is downloaded, so it is the clip that is
  // missing, not the bundle.
  EXPECT_TRUE(Logged("No video found in bundle j8-videos for name Cove_1_Video_Reveal"));
}

TEST_F(LobbyPageVideo, TheRevealPlaysOnceFromItsSecondFrameAndHandsOnToTheIdleLoop) {
  // This test needs clips that really decode, as it checks frames and looping; the fixture's own
  // bundles hold only short words, which is enough for choosing by name.
  const auto clip = [](const char* name) { return *Files::Read(std::string(QUENDRIX_FIXTURES "/video/") + name); };
  Serve("j9-videos", {{"Cove_1_Video_Reveal.webm", clip("eight_frames.webm")},
                      {"Cove_1_Video_Idle.webm", clip("two_seconds.webm")}});
  List({"j9-videos"});
  Download("j9-videos");
  journey->assetBundleVideo = "j9-videos";
  VideoPlayer& player = video->GetNode().Add<VideoPlayer>();
  // The player is attached here only; the other tests choose clips and fade the surface without
  // one.
  video->videoPlayer = player;
  video->settings = AllOn();

  video->PrepareToShow(true, false, false, true);
  EXPECT_TRUE(player.IsPrepared());
  // Preparing and playing are separate steps: the clip is ready and Revealing already holds, but
  // no frame advances until PlayVideo.
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(video->Revealing());
  video->PlayVideo(true);
  // Frames count from 0, so 1 is the second frame.
  EXPECT_EQ(player.Frame(), 1);
  EXPECT_TRUE(video->videoTargetImg->GetNode().IsActiveSelf());
  EXPECT_EQ(video->videoTargetImg->sprite.texture, player.texture);
  // Short enough to fall inside the eight-frame reveal, while the fade-in has already begun.
  RunSeconds(0.1);
  EXPECT_TRUE(video->Revealing());
  EXPECT_GT(video->videoCanvasGroup->alpha, 0);

  RunSeconds(0.3);  // Past the reveal's end.
  EXPECT_FALSE(video->Revealing());
  EXPECT_EQ(Clip(), "Cove_1_Video_Idle");
  EXPECT_TRUE(player.isLooping);
  // Longer than the two-second idle clip, so the player can only still be playing if the clip has
  // started over.
  RunSeconds(2.5);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(video->videoTargetImg->sprite.texture, player.texture);

  video->ClearData();
  EXPECT_FALSE(player.IsPrepared());
  EXPECT_EQ(Clip(), "none");
}

TEST_F(LobbyPageVideo, AJourneyWithoutAVideoBundleHidesTheSurfaceAndSaysSo) {
  video->settings = AllOn();
  journey->assetBundleVideo.clear();
  // Shown beforehand, so that finding it inactive afterwards proves that PrepareToShow hid it.
  video->videoTargetImg->GetNode().SetActive(true);
  video->PrepareToShow(true, false, false, true);
  EXPECT_EQ(Clip(), "none");
  EXPECT_FALSE(video->videoTargetImg->GetNode().IsActiveSelf());
  EXPECT_TRUE(Logged("There is no video asset bundle for journeyID: 7"));
}

TEST_F(LobbyPageVideo, APagesCompletedEffectsShowWhenItsOwnRevealEnds) {
  Node& node = Root().AddChild("Page");
  // This local hides the fixture's page: here it is a page control, not the data model.
  auto& page = node.Add<LobbyJourneyPageCtrl>();
  auto& other = Root().AddChild("Other").Add<LobbyJourneyPageCtrl>();
  auto& effects = node.Add<RecyclingLobbyJourneyGridPageCompletedEffectsCtrl>();
  effects.gridEffects = node.AddChild("Glow").SetActive(false);
  effects.pageCtrl = page;
  // The event goes to every listener and carries the page it concerns. The effects control
  // compares that with its own pageCtrl, so another page's reveal must leave the glow off.
  LobbyJourneyEvents::Get().LobbyPageRevealAnimationComplete.Raise(LobbyPageHandle(&other));
  EXPECT_FALSE(effects.gridEffects->IsActiveSelf());
  LobbyJourneyEvents::Get().LobbyPageRevealAnimationComplete.Raise(LobbyPageHandle(&page));
  EXPECT_TRUE(effects.gridEffects->IsActiveSelf());
  // The effects can also be switched directly, without an event.
  effects.SetRevealedEffectsActive(false);
  EXPECT_FALSE(effects.gridEffects->IsActiveSelf());
}

}  // namespace
}  // namespace Kestrel
