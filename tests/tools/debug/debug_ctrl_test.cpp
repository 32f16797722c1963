/*
 * Runs the debug overlay and three small debug widgets against nodes built in code. The overlay
 * tests build a scene with the controller, its two labels and its button container, change shared
 * state or an option, run some frames and compare the texts the controller has written. The
 * fixture owns the option store and registers it in the scene's scope, so a test can change an
 * option while the controller runs. The widget tests need no such scene: they instantiate one
 * widget with its parts attached and use it directly.
 */
#include "tools/debug/debug_ctrl.h"

#include "engine/di/lifetime_scope.h"
#include "gameplay/core/classic_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/invisible_hand_config_state.h"
#include "platform/crash_reports.h"
#include "platform/system.h"
#include "shared/content/network_state.h"
#include "shared/data/classic_config.h"
#include "shared/debug/debug_options.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"
#include "tools/debug/debug_widgets.h"

namespace Testing {
namespace {

using namespace Kestrel;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

struct DebugCtrlTest : AppTest {
  // The labels and buttons as a scene carries them, on an install that is a debug one or not.
  void Build(bool debugInstall) {
    // Comes before the scene is loaded, because the controller looks at the kind of install when
    // it is created and ignores later changes.
    UseRemoteConfig(debugInstall ? R"({"debug": {"enabled": true}})" : R"({"debug": {"enabled": false}})");
    LoadScene([this](Node& root) {
      // Registers the very object the tests hold in `options`, which is how a SetValue in a test
      // reaches the running controller.
      root.Add<LifetimeScope>().configure = [this](Container& builder) { builder.RegisterInstance(options); };
      auto& ctrl = root.AddChild("Debug").Add<DebugCtrl>();
      ctrl._txtDebug = root.AddChild("Info").Add<Text>();
      ctrl._txtCdnUrl = root.AddChild("Source").Add<Text>();
      ctrl.debugButtonsContainer = root.AddChild("Buttons");
      debug = ctrl;
    });
  }
  const std::string& Info() const { return debug->_txtDebug->text; }
  const std::string& Source() const { return debug->_txtCdnUrl->text; }

