// Saga chests on the shipped journey: journey 1's fourth level holds a wooden chest of two shuffles, its win stores
// it, and opening it grants them. Kills, a damaged file, and the start without a network.
#include "engine/di/lifetime_scope.h"
#include "engine/io/files.h"
#include "gameplay/session/game_events.h"
#include "meta/journey/inventory/item_containers.h"
#include "tests/support/flow_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
namespace fs = std::filesystem;

constexpr std::string_view kWoodenChest =
    R"([{"id":101,"source":"Saga","tier":1,"rarity":"wooden","content":[{"itemId":"shuffle_powerup","count":2}]}])";

struct SagaChestFlow : FlowTest {
  SagaChestFlow() { openChests = false; }
  Json Run(std::string_view line) {
    Json answer = game->Execute(line);
    EXPECT_TRUE(answer["ok"].As<bool>()) << line << ": " << answer.Dump();
    return answer;
  }
  std::string Chests() const { return game->State()["chests"].Dump(); }
  int Shuffles() const { return game->State()["powerups"]["powerup-shuffle"]["stored"].As<int>(); }
  // Plays journey 1's fourth level, saga level 4, until it is won.
  void WinTheChestLevel() {
    Run("reach journey 3");
    EXPECT_EQ(Run("play 400")["outcome"].As<std::string>(), "won") << game->State().Dump();
  }
  // The pop-up's grant, as it makes it.
  static bool OpenFirstChest() {
    const auto store = LifetimeScope::Root().Resolve<IItemContainersStorage>();
    return store->TryOpenContainer(*store->GetFirstOrDefaultContainer());
  }
  std::filesystem::path ContainersFile() const { return File("items/items-containers-items"); }
  void StartToTheLobby() {
    Start();
    ASSERT_TRUE(Await([&] { return game->CanTap("Classic") || game->CanTap("OpenChest"); }));
  }
};

// Level 8 holds a chest; setting it by hand after level 7 wins nothing, also at the next start.
TEST_F(SagaChestFlow, ALevelSetByHandPastAChestLevelGivesNoChest) {
  for (const std::string_view level : {"7", "8"}) {
    StartToTheLobby();
    Run(fmt::format("reach journey {}", level));
  }
  StartToTheLobby();
  EXPECT_EQ(Chests(), "[]");
  EXPECT_EQ(game->State()["journey"]["level"].As<int>(), 8);
}

TEST_F(SagaChestFlow, AChestLevelsWinStoresItsChestAndOpeningItGrantsItsPowerUps) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  EXPECT_EQ(Chests(), "[]");
  Run("reach journey 2");
  EXPECT_EQ(Run("play 400")["outcome"].As<std::string>(), "won");
  EXPECT_EQ(Chests(), "[]") << "level 3 holds none";

  WinTheChestLevel();
  EXPECT_EQ(Chests(), kWoodenChest);
  const int before = Shuffles();
  EXPECT_TRUE(OpenFirstChest());
  EXPECT_EQ(Chests(), "[]");
  EXPECT_EQ(Shuffles(), before + 2);

  // Killed straight after the win: the chest is on disk, once, and the lobby offers it.
  WinTheChestLevel();
  Kill();
  Start();
  ASSERT_TRUE(AwaitButton("OpenChest"));
  EXPECT_EQ(Chests(), kWoodenChest);
  EXPECT_EQ(game->State()["journey"]["level"].As<int>(), 4);
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// The win stores its chest in the frame that meets the goals; kills in the frames that follow keep it, once.
TEST_F(SagaChestFlow, KillsDuringAChestLevelsWinNeitherLoseNorRepeatItsChest) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  for (int frames = 0; frames <= 60; frames += 30) {
    SCOPED_TRACE(fmt::format("killed {} frames after the win", frames));
    const int before = static_cast<int>(game->State()["chests"].Items().size());
    WinTheChestLevel();
    Run(fmt::format("wait {}", frames / 60.0));
    Kill();
    Start();
    // The lobby offers the kept chest; opening it leaves the next round as this one began.
    ASSERT_TRUE(AwaitButton("OpenChest"));
    EXPECT_EQ(game->State()["chests"].Items().size(), static_cast<std::size_t>(before + 1));
    EXPECT_EQ(game->State()["journey"]["level"].As<int>(), 4);
    Run("tap OpenChest");
    ASSERT_TRUE(AwaitButton("Classic"));
  }
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// The process stops in place of each file write, in turn, that the chest level's win makes, and then each that opening
// its chest makes. After the restart the level is won with its chest pending, or not won and no chest; the chest is
// then opened whole or not at all.
struct SagaChestKillFlow : SagaChestFlow {
  // Starts on a copy of the saved data.
  void StartFrom(std::string_view saved) {
    Quit();
    fs::remove_all(options.dataDirectory);
    fs::copy(temp.path / saved, options.dataDirectory, fs::copy_options::recursive);
    StartToTheLobby();
  }
  void Keep(std::string_view name) {
    Quit();
    fs::remove_all(temp.path / name);
    fs::copy(options.dataDirectory, temp.path / name, fs::copy_options::recursive);
  }
  // Stops at that write of what `act` does, then kills; false when `act` made fewer writes.
  bool KilledAtWrite(int write, const std::function<void()>& act) {
    std::atomic<bool> reached = false;
    Files::StopAtWrite(write, [&reached] { reached = true; });
    act();
    Kill();
    return reached;
  }
};

