/*
 * Follows a mechanic's tutorial video from its bundle to the pop-up that plays it. At start-up a
 * controller takes each bundle from the cache or the server and records it in FtueVideoState,
 * where the pop-up's controller looks for it. Choosing a video blocks touch input until the pop-up
 * is in or the video turns out not to play. The UI context goes from "show" to "hide" to "none",
 * and the tests call OnShowComplete and OnHideComplete by hand to move it along. A video is marked
 * as shown only once its pop-up has come in.
 */
#include "meta/lobby/tutorial/ftue_video.h"
#include "engine/io/files.h"
#include "meta/journey/core/journey_files.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "shared/content/game_server_state.h"
#include "shared/content/network_state.h"
#include "shared/data/config_providers.h"
#include "shared/services/screen_services.h"
#include "shared/shell/app_state.h"
#include "shared/shell/input_blockers.h"
#include "tests/meta/journey/journey_fixture.h"
#include "tests/support/test_bundles.h"

namespace Kestrel {
namespace {

// The butterflies' video bundle is cached already; the boxes' is on the server.
struct FtueVideo : Testing::BundleTest {
  FtueVideo() {
    NetworkState::SetIsOfflineMode(false);
    Serve("ftue-butterflies", {{"butterfly.mp4", "flutter"}});
    Serve("ftue-boxes", {{"box.mp4", "thud"}});
    List({"ftue-butterflies", "ftue-boxes"});
    Download("ftue-butterflies");
    // Forgets the requests made while filling the cache, so that the tests see only those of
    // start-up.
    requests.clear();
    GameServerState::Get().GameServerInitCompleted.SetValue(true);
  }
  // A test that wants videos must enable the config before this call. Three seconds leave room for
  // the cached bundle, the download and the failure.
  void StartUp() {
    Root().AddChild("StartUp").Add<DownloadAndCacheFtueVideoCtrl>();
    RunSeconds(3);
  }
  static bool Blocked() { return InputBlockerState::TouchInputBlocked(); }
};

TEST_F(FtueVideo, TheBuiltInSettingsFetchNothingAndShowNoVideo) {
  EXPECT_FALSE(CurrentConfig<FtueVideoConfig>()->enabled);
  StartUp();
  EXPECT_TRUE(Logged("FTUE Video Config disabled!"));
  EXPECT_TRUE(requests.empty());
  EXPECT_FALSE(FtueVideoState::HasVideoForMechanic("butterfly")) << "not even the cached one";
}

TEST_F(FtueVideo, SwitchedOnEachMechanicsBundleComesFromTheCacheOrTheServer) {
  CurrentConfig<FtueVideoConfig>()->enabled = true;
  StartUp();
  // The manifest is asked for before its bundle. The butterflies need no request because they are
  // cached, and the flowers, which are not in the server's list, fail without one.
  EXPECT_THAT(requests, testing::ElementsAre(UrlOf("ftue-boxes") + ".manifest", UrlOf("ftue-boxes")));
  for (const char* mechanic : {"butterfly", "box"}) EXPECT_TRUE(FtueVideoState::HasVideoForMechanic(mechanic));
  EXPECT_TRUE(FtueVideoState::GetAssetBundleForMechanic("box"));
  EXPECT_FALSE(FtueVideoState::HasVideoForMechanic("flower")) << "its bundle is nowhere";
  EXPECT_TRUE(Logged("[OnFailed] -> assetbundlename: ftue-flowers, mechanic: flower, error: "));
}

TEST_F(FtueVideo, AVideoWithNoPlayerToShowItReleasesTheGameAndStaysUnshown) {
  CurrentConfig<FtueVideoConfig>()->enabled = true;
  StartUp();
  Node& node = Root().AddChild("Popup");
  auto& ctrl = node.Add<GameplayMechanicFtueVideoCtrl>();
  // This holder is given no VideoPlayer, so the chosen video has nothing to play it.
  ctrl._videoPlayerCtrl = node.Add<VideoPlayerCtrl>();
  ctrl._titleText = node.AddChild("Title").Add<Text>();
  ctrl.GetVideoForMechanic("box");
  // The term is built from the mechanic, "box" giving "Ftue/Mechanics/Box/Title", and the title is
  // set before the delay has passed.
  EXPECT_EQ(ctrl._titleText->text, Term("Ftue/Mechanics/Box/Title"));
  EXPECT_TRUE(Blocked()) << "from the choice of a video";
  // Half a second beyond the delay is enough for the missing player to be noticed and the block to
  // be lifted.
  RunSeconds(ctrl._delayBeforeShowingVideo + 0.5);
  EXPECT_FALSE(Blocked());
  // Empty means that the context was not set at all, unlike the "none" that follows a finished
  // hide.
  EXPECT_EQ(AppState::GetState(FtueVideoConstants::FtueVideoUIContext), "");
  EXPECT_FALSE(FtueVideoState::DidShowVideoForMechanic("box")) << "offered again in a later game";

  // Once the pop-up has come in, the video counts as shown for good.
  ctrl.OnShowComplete();
  EXPECT_TRUE(FtueVideoState::DidShowVideoForMechanic("box"));
  EXPECT_FALSE(FtueVideoState::DidShowVideoForMechanic("butterfly"));
  // Closing takes two steps: "hide" begins the way out, and "none" comes only when OnHideComplete
  // reports its end.
  ctrl.CloseFtueVideoPopup();
  EXPECT_EQ(AppState::GetState(FtueVideoConstants::FtueVideoUIContext), "hide");
  ctrl.OnHideComplete();
  EXPECT_EQ(AppState::GetState(FtueVideoConstants::FtueVideoUIContext), "none");
}

TEST_F(FtueVideo, TheClipStandsAlmostStillWhileThePopupComesInAndClosesItAfterItsLoops) {
  Serve("ftue-clip", {{"box.webm", *Files::Read(QUENDRIX_FIXTURES "/video/eight_frames.webm")}});
  List({"ftue-clip", "ftue-butterflies"});
  Download("ftue-clip");
  // Records a cached bundle under a mechanic directly. Start-up and its config, still disabled
  // here, play no part, and a bundle of another name can serve "box".
  DownloadAndCacheFtueVideoCtrl::HandleCachedBundle("ftue-clip", "box");
  DownloadAndCacheFtueVideoCtrl::HandleCachedBundle("ftue-butterflies", "butterfly");  // Its clip is no video.
  // Built as the game builds it, so that the controller finds its parts when it is enabled.
  GameplayMechanicFtueVideoCtrl* built = nullptr;
  VideoPlayer* video = nullptr;
  VideoPlayerCanvasCtrl* shown = nullptr;
  Instantiate(Root(), [&](Node& parent) -> Node& {
    Node& node = parent.AddChild("Popup");
    built = &node.Add<GameplayMechanicFtueVideoCtrl>();
    auto& holder = node.Add<VideoPlayerCtrl>();
    // Sets the holder's player and keeps the same pointer for the checks below.
    holder.videoPlayer = video = &node.Add<VideoPlayer>();
    built->_videoPlayerCtrl = holder;
    Node& surface = node.AddChild("Canvas");
    shown = &surface.Add<VideoPlayerCanvasCtrl>();
    shown->btnClose = surface.Add<Button>();
    shown->videoTargetImg = surface.Add<Image>();
    built->_videoPlayerCanvasCtrl = *shown;
    return node;
  });
  auto& ctrl = *built;
  VideoPlayer& player = *video;
  VideoPlayerCanvasCtrl& canvas = *shown;
  RunFrames();

  ctrl.GetVideoForMechanic("box");
  RunSeconds(ctrl._delayBeforeShowingVideo + 0.1);
  EXPECT_EQ(AppState::GetState(FtueVideoConstants::FtueVideoUIContext), "show");
  EXPECT_TRUE(player.IsPlaying());
  // At a speed of 0.01 the 0.1 s after the delay moves the clip by 0.001 s at most, so its loops
  // are still ahead when the pop-up is in.
  EXPECT_FLOAT_EQ(player.playbackSpeed, 0.01f);
  // The canvas draws the very texture that the player writes its frames to.
  EXPECT_EQ(canvas.videoTargetImg->sprite.texture, player.texture);
  EXPECT_TRUE(Blocked()) << "until the pop-up is in";
  ctrl.OnShowComplete();
  EXPECT_FALSE(Blocked());
  EXPECT_FLOAT_EQ(player.playbackSpeed, 1);
  // Counted from the return to full speed, two loops are over by 0.6 s and the third by 0.9 s, so
  // one loop lasts at most 0.3 s.
  RunSeconds(0.6);
  EXPECT_EQ(AppState::GetState(FtueVideoConstants::FtueVideoUIContext), "show") << "two loops of three";
  RunSeconds(0.3);
  EXPECT_EQ(AppState::GetState(FtueVideoConstants::FtueVideoUIContext), "hide");
  // Closing also lets go of the clip, so the player has to prepare again for the next video.
  EXPECT_FALSE(player.IsPrepared());

  // A clip that cannot play lets the game go on at once, and stays unshown.
  ctrl.OnHideComplete();
  ctrl.GetVideoForMechanic("butterfly");
  RunSeconds(ctrl._delayBeforeShowingVideo + 0.1);
  EXPECT_FALSE(Blocked());
  // Still the "none" left by OnHideComplete, since a clip that fails does not bring the pop-up up.
  EXPECT_EQ(AppState::GetState(FtueVideoConstants::FtueVideoUIContext), "none");
  EXPECT_FALSE(FtueVideoState::DidShowVideoForMechanic("butterfly"));
}

TEST_F(FtueVideo, TheLevelsFirstGoalWhoseMechanicHasAnUnshownVideoGetsIt) {
  using Testing::JourneyTest;
  CurrentConfig<FtueVideoConfig>()->enabled = true;
  StartUp();
  // Makes journey 1 current from a stored event, so that `choose` can give it levels.
  JourneyTest::StoreEvents({JourneyTest::Event(1, "1", 0, R"({"levels_file_id":1})")});
  JourneyGameServerState::CheckAndSetNextJourneyOffline();
  auto& ctrl = Root().AddChild("Popup").Add<GameplayMechanicFtueVideoCtrl>();
  // Gives the journey a single level with these goals and returns the mechanic chosen for it, or
  // an empty string for none. Waiting beyond the delay lets one choice finish before the next
  // begins. OnShowComplete is not called, so a choice made here does not mark its video as shown.
  const auto choose = [&](std::vector<std::string> goals) {
    const std::string level = fmt::format(R"({{"id":"L0","goals":{}}})", JourneyTest::Targets(goals));
    JourneyState::SetGameServerJourneyDataModelFromResources(
        JourneyFiles::ReadLevels(fmt::format(R"({{"levels":[{}]}})", level)), 1, true);
    ctrl.HandleTargetMechanics();
    RunSeconds(ctrl._delayBeforeShowingVideo + 0.5);
    return ctrl.CurrentMechanic();
  };
  using G = JourneyTest;
  // The flowers have no video, so the butterflies' comes before the boxes'.
  EXPECT_EQ(choose({G::Goal("flowers", 3), G::Goal("butterfly", 3), G::Goal("boxes", 2)}), "butterfly");
  EXPECT_EQ(choose({G::Goal("score", 500), G::Goal("butterfly", 3)}), "") << "a score goal leaves only score goals";
  EXPECT_EQ(choose({G::Goal("butterfly", 3, false), G::Goal("boxes", 2)}), "box") << "a disabled goal counts not";
  // Comes last because the mark stays, and the cases above need the butterflies' video unshown.
  FtueVideoState::SetDidShowVideoForMechanic("butterfly", 1);
  EXPECT_EQ(choose({G::Goal("butterfly", 3), G::Goal("boxes", 2)}), "box") << "the butterflies' was shown";
}

}  // namespace
}  // namespace Kestrel
