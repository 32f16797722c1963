// The testers' benches and the ads debug screen in the running game: each opens over the lobby, acts on its service's
// stand-in through its own buttons, and closes by its close button or the back key.
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/ui/controls.h"
#include "kit/ads/ads.h"
#include "kit/ads/debug_screen.h"
#include "kit/core/haptics.h"
#include "platform/system.h"
#include "platform/vibrator.h"
#include "tests/support/flow_test.h"
#include "tools/debug/download_bench.h"
#include "tools/debug/test_benches.h"

namespace Kestrel {
namespace {

using testing::Contains, testing::Not;

struct DebugBenchesFlow : Testing::FlowTest {
  // Set in the constructor, so that the configuration is in place before a test starts the game.
  DebugBenchesFlow() { options.remoteConfig = std::filesystem::path(QUENDRIX_DOCS) / "debug-on.json"; }
  void StartWithAMotor() {
    // The motor is switched on within the start itself, not once the game is already running.
    Start([] { Platform::Vibrator::Get().isPresent = true; });
    // A failed assertion here returns only from this helper, not from the test that called it.
    ASSERT_TRUE(AwaitButton("Classic"));
  }
  // Asks whether the button can be tapped, so one that is covered by another screen does not count
  // as shown.
  bool Shows(std::string_view button) const { return game->CanTap(button); }
};

TEST_F(DebugBenchesFlow, EachBenchOpensActsOnItsStandInAndCloses) {
  StartWithAMotor();
  ASSERT_NE(OpenDebugBench(DebugBench::Haptics), nullptr);
  ASSERT_TRUE(AwaitButton("RawPulse"));
  // The value is set on the slider itself, so the pulse below proves that the button reads it.
  Scenes::Get().Find<HapticTestCtrl>()->sliderDuration->SetValue(320);
  Run("tap RawPulse");
  const auto& played = Platform::Vibrator::Get().played;
  ASSERT_FALSE(played.empty());
  // Only the last pattern is compared, since other pulses may have been played before it. The
  // expected one is built from the slider's 320.
  EXPECT_EQ(played.back(), Corvane::ShapeBuilderOffOnIntervals().Buzz(320, 0.5f).CreateRaw());
  Run("back");
  EXPECT_TRUE(Await([&] { return !Shows("RawPulse"); }));

  OpenDebugBench(DebugBench::ScreenCapture);
  ASSERT_TRUE(AwaitButton("CaptureNow"));
  Run("tap CaptureNow");
  EXPECT_TRUE(Files::Exists(File("puzzle-pieces/puzzle-01/puzzle-piece-99.png")));
  Run("tap Close");
  EXPECT_TRUE(Await([&] { return !Shows("CaptureNow"); }));

  OpenDebugBench(DebugBench::GameServer);
  ASSERT_TRUE(AwaitButton("CopyExternalId"));
  Run("tap CopyExternalId");
  // Checked before the text below: with an empty clipboard the search would be for the bare label
  // and would pass without any id.
  EXPECT_FALSE(Platform::System::Get().clipboard.empty());
  EXPECT_THAT(Run("state")["texts"].Dump(), testing::HasSubstr("ExternalId: " + Platform::System::Get().clipboard));
  Run("tap Close");

  OpenDebugBench(DebugBench::Downloads);
  ASSERT_TRUE(AwaitButton("File1Mb"));
  Run("tap File1Mb");
  Run("tap File500Mb");
  Run("tap InstallStart");
  // Gives all three entries time to finish before their colours are read.
  Run("wait 2");
  auto& bench = *Scenes::Get().Find<DownloadOrchestratorCtrlTests>();
  ASSERT_EQ(bench.currentList.size(), 3);
  std::vector<Color> tints;
  // Rows stand in the order of the taps and show their outcome by their tint: the 1 MB file
  // succeeds, the 500 MB file fails, and the install still succeeds after that failure.
  for (const Handle<Node>& row : bench.currentList)
    tints.push_back(row->Find<DownloadOrchestratorListItemCtrlTests>()->img->color);
  EXPECT_THAT(tints, testing::ElementsAre(DownloadOrchestratorListItemCtrlTests::Succeeded,
                                          DownloadOrchestratorListItemCtrlTests::Failed,
                                          DownloadOrchestratorListItemCtrlTests::Succeeded));
  EXPECT_TRUE(Logged("OnInstallInitCompleted -> "));
  // The token must reach the log only in its masked form.
  EXPECT_TRUE(Logged(R"("token":"***")"));
  Run("tap Close");
  EXPECT_TRUE(Await([&] { return !Shows("File1Mb"); }));
}

TEST_F(DebugBenchesFlow, TheAdsDebugScreenOpensOnADebugInstallAndIsLeftByItsCloseOrTheBackKey) {
  StartWithAMotor();
  Corvane::SDK::Ads().ShowDebugScreen();
  ASSERT_TRUE(AwaitButton("ToggleBanner"));
  EXPECT_THAT(Run("state")["texts"].Dump(), testing::HasSubstr("Primary mediation: "));
  Run("tap ToggleBanner");
  Run("tap Close");
  EXPECT_TRUE(Await([&] { return !Shows("ToggleBanner"); }));

  // Opened a second time in the same run, which also shows that the first close left it able to
  // open again.
  Corvane::SDK::Ads().ShowDebugScreen();
  ASSERT_TRUE(AwaitButton("ToggleBanner"));
  Run("back");
  // The lobby's own button must be within reach again, so the back key has closed this screen and
  // left nothing over the lobby.
  EXPECT_TRUE(Await([&] { return !Shows("ToggleBanner") && Shows("Classic"); }));
}

}  // namespace
}  // namespace Kestrel
