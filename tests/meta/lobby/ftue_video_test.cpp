#include "meta/lobby/tutorial/ftue_video.h"
#include "app/services/screen_services.h"
#include "app/shell/app_state.h"
#include "app/shell/input_blockers.h"
#include "app/startup/game_server_state.h"
#include "app/startup/network_state.h"
#include "shared/data/config_providers.h"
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
    requests.clear();
    GameServerState::Get().GameServerInitCompleted.SetValue(true);
  }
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
  EXPECT_THAT(requests, testing::ElementsAre(UrlOf("ftue-boxes") + ".manifest", UrlOf("ftue-boxes")));
  for (const char* mechanic : {"butterfly", "box"}) EXPECT_TRUE(FtueVideoState::HasVideoForMechanic(mechanic));
  EXPECT_EQ(FtueVideoState::GetVideoForMechanic("box")->name, "box");
  EXPECT_FALSE(FtueVideoState::HasVideoForMechanic("flower")) << "its bundle is nowhere";
  EXPECT_TRUE(Logged("[OnFailed] -> assetbundlename: ftue-flowers, mechanic: flower, error: "));
}

TEST_F(FtueVideo, AVideoWithNoPlayerToShowItReleasesTheGameAndStaysUnshown) {
  CurrentConfig<FtueVideoConfig>()->enabled = true;
  StartUp();
  Node& node = Root().AddChild("Popup");
  auto& ctrl = node.Add<GameplayMechanicFtueVideoCtrl>();
  ctrl._videoPlayerCtrl = node.Add<VideoPlayerCtrl>();
  ctrl._titleText = node.AddChild("Title").Add<Text>();
  ctrl.GetVideoForMechanic("box");
  EXPECT_EQ(ctrl._titleText->text, Term("Ftue/Mechanics/Box/Title"));
  EXPECT_TRUE(Blocked()) << "from the choice of a video";
  RunSeconds(ctrl._delayBeforeShowingVideo + 0.5);
  EXPECT_FALSE(Blocked());
  EXPECT_EQ(AppState::GetState(FtueVideoConstants::FtueVideoUIContext), "");
  EXPECT_FALSE(FtueVideoState::DidShowVideoForMechanic("box")) << "offered again in a later game";

  // Once the pop-up has come in, the video counts as shown for good.
  ctrl.OnShowComplete();
  EXPECT_TRUE(FtueVideoState::DidShowVideoForMechanic("box"));
  EXPECT_FALSE(FtueVideoState::DidShowVideoForMechanic("butterfly"));
  ctrl.CloseFtueVideoPopup();
  EXPECT_EQ(AppState::GetState(FtueVideoConstants::FtueVideoUIContext), "hide");
  ctrl.OnHideComplete();
  EXPECT_EQ(AppState::GetState(FtueVideoConstants::FtueVideoUIContext), "none");
}

}  // namespace
}  // namespace Kestrel
