/*
 * Checks what the lobby shows without a journey and that its reload requests lead to one rebuild.
 * Each reload runs the scene builder again, so the builds counter tells how many lobbies there
 * have been, the first included.
 */
#include "meta/lobby/animations/lobby_offline.h"

#include "meta/journey/core/journey_events.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

// A lobby without any journey, built again by each reload.
struct LobbyOffline : Testing::AppTest {
  // Sets the mode before loading the scene, because the controller chooses what to show as it
  // starts.
  void Open(bool offline) {
    NetworkState::SetIsOfflineMode(offline);
    LoadScene([this](Node& root) {
      ++builds;
      auto& ctrl = root.Add<LobbyOfflineCtrl>();
      ctrl.offlineObjectsToShow = {root.AddChild("Offline").SetActive(false)};
      ctrl.offlineObjectsToHide = {root.AddChild("Journey")};
      ctrl.offlineButtonText = root.AddChild("Label").Add<Text>();
    });
  }
  // Looks the node up afresh, since a reload replaces the whole scene.
  static Node& Named(std::string_view name) { return *Scenes::Get().Active()->Root().FindNode(name); }

  int builds = 0;
};

TEST_F(LobbyOffline, WithoutAJourneyTheOfflineSetShowsAndOneReloadFollowsAForcedOne) {
  Open(true);
  EXPECT_TRUE(Named("Offline").IsActiveSelf());
  EXPECT_FALSE(Named("Journey").IsActiveSelf());
  JourneyEvents::Get().ForceReloadLobby.Raise();
  RunSeconds(0.5);
  // A second request half a second after the first must not add a third build.
  JourneyEvents::Get().ForceReloadLobby.Raise();
  RunSeconds(0.7);
  EXPECT_EQ(builds, 2);
  RunSeconds(2);
  EXPECT_EQ(builds, 2);
}

TEST_F(LobbyOffline, OnlineWithoutTheJourneysArtItWaitsForTheArtAndReloadsASecondAfter) {
  Open(false);
  EXPECT_EQ(Named("Label").Get<Text>()->text, "Levels Coming Soon");
  // The reload is due after 1 s: none at 0.8 s, done by 1.2 s.
  JourneyEvents::Get().WaitingForNewAssetBundleToBeLoaded.Raise();
  RunSeconds(0.8);
  EXPECT_EQ(builds, 1);
  RunSeconds(0.4);
  EXPECT_EQ(builds, 2);
}

}  // namespace
}  // namespace Kestrel
