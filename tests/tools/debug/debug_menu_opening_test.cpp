/*
 * Covers what makes an install a debug one and how such an install gets to the debug menu. Two
 * sources feed the decision, the remote switch and a list of device ids kept as a resource, and
 * the network state selects between them. One group of tests sets these sources and looks at the
 * resulting answer, the recorded preference and the settings button. The other raises the start-up
 * answer, draws a gesture with pointer input and counts how often the debug panel opens.
 */
#include "tools/debug/debug_menu_opening.h"

#include "engine/io/preferences.h"
#include "engine/io/resources.h"
#include "engine/ui/input.h"
#include "kit/core/game_server.h"
#include "kit/core/sdk.h"
#include "platform/device.h"
#include "shared/content/game_server_state.h"
#include "shared/content/network_state.h"
#include "shared/debug/debug_options.h"
#include "shared/debug/offline_debug_state.h"
#include "shared/shell/app_state.h"
#include "shared/shell/event_hubs.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"

namespace Testing {
namespace {

using namespace Kestrel;

// The first is the resource the list is read from, the second the preference that records whether
// offline debugging is on.
constexpr const char *kDeviceList = "Debug/OfflineDebugIDFVsContainer", *kDebugOverrideKey = "CRV-DEBUG-OVERRIDE";

// Asks the game server's configuration, whose answer takes in both the remote switch and the
// offline list.
bool IsDebugInstall() { return GameServerState::Get().GameServerConfig.IsDebugModeEnabled(); }

TEST(OfflineIdfvsContainerAsset, FindsADeviceInAnyContainerThatHasValues) {
  // The first container has no "values" member at all. Parsing has to accept that, and the search
  // has to go on to the next container.
  const auto asset = ParseJson<OfflineIdfvsContainerAsset>(
      R"({"containers": [{"name": "empty"}, {"name": "team", "values": ["A1", "b2"]}]})");
  EXPECT_TRUE(asset.Contains("b2"));
  EXPECT_FALSE(asset.Contains("B2")) << "the comparison is exact";
  EXPECT_FALSE(asset.Contains(""));
  EXPECT_FALSE(OfflineIdfvsContainerAsset().Contains("A1"));
}

struct DeviceList : AppTest {
  // The list is read when the state is first asked, once the options' store is there.
  void Ship(std::optional<std::string> list) {
    // The store has to be there before the list is read, because finding the device switches
    // ShowSdkLogs on in it.
    DebugState::Get().DebugConfig = config;
    Resources::Override(kDeviceList, std::move(list));
  }
  // In a format string a doubled brace stands for a single one, so just the {} between the quotes
  // is filled in, with this device's id.
  std::string ListOfThisDevice() const {
    return fmt::format(R"({{"containers": [{{"name": "team", "values": ["{}"]}}]}})", Platform::Device::Get().uniqueId);
  }
  std::shared_ptr<LightweightDebugConfig> config = std::make_shared<LightweightDebugConfig>();
};

TEST_F(DeviceList, OfflineAListedDeviceIsADebugInstallAndShowsTheKitsLogs) {
  Ship(ListOfThisDevice());
  // This is the first question put to the state, so it is what gets the list read. The checks of
  // the option and the preference below depend on it.
  EXPECT_TRUE(OfflineDebugState::IsOfflineDebugEnabled());
  ASSERT_TRUE(OfflineDebugState::OfflineDebugIDFVsContainer());
  EXPECT_TRUE(OfflineDebugState::OfflineDebugIDFVsContainer()->Contains(Platform::Device::Get().uniqueId));
  EXPECT_TRUE(config->GetValue(MainDebugCategory::ShowSdkLogs));
  EXPECT_EQ(Preferences::GetInt(kDebugOverrideKey, -1), 1) << "the switch is recorded in the game settings";
  EXPECT_FALSE(IsDebugInstall()) << "online the remote switch decides";
  NetworkState::SetIsOfflineMode(true);
  EXPECT_TRUE(IsDebugInstall());
  OfflineDebugState::DisableOfflineDebug();
  EXPECT_FALSE(IsDebugInstall());
  // Turning offline debugging off stores a 0. Had the key been removed, the read would give -1.
  EXPECT_EQ(Preferences::GetInt(kDebugOverrideKey, -1), 0);
}

TEST_F(DeviceList, TheShippedListAndAMissingOneLeaveOfflineDebugOff) {
  // Puts the shipped text in as its own override, so that this case goes through the same steps as
  // the others.
  Ship(Resources::Text(kDeviceList));
  NetworkState::SetIsOfflineMode(true);
  ASSERT_TRUE(Resources::Text(kDeviceList)) << "it ships";
  EXPECT_FALSE(IsDebugInstall()) << "without a device";
  EXPECT_FALSE(config->GetValue(MainDebugCategory::ShowSdkLogs));

  Restart();
  // An empty optional stands for a list that is missing, which has to count as "not listed" and
  // not as an error.
  Ship(std::nullopt);
  NetworkState::SetIsOfflineMode(true);
  EXPECT_FALSE(IsDebugInstall());
}

TEST_F(DeviceList, TheSettingsButtonShowsOnDebugInstallsAsTheRemoteSwitchAndTheNetworkChange) {
  Ship(ListOfThisDevice());
  // The holder stays inactive while the component is added and given its target, so that it first
  // becomes active with `_target` in place.
  Node& holder = Root().AddChild("Holder").SetActive(false);
  Node& button = holder.AddChild("DebugMenu");
  holder.Add<SetSceneObjActiveDebugCtrl>()._target = button;
  holder.SetActive(true);
  EXPECT_FALSE(button.IsActiveSelf());
  UseRemoteConfig(R"({"debug": {"enabled": true}})");
  EXPECT_TRUE(button.IsActiveSelf());
  UseRemoteConfig(R"({"debug": {"enabled": false}})");
  EXPECT_FALSE(button.IsActiveSelf());
  NetworkState::SetIsOfflineMode(true);
  NetworkEvents::Get().OnNetworkStateChanged.Raise();
  EXPECT_TRUE(button.IsActiveSelf()) << "offline on a listed device";
  OfflineDebugState::DisableOfflineDebug();
  EXPECT_FALSE(button.IsActiveSelf()) << "turning offline debug off hides it at once";
}

struct GestureTest : AppTest {
  GestureTest() {
    Node& node = Root().AddChild("Gestures");
    detector = node.Add<Corvane::DebugGesturesDetector>();
    node.Add<DebugGestureCtrl>().debugGesturesDetector = detector;
    // Lets the new components start before a test raises the start-up answer they react to.
    RunFrames();
    // Each time the gesture shows the panel, close it again, so that a second handler shows it once more.
    AppState::Subscribe("settings", WholeRun(), [this] {
      // Going back, below, sets this same state again, so anything but the panel's own value is
      // ignored.
      if (AppState::GetState("settings") != "debugmenu") return;
      ++panelsShown;
      AppState::SetState("settings", AppState::BackStateName);
    });
  }
  void Answer(bool withDebugSection) {
    Corvane::InitCallResponse response;
    // The section is left at its defaults: that it is present is what counts.
    if (withDebugSection) response.Debug.emplace();
    Corvane::SDK::GameServer().InitCallCompleted.Raise(response);
  }
  // Up and to the right, then down, at a hand's pace.
  void DrawGesture() {
    Input& input = Input::Get();
    const std::vector<Vec2> points{{300, 700}, {600, 1000}, {600, 500}};
    input.QueuePointerDown(points[0]);
    RunFrames(2);
    // Each stroke is cut into 8 moves with a frame after each, so the detector sees a path and not
    // a jump. The first stroke goes 37.5 units right and 37.5 up per step, the second 62.5 down.
    for (std::size_t i = 1; i < points.size(); ++i)
      for (int step = 1; step <= 8; ++step) {
        input.QueuePointerMove(Lerp(points[i - 1], points[i], step / 8.0f));
        RunFrames();
      }
    input.QueuePointerUp(points.back());
    RunFrames(2);
  }

  Handle<Corvane::DebugGesturesDetector> detector;
  int panelsShown = 0;
};

TEST_F(GestureTest, OnlyARemoteDebugSwitchWithADebugSectionSetsUpTheGesture) {
  // Each pass meets one of the two conditions: first the section without the switch, then the
  // switch without the section. A gesture set up by either would also raise the count of one panel
  // expected at the end.
  for (const auto& [remote, section] : {std::pair{false, true}, {true, false}}) {
    UseRemoteConfig(remote ? R"({"debug": {"enabled": true}})" : R"({"debug": {"enabled": false}})");
    Answer(section);
    DrawGesture();
    EXPECT_FALSE(detector->DetectGestures);
    EXPECT_EQ(panelsShown, 0);
  }
  UseRemoteConfig(R"({"debug": {"enabled": true}})");
  Answer(true);
  DrawGesture();
  EXPECT_EQ(panelsShown, 1);
}

TEST_F(GestureTest, EachStartUpAnswerAddsTheGestureOnceMore) {
  UseRemoteConfig(R"({"debug": {"enabled": true}})");
  Answer(true);
  Answer(true);
  DrawGesture();
  EXPECT_EQ(panelsShown, 2);
}

}  // namespace
}  // namespace Testing
