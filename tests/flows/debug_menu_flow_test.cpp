// The ways into the developer menu, played through the driver: a drawn gesture and the settings' button on a debug
// install, the settings' button offline on a developer's device, and none of them, nor any developer tool, with the
// shipped configuration.
#include "engine/io/resources.h"
#include "kit/ads/ad_manager.h"
#include "kit/ads/adapters/fake_ads.h"
#include "platform/device.h"
#include "platform/system.h"
#include "shared/debug/offline_debug_state.h"
#include "tests/support/flow_test.h"
#include "tools/debug/log_console.h"

namespace Kestrel {
namespace {

constexpr const char* kGesture = "stroke 300 700 600 1000 600 500";

struct DebugMenuFlow : Testing::FlowTest {
  void UseDebugInstall() { options.remoteConfig = std::filesystem::path(QUENDRIX_DOCS) / "debug-on.json"; }
  std::string PanelState() const { return game->State()["appStates"]["settings"].ToString(); }
  bool MenuShows(std::string_view header) const { return game->CanTap("Close") && game->Shows(header); }
  void OpenSettings() {
    Run("tap Settings");
    ASSERT_TRUE(AwaitButton("Help"));
  }
};

TEST_F(DebugMenuFlow, TheGesturesPanelOpensTheMenuWhichEscapeAndCloseLeave) {
  UseDebugInstall();
  StartToTheLobby();
  Run(kGesture);
  EXPECT_EQ(PanelState(), "debugmenu");
  ASSERT_TRUE(AwaitButton("OpenDebugMenu"));
  EXPECT_TRUE(game->Shows("Developer"));
  // The panel shows the player's ids, and a tap on one copies it.
  const std::string deviceId = Platform::Device::Get().uniqueId;
  ASSERT_FALSE(deviceId.empty());
  EXPECT_TRUE(game->Shows(deviceId));
  Run("tap Idfv");
  EXPECT_EQ(Platform::System::Get().clipboard, deviceId);
  for (const char* id : {"Idfv", "Idfa", "ExternalId", "InstallId", "PublicId", "PushToken"}) {
    const Node* value = Scenes::Get().Persistent().FindNode(id)->FindNode("Value");
    EXPECT_GE(Handle(value->Get<Text>())->FontSize(), 36) << id << " keeps the least size of the type";
  }

  Run("tap OpenDebugMenu");
  ASSERT_TRUE(Await([&] { return MenuShows("Main"); }));
  EXPECT_FALSE(game->CanTap("OpenDebugMenu")) << "the menu covers the panel";
  Run("back");
  EXPECT_FALSE(game->Shows("Main")) << "Escape on the first page closes the menu";
  EXPECT_EQ(PanelState(), "debugmenu");

  Run("tap OpenDebugMenu");
  ASSERT_TRUE(Await([&] { return MenuShows("Main"); }));
  Run("tap Close");
  EXPECT_FALSE(game->Shows("Main"));
  Run("tap Close");
  EXPECT_EQ(PanelState(), "init");
  EXPECT_FALSE(game->CanTap("OpenDebugMenu"));
}

TEST_F(DebugMenuFlow, TheSettingsButtonOpensTheMenuOverTheSettings) {
  UseDebugInstall();
  StartToTheLobby();
  OpenSettings();
  Run("tap DebugMenu");
  ASSERT_TRUE(Await([&] { return MenuShows("Main"); }));
  Run("back");
  EXPECT_FALSE(game->Shows("Main"));
  EXPECT_TRUE(game->CanTap("Help")) << "the settings stay open under the menu";
}

// Nor any of the developer's tools: no debug text, console, fake ad, ads debug screen or bench.
TEST_F(DebugMenuFlow, WithTheShippedConfigurationThereIsNoWayIn) {
  for (const bool offline : {false, true}) {
    SCOPED_TRACE(offline ? "offline" : "online");
    options.offline = offline;
    // Left on from an earlier debug install.
    Start([] { Corvane::Ads::Fake::FakeAdProvider::SetIsEnabled(true); });
    ASSERT_TRUE(AwaitButton("Classic"));
    Run(kGesture);
    EXPECT_EQ(PanelState(), "init");
    EXPECT_FALSE(game->CanTap("HapticsBenchButton"));
    EXPECT_FALSE(game->CanTap("DebugInfo"));
    EXPECT_THAT(game->State()["texts"].Dump(), testing::Not(testing::HasSubstr("FPS: ")));
    EXPECT_EQ(Scenes::Get().Find<LogConsole>(Search::IncludeInactive), nullptr);
    auto& ads = dynamic_cast<Corvane::Ads::AdManager&>(Corvane::SDK::Ads());
    EXPECT_FALSE(ads.fakeAdProvider && ads.fakeAdProvider->IsAllowed());
    ads.ShowDebugScreen();
    game->Wait(1);
    EXPECT_FALSE(game->CanTap("ToggleBanner"));
    OpenSettings();
    EXPECT_FALSE(game->CanTap("DebugMenu"));
    Quit();
  }
}

TEST_F(DebugMenuFlow, OfflineOnADevelopersDeviceTheSettingsButtonOpensTheMenu) {
  options.offline = true;
  // The game has read the shipped list by now, so it reads this one in its place.
  Start([] {
    Resources::Override(
        "Debug/OfflineDebugIDFVsContainer",
        fmt::format(R"({{"containers": [{{"name": "team", "values": ["{}"]}}]}})", Platform::Device::Get().uniqueId));
    OfflineDebugState::LoadOfflineDebugIDFVs();
  });
  ASSERT_TRUE(AwaitButton("Classic"));
  OpenSettings();
  Run("tap DebugMenu");
  ASSERT_TRUE(Await([&] { return MenuShows("Main"); }));

  // Turning offline debug off takes the settings' button away at once.
  Run("tap Performance");
  Run("tap Disable Offline Debug");
  Run("back");
  Run("back");
  EXPECT_FALSE(game->Shows("Main"));
  EXPECT_TRUE(game->CanTap("Help"));
  EXPECT_FALSE(game->CanTap("DebugMenu"));
}

}  // namespace
}  // namespace Kestrel
