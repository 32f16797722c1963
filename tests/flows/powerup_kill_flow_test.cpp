// Power-ups killed as a process is, on the shipped journey: at every tenth frame of a use and of a video that pays for
// one, and in place of each file write that either makes. After the restart the use either happened, one fewer owned
// and the board and bank as a whole use leaves them, or did not, with the board and bank as they were; nothing is owned
// twice, and a video's grant is never lost.
#include "engine/io/files.h"
#include "gameplay/core/powerups_gameplay_state.h"
#include "tests/support/one_level_journey.h"

namespace Testing {
namespace {

using namespace Kestrel;

constexpr const char* kShuffle = "powerup-shuffle";
constexpr const char* kMagnet = "powerup-magnet";
constexpr const char* kTornado = "powerup-bank-tornado";

struct Seen {
  int stored = 0;
  std::string board;  // And the bank.
};

struct PowerupKillFlow : FlowTest {
  // A level of the journey in play, a few moves in, with nine of each power-up: where every run starts, the same game.
  void SetUp() override {
    Stock(9);
    Start();
    Run("reach journey 6");
    Run("play 4");
    Keep("level");
    seed_ = options.seed;
    clock_ = options.clock;
  }
  void Stock(int amount) const {
    Files::CreateFolder(File("powerups"));
    std::string records;
    for (const std::string_view id : {kShuffle, kMagnet, kTornado})
      records += fmt::format(R"({}"{}":{{"powerupID":"{}","unlocked":true,"unlockWasShown":true,"amountOwned":{}}})",
                             records.empty() ? "" : ",", id, id, amount);
    Files::Write(File("powerups/powerups-progression.json"), fmt::format(R"({{"powerupsSaveData":{{{}}}}})", records));
  }
  Seen Now(std::string_view id) const {
    const Json state = game->State();
    return {state["powerups"][id]["stored"].As<int>(), state["board"].Dump() + state["bank"].Dump()};
  }
  // Continues the saved level, as a player does after a restart.
  void Continue(std::string_view id) {
    Start();
    Run("reach journey");
    ASSERT_TRUE(Await([&] { return game->CanTap(id); }));
  }
  // The same game again from the saved level, with the same seed and clock.
  void FromTheLevel(std::string_view id) {
    Restore("level");
    options.seed = seed_;
    options.clock = clock_;
    Continue(id);
  }
  // A whole use, and what the next start finds of it.
  Seen UsedWhole(std::string_view id) {
    FromTheLevel(id);
    EXPECT_EQ(Run(fmt::format("use {}", id))["result"].As<std::string>(), "used");
    Kill();
    Continue(id);
    return Now(id);
  }
  void ExpectWholeOrNone(std::string_view id, const Seen& before, const Seen& used) {
    Continue(id);
    const Seen after = Now(id);
    if (after.stored == before.stored) {
      EXPECT_EQ(after.board, before.board) << "not paid for, yet it changed the game";
    } else {
      EXPECT_EQ(after.stored, before.stored - 1);
      EXPECT_EQ(after.board, used.board) << "paid for, but its effect was lost";
    }
  }

  // Kills the game at every tenth frame from the press until the use is over.
  void KillAtEveryTenthFrame(std::string_view id) {
    FromTheLevel(id);
    const Seen before = Now(id);
    const Seen used = UsedWhole(id);
    ASSERT_EQ(used.stored, before.stored - 1);
    ASSERT_NE(used.board, before.board) << "a use that changes nothing shows nothing here";
    for (int frames = 0;; frames += 10) {
      SCOPED_TRACE(fmt::format("{} killed after {} frames", id, frames));
      FromTheLevel(id);
      game->Tap(id);
      game->RunFrames(frames);
      const bool running = PowerupsGameplayState::Get().ActivePowerup != nullptr;
      Kill();
      ExpectWholeOrNone(id, before, used);
      if (!running) break;
      ASSERT_LT(frames, 900) << "the use never ended";
    }
  }

  // The process stops in place of each file write that a use makes, in turn.
  void KillAtEveryWrite(std::string_view id) {
    FromTheLevel(id);
    const Seen before = Now(id);
    const Seen used = UsedWhole(id);
    bool droppedASave = false;
    for (int write = 1;; ++write) {
      SCOPED_TRACE(fmt::format("{} killed at its write {}", id, write));
      FromTheLevel(id);
      std::atomic<bool> reached = false;
      Files::StopAtWrite(write, [&reached] { reached = true; });
      Run(fmt::format("use {}", id));
      Kill();
      if (!reached) break;
      // Between the debit and the game's save: the saved game still holds the use as pending.
      const bool pending = Files::ReadText(File("game-session-data/journey-game-session-data.json"))
                               .value_or("")
                               .find(R"("PendingUse")") != std::string::npos;
      Keep("killed-at-write");
      if (pending) {
        Start();
        Run("reach lobby");
        EXPECT_EQ(Now(id).stored, before.stored) << "the start gives back a use whose board was not saved";
      }
      ExpectWholeOrNone(id, before, used);
      if (!pending) continue;

      // The same, when the level that was saved is no longer the current one, so that its save is dropped.
      Restore("killed-at-write");
      Start();
      Run("reach journey 5");
      EXPECT_EQ(Now(id).stored, before.stored) << "a use whose board was dropped is given back";
      droppedASave = true;
    }
    EXPECT_TRUE(droppedASave) << "no write fell between the debit and the game's save";
  }

