// The diagnostic labels and debug buttons over the lobby and the game: on a debug install they show and the buttons
// open the benches; with the shipped configuration neither shows.
#include "tests/support/flow_test.h"

namespace Kestrel {
namespace {

using testing::HasSubstr, testing::Not;

struct DebugTextsFlow : Testing::FlowTest {
  std::string Texts() { return Run("state")["texts"].Dump(); }
};

TEST_F(DebugTextsFlow, ADebugInstallShowsTheDiagnosticsAndOpensEachBenchFromItsButton) {
  options.remoteConfig = std::filesystem::path(QUENDRIX_DOCS) / "debug-on.json";
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  EXPECT_THAT(Texts(), HasSubstr("GameMode: "));
  EXPECT_THAT(Texts(), HasSubstr("\"ONLINE\\n"));
  // A tap on the configuration source copies its address.
  Run("tap CdnInfo");
  EXPECT_TRUE(std::ranges::any_of(log, [](const std::string& line) { return Contains(line, "HandleCdnTap -> "); }));
  for (const auto& [button, inside] : {std::pair{"HapticsBenchButton", "RawPulse"},
                                       {"ScreenCaptureBenchButton", "CaptureNow"},
                                       {"GameServerBenchButton", "CopyExternalId"},
                                       {"DownloadsBenchButton", "File1Mb"}}) {
    SCOPED_TRACE(button);
    Run(fmt::format("tap {}", button));
    ASSERT_TRUE(AwaitButton(inside));
    Run("back");
    EXPECT_TRUE(Await([&] { return !game->CanTap(inside); }));
  }
  Run("reach classic");
  EXPECT_THAT(Texts(), HasSubstr("GameMode: Classic"));
  EXPECT_TRUE(game->CanTap("ForceGameFail"));
}

TEST_F(DebugTextsFlow, TheShippedConfigurationShowsNoneOfThem) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  Run("reach classic");
  EXPECT_THAT(Texts(), Not(HasSubstr("GameMode: ")));
  EXPECT_FALSE(game->CanTap("ForceGameFail"));
  EXPECT_FALSE(game->CanTap("HapticsBenchButton"));
}

}  // namespace
}  // namespace Kestrel