  std::shared_ptr<IDebugConfig> options = std::make_shared<LightweightDebugConfig>();
  Handle<DebugCtrl> debug;
};

TEST_F(DebugCtrlTest, OffADebugInstallItSwitchesItselfOffAndWritesNothing) {
  Build(false);
  RunSeconds(2);
  EXPECT_FALSE(debug->IsEnabled());
  EXPECT_EQ(Info(), "");
  EXPECT_EQ(Source(), "");
  UseRemoteConfig(R"({"debug": {"enabled": true}})");
  RunFrames(3);
  EXPECT_EQ(Info(), "") << "only the install at its creation counts";
}

TEST_F(DebugCtrlTest, TheInfoStartsAtZeroFramesASecondAndThenCountsThem) {
  GameStates::Get().SetGameMode(GameModes::Puzzle);
  Platform::Display::Get().pixels = {720, 1280};
  Build(true);
  RunFrames();
  EXPECT_THAT(Info(), StartsWith("FPS: 000\nDPI: "));
  EXPECT_THAT(Info(), HasSubstr(", W: 720, H: 1280\n")) << "the window's pixels, not the virtual screen";
  EXPECT_THAT(Info(), HasSubstr("\nGameMode: Puzzle\nGameStartType: New\nSeqCompfitIterations: "))
      << "the puzzle mode writes no block of its own";
  EXPECT_THAT(Info(), HasSubstr("\n--- IVH ---\nInv Hand Loaded Type: Resources\n"));
  EXPECT_THAT(Info(), HasSubstr("\n--- Ads ---\nBanner Type: "));
  EXPECT_THAT(Info(), Not(HasSubstr("Game Length"))) << "no stopwatch outside a game";
  RunSeconds(1.5);
  // The rate is padded to three digits, and one frame either side of 60 is accepted.
  EXPECT_THAT(Info(), testing::ContainsRegex("^FPS: 0(59|60|61)\n"));
  EXPECT_EQ(debug->bundleId, "com.kestrel.quendrix");
}

TEST_F(DebugCtrlTest, AClassicGameShowsWhetherSpecialShapesAreOn) {
  auto classic = std::make_shared<ClassicDataModel>();
  classic->specialShapesConfig = std::make_shared<SpecialShapesConfigDataModel>();
  classic->specialShapesConfig->enabled = true;
  ClassicState::Get().ClassicData = classic;
  GameStates::Get().SetGameMode(GameModes::Classic);
  Build(true);
  RunFrames();
  // The classic block comes directly after the start type, where the puzzle mode goes straight on
  // to SeqCompfitIterations.
  EXPECT_THAT(Info(), HasSubstr("\nGameMode: Classic\nGameStartType: New\nSpecial Shapes Enabled: true\n"));
}

TEST_F(DebugCtrlTest, TheOptionsHideTheLabelsAndButtonsAndEmptyTheTexts) {
  Build(true);
  RunFrames();
  EXPECT_TRUE(debug->_txtDebug->GetNode().IsActiveSelf());
  EXPECT_TRUE(debug->debugButtonsContainer->IsActiveSelf());

  options->SetValue(MainDebugCategory::ShowDebugConfig, false);
  options->SetValue(InvisibleHandDebugCategory::ShowDebugButtons, false);
  RunFrames();
  EXPECT_FALSE(debug->_txtDebug->GetNode().IsActiveSelf());
  EXPECT_FALSE(debug->_txtCdnUrl->GetNode().IsActiveSelf());
  EXPECT_FALSE(debug->debugButtonsContainer->IsActiveSelf());
  EXPECT_THAT(Info(), StartsWith("FPS: ")) << "hidden labels are still rebuilt";

  // These two options empty the texts. The pair above switches nodes off and leaves the info text
  // being written.
  options->SetValue(InvisibleHandDebugCategory::ShowDebugInfo, false);
  options->SetValue(InvisibleHandDebugCategory::ShowCdnInfo, false);
  RunFrames();
  EXPECT_EQ(Info(), "");
  EXPECT_EQ(Source(), "");
}

TEST_F(DebugCtrlTest, TheSourceTextNamesTheNetworkAndWhereTheConfigurationCameFrom) {
  Build(true);
  InvisibleHandConfigState& config = InvisibleHandConfigState::Get();
  GameStates& states = GameStates::Get();
  config.InvisibleHandCdnUrlNotes = "classic default";
  states.InvHandLoadingMechanic = ConfigLoadedTypes::PersistentFiles;
  RunFrames();
  EXPECT_EQ(Source(), "ONLINE\nConfig loaded from PersistentFiles\nclassic default");

  // With the game server as its source, the text shows the address itself in place of the "Config
  // loaded from" line. An empty address shortens the whole text to one line, without the notes,
  // although they are still set.
  states.InvHandLoadingMechanic = ConfigLoadedTypes::GameServer;
  config.InvisibleHandCdnUrl.clear();
  RunFrames();
  EXPECT_EQ(Source(), "ONLINE -> Config IsNullOrEmpty");
  // With an address to show, the notes set at the start of the test come back on the line under
  // it.
  config.InvisibleHandCdnUrl = "https://cdn.quendrix.invalid/ih.json";
  NetworkState::SetIsOfflineMode(true);
  RunFrames();
  EXPECT_EQ(Source(), "OFFLINE\nhttps://cdn.quendrix.invalid/ih.json\nclassic default");
  debug->HandleCdnTap();
  EXPECT_TRUE(Logged("HandleCdnTap -> https://cdn.quendrix.invalid/ih.json"));
}

using DebugWidgetsTest = AppTest;

TEST_F(DebugWidgetsTest, ALabelFillsItsFirstTextInAsAFormatUnlessThatWasBlank) {
  // The text a label starts with serves as its format: "Version {0}!" given "2.4" shows "Version
  // 2.4!". A text that is empty or just spaces has no place to fill in, so the new text is shown
  // as it is.
  for (const auto& [initial, shown] :
       std::vector<std::pair<std::string, std::string>>{{"Version {0}!", "Version 2.4!"}, {"", "2.4"}, {"  ", "2.4"}}) {
    auto& label = Instantiate<DebugMenuLabelCtrl>(Root(), [&](Node& parent) -> Node& {
      Node& node = parent.AddChild("Label");
      node.Add<DebugMenuLabelCtrl>().label = node.Add<Text>(initial);
      return node;
    });
    label.SetText("2.4");
    EXPECT_EQ(label.label->text, shown) << initial;
    // In all three cases this field holds the value passed in, not the format the label started
    // with.
    EXPECT_EQ(label.formatText, "2.4");
  }
}

TEST_F(DebugWidgetsTest, TheForceFailButtonStampsTheTimeOfItsTapIntoTheCrashReport) {
  auto& fail = Instantiate<ForceGameFailBtnCtrl>(Root(), [](Node& parent) -> Node& {
    Node& node = parent.AddChild("ForceFail");
    node.Add<ForceGameFailBtnCtrl>().button = node.Add<Button>();
    return node;
  });
  fail.button->Click();
  // The expected time is a fixed text, so this holds only while the test's clock stands at that
  // moment and in that zone.
  EXPECT_THAT(Platform::CrashReports::Get().userMetadata,
              testing::Contains(testing::Pair("DebugFailedClicked", "03/04/2026 12:00:00 PM +00")));
}

enum class Fruit { Apple, Pear, Plum };
// The dropdown offers these names in this order, so an index into its options is also the position
// of the enumerator.
ENUM_NAMES(Fruit, Apple, Pear, Plum)

class FruitDropdown : public BaseEnumDropdown<Fruit> {
 public:
  // The indices handed to the change handler, in the order they came. The default must not be
  // among them.
  std::vector<int> chosen;

 protected:
  // Index 2 is Plum. As it is not 0, the test can choose 0 afterwards and have that count as a
  // change.
  int GetDefaultIndex() override { return 2; }
  void OnDropdownValueChanged(int index) override { chosen.push_back(index); }
};

TEST_F(DebugWidgetsTest, AnEnumDropdownOffersTheNamesInOrderAndReportsEachChoice) {
  auto& fruit = Instantiate<FruitDropdown>(Root(), [](Node& parent) -> Node& {
    Node& node = parent.AddChild("Fruit");
    auto& dropdown = node.Add<Dropdown>();
    dropdown.label = node.AddChild("Chosen").Add<Text>();
    dropdown.list = node.AddChild("List").SetActive(false);
    // A leftover option that the widget has to replace, not add to: the test expects exactly the
    // three names of the enumeration.
    dropdown.options = {"stale"};
    node.Add<FruitDropdown>().dropdown = dropdown;
    return node;
  });
  EXPECT_THAT(fruit.dropdown->options, testing::ElementsAre("Apple", "Pear", "Plum"));
  EXPECT_EQ(fruit.dropdown->Value(), 2);
  EXPECT_TRUE(fruit.chosen.empty()) << "the first choice is no change";
  fruit.dropdown->SetValue(0);
  EXPECT_THAT(fruit.chosen, testing::ElementsAre(0));
}

}  // namespace
}  // namespace Testing