  std::optional<std::uint64_t> seed_;
  std::optional<DateTime> clock_;
};

TEST_F(PowerupKillFlow, TheMagnetAtEveryTenthFrame) { KillAtEveryTenthFrame(kMagnet); }
TEST_F(PowerupKillFlow, TheTornadoAtEveryTenthFrame) { KillAtEveryTenthFrame(kTornado); }
TEST_F(PowerupKillFlow, TheShuffleAtEveryTenthFrame) { KillAtEveryTenthFrame(kShuffle); }

TEST_F(PowerupKillFlow, TheMagnetAtEveryWrite) { KillAtEveryWrite(kMagnet); }
TEST_F(PowerupKillFlow, TheTornadoAtEveryWrite) { KillAtEveryWrite(kTornado); }
TEST_F(PowerupKillFlow, TheShuffleAtEveryWrite) { KillAtEveryWrite(kShuffle); }

// The same on the layered engine, which the remote flag turns on: the tornado's steps and saves serve both engines.
struct LayeredPowerupKillFlow : PowerupKillFlow {
  LayeredPowerupKillFlow() {
    options.remoteConfig = temp.path / "layered-engine.json";
    Files::Write(options.remoteConfig, R"({"new_gameplay_system_enabled": true})");
  }
  void SetUp() override {
    PowerupKillFlow::SetUp();
    FromTheLevel(kTornado);
    ASSERT_EQ(game->State()["engine"].As<std::string>(), "layered");
    Kill();
  }
};

TEST_F(LayeredPowerupKillFlow, TheTornadoAtEveryTenthFrame) { KillAtEveryTenthFrame(kTornado); }
TEST_F(LayeredPowerupKillFlow, TheTornadoAtEveryWrite) { KillAtEveryWrite(kTornado); }

// A magnet whose clear collects the last gem wins its level, the first of two or the last, so the journey's progress is
// written during the use. Killed at any moment of it, the game comes back with the level not won and the magnet owned
// as before, or won and the magnet paid for, as the lobby shows it before the level is played again.
struct WinningUseKillFlow : OneLevelJourneyFlow, testing::WithParamInterface<int> {
  void SetUp() override {
    std::vector<std::string> grid(kBoardCells, "0");
    grid[0] = "aa";  // Falls onto the one gap of the bottom row, which holds the gem.
    for (int col = 1; col < kBoardSize; ++col) grid[56 + col] = col == 4 ? "bg" : "ad";
    const auto level = [&](std::string_view id) {
      return fmt::format(
          R"({{"id":"{}","goals":{{"targets":[{{"enabled":true,"targetType":"gem_red","targetValue":1}}],)"
          R"("grid":["{}"]}}}})",
          id, Join(grid, R"(",")"));
    };
    levels = fmt::format(R"({{"levels":[{},{}]}})", level("first"), level("second"));
    Files::CreateFolder(File("powerups"));
    Files::Write(File("powerups/powerups-progression.json"),
                 fmt::format(R"({{"powerupsSaveData":{{"{0}":{{"powerupID":"{0}","unlocked":true,)"
                             R"("unlockWasShown":true,"amountOwned":2}}}}}})",
                             kMagnet));
    StartAgain();
    if (GetParam() > 0) game->Execute(fmt::format("reach journey {}", GetParam()));
    Keep("fresh");
    seed_ = options.seed;
    clock_ = options.clock;
  }
  void Afresh() {
    Restore("fresh");
    options.seed = seed_;
    options.clock = clock_;
    StartAgain();
    ASSERT_EQ(Now(), std::pair(GetParam(), 2));
    ASSERT_TRUE(Await([&] { return game->CanTap(kMagnet); }));
  }
  // The levels won, and the magnets stored.
  std::pair<int, int> Now() const {
    const Json state = game->State();
    return {state["journey"]["level"].As<int>() + state["journey"]["completed"].As<bool>(),
            state["powerups"][kMagnet]["stored"].As<int>()};
  }
  // After a kill, in the lobby: the use either won the level and was paid for, or neither. Not won, the level is
  // continued as it was.
  std::pair<int, int> AfterTheKill(const std::string& board) {
    Start(prepare);
    EXPECT_TRUE(AwaitButton("Classic"));
    ServeJourney(levels);
    game->RunFrames(2);
    const std::pair<int, int> now = Now();
    if (now.first == GetParam()) {
      EXPECT_EQ(now.second, 2) << "not won, yet paid for";
      EXPECT_TRUE(game->Execute("reach journey")["ok"].As<bool>());
      EXPECT_EQ(game->State()["board"].Dump(), board) << "not paid for, yet it changed the game";
    } else {
      EXPECT_EQ(now, std::pair(GetParam() + 1, 1)) << "won, but not paid for";
    }
    return now;
  }
  std::optional<std::uint64_t> seed_;
  std::optional<DateTime> clock_;
};

TEST_P(WinningUseKillFlow, AtEveryWriteTheLevelIsWonAndPaidForOrNeither) {
  Afresh();
  const std::string board = game->State()["board"].Dump();
  ASSERT_TRUE(game->Execute(fmt::format("use {}", kMagnet))["ok"].As<bool>());
  Kill();
  ASSERT_EQ(AfterTheKill(board), std::pair(GetParam() + 1, 1)) << "a whole use wins the level";

  std::set<std::pair<int, int>> outcomes;
  for (int write = 1;; ++write) {
    SCOPED_TRACE(fmt::format("killed at its write {}", write));
    Afresh();
    std::atomic<bool> reached = false;
    Files::StopAtWrite(write, [&reached] { reached = true; });
    game->Execute(fmt::format("use {}", kMagnet));
    Kill();
    if (!reached) break;
    outcomes.insert(AfterTheKill(board));
  }
  EXPECT_EQ(outcomes.size(), 2u) << "the kills fell both before and after the win was saved";
}

TEST_P(WinningUseKillFlow, AtEveryTenthFrameTheLevelIsWonAndPaidForOrNeither) {
  Afresh();
  const std::string board = game->State()["board"].Dump();
  std::set<std::pair<int, int>> outcomes;
  for (int frames = 0;; frames += 10) {
    SCOPED_TRACE(fmt::format("killed after {} frames", frames));
    if (frames > 0) Afresh();
    game->Tap(kMagnet);
    game->RunFrames(frames);
    const bool running = PowerupsGameplayState::Get().ActivePowerup != nullptr;
    Kill();
    outcomes.insert(AfterTheKill(board));
    if (!running) break;
    ASSERT_LT(frames, 900) << "the use never ended";
  }
  EXPECT_EQ(outcomes.size(), 2u) << "the kills fell both before and after the win was saved";
}

INSTANTIATE_TEST_SUITE_P(, WinningUseKillFlow, testing::Values(0, 1), [](const testing::TestParamInfo<int>& info) {
  return info.param == 0 ? "TheFirstOfTwoLevels" : "TheLastLevel";
});

// With none owned the button plays a video whose grant of 3 pays for one use. After a kill the grant is not yet saved
// (none owned, the board as it was), saved but not its use (3 owned, the board as it was), or both (2 owned, the board
// as the use leaves it): a grant is never lost, nor paid for a use that did not happen.
struct VideoKillFlow : PowerupKillFlow {
  void SetUp() override {
    PowerupKillFlow::SetUp();
    Restore("level");
    Stock(0);
    Keep("level");
    FromTheLevel(kShuffle);
    before = Now(kShuffle);
    used = UsedWhole(kShuffle);
    ASSERT_EQ(used.stored, 2);
    ASSERT_NE(used.board, before.board) << "a use that changes nothing shows nothing here";
  }
  void ExpectGrantKept() {
    Continue(kShuffle);
    const Seen after = Now(kShuffle);
    if (after.stored == 2) {
      EXPECT_EQ(after.board, used.board) << "the grant paid for a use whose effect was lost";
    } else {
      EXPECT_TRUE(after.stored == 0 || after.stored == 3) << after.stored;
      EXPECT_EQ(after.board, before.board) << "not paid for, yet it changed the game";
    }
  }
  Seen before, used;
};

TEST_F(VideoKillFlow, AtEveryTenthFrameOfTheVideoAndOfTheUseItPaysFor) {
  // The placeholder video plays for 3 s, and the use runs after it.
  constexpr int kVideoFrames = 180;
  for (int frames = 0;; frames += 10) {
    SCOPED_TRACE(fmt::format("killed after {} frames", frames));
    FromTheLevel(kShuffle);
    game->Tap(kShuffle);
    game->RunFrames(frames);
    const bool running = frames < kVideoFrames || PowerupsGameplayState::Get().ActivePowerup != nullptr;
    Kill();
    ExpectGrantKept();
    if (!running) break;
    ASSERT_LT(frames, 900) << "the use never ended";
  }
}

// Each write in turn, the grant's, the use's debit and the game's save among them.
TEST_F(VideoKillFlow, AtEveryWriteOfTheVideoAndOfTheUseItPaysFor) {
  std::set<int> counts;
  for (int write = 1;; ++write) {
    SCOPED_TRACE(fmt::format("killed at its write {}", write));
    FromTheLevel(kShuffle);
    std::atomic<bool> reached = false;
    Files::StopAtWrite(write, [&reached] { reached = true; });
    Run(fmt::format("use {}", kShuffle));
    Kill();
    if (!reached) break;
    ExpectGrantKept();
    counts.insert(Now(kShuffle).stored);
  }
  EXPECT_TRUE(counts.contains(3)) << "no write fell between the grant and the use's debit";
}

}  // namespace
}  // namespace Testing
