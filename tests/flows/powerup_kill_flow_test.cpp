// Power-ups killed as a process is, at every tenth frame of a use and of a video that pays for one, on the shipped
// journey: after the restart the use either happened, one fewer owned, or did not, with the board and bank as they
// were; nothing is owned twice, and a video's grant is never lost.
#include "engine/io/files.h"
#include "tests/support/flow_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct PowerupKillFlow : FlowTest {
  void SetUp() override {
    options.remoteConfig = temp.path / "patch.json";
    Files::Write(options.remoteConfig, R"({"shufflePowerupConfig":{"amountGivenOnUnlock":5}})");
    Start();
    Run("reach journey 2");
    ASSERT_TRUE(AwaitButton("PowerupContinue"));
    game->Tap("PowerupContinue");
    ASSERT_TRUE(Await([&] { return game->CanTap(kId); }));
  }
  Json Run(std::string_view line) {
    Json answer = game->Execute(line);
    EXPECT_TRUE(answer["ok"].As<bool>()) << line << ": " << answer.Dump();
    return answer;
  }
  int Stored() const { return game->State()["powerups"][kId]["stored"].As<int>(); }
  std::string Board() const {
    const Json state = game->State();
    return state["board"].Dump() + state["bank"].Dump();
  }
  // Presses the button, lets that many frames pass, kills the game and continues the level.
  void KillAfter(int frames) {
    game->Tap(kId);
    Run(fmt::format("wait {}", frames / 60.0));
    Kill();
    Start();
    Run("reach journey");
  }

  static constexpr const char* kId = "powerup-shuffle";
};

TEST_F(PowerupKillFlow, AUseIsWholeOrNotAtAllAndAVideosGrantStays) {
  for (int frames = 0; frames <= 40; frames += 10) {
    SCOPED_TRACE(fmt::format("a use killed after {} frames", frames));
    const int before = Stored();
    const std::string board = Board();
    KillAfter(frames);
    const int after = Stored();
    EXPECT_TRUE(after == before || after == before - 1) << before << " then " << after;
    if (after == before) EXPECT_EQ(Board(), board);
  }

  // The placeholder video plays for 3 s; its grant of 3 pays for one use.
  for (int frames = 170; frames <= 230; frames += 10) {
    SCOPED_TRACE(fmt::format("a video killed after {} frames", frames));
    while (Stored() > 0) Run(fmt::format("use {}", kId));
    KillAfter(frames);
    const int after = Stored();
    EXPECT_TRUE(after == 0 || after == 2 || after == 3) << after;
  }
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

}  // namespace
}  // namespace Testing