TEST_F(SagaChestKillFlow, AtEveryWriteOfAWinAndAnOpeningTheChestIsKeptOnceAndGrantedOnce) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  Run("reach journey 3");
  Keep("level");

  bool won = false;
  for (int write = 1;; ++write) {
    SCOPED_TRACE(fmt::format("the win killed at its write {}", write));
    StartFrom("level");
    Run("reach journey");
    if (!KilledAtWrite(write, [] { GameEvents::Get().ForceGameSuccess.Raise(); })) break;
    StartToTheLobby();
    const int level = game->State()["journey"]["level"].As<int>();
    EXPECT_EQ(Chests(), level == 4 ? kWoodenChest : "[]") << "level " << level;
    won |= level == 4;
    ASSERT_LT(write, 200) << "the win never ended";
  }
  EXPECT_TRUE(won) << "no kill fell after the win's save";

  StartFrom("level");
  Run("reach journey");
  GameEvents::Get().ForceGameSuccess.Raise();
  Keep("pending");
  StartFrom("pending");
  const int before = Shuffles();
  for (int write = 1;; ++write) {
    SCOPED_TRACE(fmt::format("the opening killed at its write {}", write));
    StartFrom("pending");
    ASSERT_TRUE(AwaitButton("OpenChest"));
    if (!KilledAtWrite(write, [&] { Run("tap OpenChest"); })) break;
    StartToTheLobby();
    if (Chests() == "[]")
      EXPECT_EQ(Shuffles(), before + 2) << "opened and granted";
    else
      EXPECT_EQ(Shuffles(), before) << "pending and not granted";
    ASSERT_LT(write, 200) << "the opening never ended";
  }
}

TEST_F(SagaChestFlow, OfflineACachedScheduleStillGivesChestsAndWithoutOneThereAreNone) {
  options.offline = true;
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  WinTheChestLevel();
  EXPECT_EQ(Chests(), "[]") << "no schedule was ever downloaded";

  options.offline = false;
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  options.offline = true;
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  WinTheChestLevel();
  EXPECT_EQ(Chests(), kWoodenChest);
}

TEST_F(SagaChestFlow, LeftoverLeaderboardChestsOpenAtStartAndADamagedFileIsSetAside) {
  Files::CreateFolder(ContainersFile().parent_path());
  Files::Write(ContainersFile(), R"({"content":[{"id":9,"tier":4,"source":2,"content":[{"itemId":"shuffle_powerup",)"
                                 R"("count":3}]},{"id":8,"tier":1,"source":1,"content":[]}]})");
  Start();
  // The Saga chest waits for its pop-up.
  ASSERT_TRUE(AwaitButton("OpenChest"));
  EXPECT_EQ(Chests(), R"([{"id":8,"source":"Saga","tier":1,"rarity":"wooden","content":[]}])");
  EXPECT_EQ(Shuffles(), 3);

  Quit();
  Files::Write(ContainersFile(), R"({"content":[{"id":)");
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  EXPECT_EQ(Files::ReadText(ContainersFile().string() + ".corrupt"), R"({"content":[{"id":)");
  EXPECT_EQ(Chests(), "[]");
  WinTheChestLevel();
  EXPECT_EQ(Chests(), kWoodenChest);
}

}  // namespace
}  // namespace Testing
