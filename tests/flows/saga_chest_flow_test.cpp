// Saga chests on the shipped journey: journey 1's fourth level holds a wooden chest of two shuffles, its win stores
// it, and opening it grants them. Kills, a damaged file, and the start without a network.
#include "engine/di/lifetime_scope.h"
#include "engine/io/files.h"
#include "gameplay/core/game_events.h"
#include "meta/journey/chests/saga_chest_icons.h"
#include "meta/journey/inventory/item_containers.h"
#include "meta/puzzles/chests/chest_display.h"
#include "tests/support/flow_test.h"
#include "tests/support/recording_tracker.h"

namespace Testing {
namespace {

using namespace Kestrel;

constexpr std::string_view kWoodenChest =
    R"([{"id":101,"source":"Saga","tier":1,"rarity":"wooden","content":[{"itemId":"shuffle_powerup","count":2}]}])";

struct SagaChestFlow : FlowTest {
  SagaChestFlow() { openChests = false; }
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
};

// As shipped, with the picture puzzles and their guide in the way, a new player plays up to the first chest level:
// the lobby's page shows the chests of levels 4 and 8 by their rarity, the win stores the wooden one, and the pop-up
// opens it.
TEST_F(SagaChestFlow, ANewPlayerMeetsTheFirstChestOnThePageWinsItAndOpensIt) {
  puzzles = true;
  Start();
  for (int level = 0; level < 3; ++level) {
    Run("reach journey");
    EXPECT_EQ(Run("play 400")["outcome"].As<std::string>(), "won") << "level " << level;
  }
  Run("reach lobby");
  ASSERT_TRUE(Await([] { return Scenes::Get().FindAll<SagaChestIconView>().size() == 2; }));
  std::vector<bool> tiers;
  for (const Handle<SagaChestIconView>& icon : Scenes::Get().FindAll<SagaChestIconView>())
    tiers.push_back(icon->image->sprite == Sprite::Find(ChestIconSprite(1)));
  EXPECT_THAT(tiers, testing::UnorderedElementsAre(true, false)) << "a wooden icon and a bronze one";

  Run("reach journey");
  EXPECT_EQ(Run("play 400")["outcome"].As<std::string>(), "won");
  EXPECT_EQ(Chests(), kWoodenChest);
  const int before = Shuffles();
  ASSERT_TRUE(AwaitButton("OpenChest"));
  EXPECT_EQ(game->State()["popups"]["rarity"].ToString(), "wooden");
  Run("tap OpenChest");
  EXPECT_EQ(Chests(), "[]");
  EXPECT_EQ(Shuffles(), before + 2);
  ASSERT_TRUE(Await([&] { return game->State()["popups"].IsNull(); }));
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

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

// A won level's end report says how far the journey has come from its last chest towards the next one.
TEST_F(SagaChestFlow, AWonLevelsEndReportHoldsTheWayToTheNextChest) {
  RecordingTracker analytics;
  Start([&] { analytics.Install(); });
  Run("reach journey 2");
  ASSERT_EQ(Run("play 400")["outcome"].As<std::string>(), "won");
  // Level 3 of a journey whose first chest is at level 4.
  const Json end = analytics.Last("Game_End")["Payload"];
  EXPECT_EQ(end["chest_progress"].Dump(), "3") << end.Dump();
  EXPECT_EQ(end["chest_goal"].Dump(), "4");
}

// The largest int in place of a stored level or page number, which no play reaches and whose next number no int holds:
// the start reads it as the nearest sound number or as none, and the lobby and the next level follow with the progress
// that the journey's own file keeps.
TEST_F(SagaChestFlow, ALevelOrPageNumberOfTheLargestIntIsReadAsDamage) {
  struct Case {
    std::string_view file, key;
  };
  constexpr Case kCases[] = {{"player-saga/player-saga-progress.json", "sagaLevelOffset"},
                             {"items/items-containers-items", "last_saga_win"},
                             {"user-journey-data.json", "lobbyLastSeenPageIdx"},
                             {"user-journey-data.json", "currentLevelIndex"}};
  StartToTheLobby();
  Run("reach journey 2");
  ASSERT_EQ(Run("play 400")["outcome"].As<std::string>(), "won");
  Run("reach lobby");
  Quit();
  const std::filesystem::path pristine = temp.path / "pristine";
  std::filesystem::copy(options.dataDirectory, pristine, std::filesystem::copy_options::recursive);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.key);
    std::filesystem::remove_all(options.dataDirectory);
    std::filesystem::copy(pristine, options.dataDirectory, std::filesystem::copy_options::recursive);
    Json stored = Json::Parse(Files::ReadText(File(c.file)).value());
    stored.Set(c.key, std::numeric_limits<int>::max());
    Files::Write(File(c.file), stored.Dump());
    StartToTheLobby();
    Run("reach journey");
    EXPECT_EQ(game->State()["journey"]["level"].As<int>(), 3);
    EXPECT_EQ(Chests(), "[]");
    EXPECT_EQ(game->State()["faults"].As<int>(), 0);
    Quit();
  }
}

// The largest int in place of the saga's current journey, its place in the saga, or both, names no journey that the
// game has: the start reads it as damage, and the journey that the journey's own file keeps goes on at its level.
TEST_F(SagaChestFlow, ACurrentJourneyOrSagaPlaceThatNamesNoJourneyIsReadAsDamage) {
  const std::vector<std::vector<std::string_view>> kCases = {
      {"currentJourneyId"}, {"sagaSequenceIdx"}, {"sagaSequenceIdx", "currentJourneyId"}};
  const std::filesystem::path saga = File("player-saga/player-saga-progress.json");
  StartToTheLobby();
  Run("reach journey 2");
  ASSERT_EQ(Run("play 400")["outcome"].As<std::string>(), "won");
  Run("reach lobby");
  Keep("won");
  const Json sound = Json::Parse(Files::ReadText(saga).value());
  for (const auto& keys : kCases) {
    SCOPED_TRACE(fmt::format("{} of {}", keys.front(), keys.size()));
    Restore("won");
    Json stored = sound;
    for (const std::string_view key : keys) stored.Set(key, std::numeric_limits<int>::max());
    Files::Write(saga, stored.Dump());
    StartToTheLobby();
    Run("reach journey");
    EXPECT_EQ(game->State()["journey"].Dump(), R"({"id":1,"level":3,"levels":40,"generalLevel":3,"completed":false})");
    EXPECT_THAT(Files::ReadText(options.dataDirectory / "quendrix.log").value_or(""),
                testing::HasSubstr("is not among the journeys"));
    EXPECT_EQ(game->State()["faults"].As<int>(), 0);
    Quit();
    const Json mended = Json::Parse(Files::ReadText(saga).value());
    for (const std::string_view key : {"currentJourneyId", "sagaSequenceIdx", "sagaLevelOffset"})
      EXPECT_EQ(mended[key].Dump(), sound[key].Dump()) << key;
  }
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

// The process stops in place of each file write, in turn, that a chest level's win makes, and then each that opening
// its chest makes. After the restart the level is won with its chest pending, or not won and no chest; the chest is
// then opened whole or not at all.
struct SagaChestKillFlow : SagaChestFlow {
  // The saga levels won, from the state: the journey's last level stays current once won, and its win shows as the
  // journey's completion.
  int LevelsWon() const {
    const Json journey = game->State()["journey"];
    return journey["generalLevel"].As<int>() + (journey["completed"].As<bool>() ? 1 : 0);
  }
  std::string ChestIds() const {
    std::string ids;
    const Json chests = game->State()["chests"];
    for (const Json& chest : chests.Items()) ids += fmt::format("{} ", chest["id"].As<int>());
    return ids;
  }
  // Kills the win of that journey 1 level (from 0), saga level + 1, at each of its writes in turn; the level holds
  // the chest of that id.
  void KillTheWinAtEveryWrite(int level, int chestId) {
    Start();
    ASSERT_TRUE(AwaitButton("Classic"));
    Run(fmt::format("reach journey {}", level));
    Keep("level");
    bool won = false, lost = false;
    for (int write = 1;; ++write) {
      SCOPED_TRACE(fmt::format("the win of level {} killed at its write {}", level, write));
      StartFrom("level");
      Run("reach journey");
      if (!KilledAtWrite(write, [] { GameEvents::Get().ForceGameSuccess.Raise(); })) break;
      StartToTheLobby();
      const bool isWon = LevelsWon() == level + 1;
      EXPECT_EQ(ChestIds(), isWon ? fmt::format("{} ", chestId) : "") << game->State()["journey"].Dump();
      (isWon ? won : lost) = true;
      ASSERT_LT(write, 200) << "the win never ended";
    }
    EXPECT_TRUE(won) << "no kill fell after the win's save";
    EXPECT_TRUE(lost) << "no kill fell before it";
  }
};

TEST_F(SagaChestKillFlow, AtEveryWriteOfAWinAndAnOpeningTheChestIsKeptOnceAndGrantedOnce) {
  KillTheWinAtEveryWrite(3, 101);

  StartFrom("level");
  Run("reach journey");
  GameEvents::Get().ForceGameSuccess.Raise();
  Keep("pending");
  StartFrom("pending");
  const int before = Shuffles();
  bool opened = false, pending = false;
  for (int write = 1;; ++write) {
    SCOPED_TRACE(fmt::format("the opening killed at its write {}", write));
    StartFrom("pending");
    ASSERT_TRUE(AwaitButton("OpenChest"));
    if (!KilledAtWrite(write, [&] { Run("tap OpenChest"); })) break;
    StartToTheLobby();
    if (Chests() == "[]") {
      EXPECT_EQ(Shuffles(), before + 2) << "opened and granted";
      opened = true;
    } else {
      EXPECT_EQ(Chests(), kWoodenChest);
      EXPECT_EQ(Shuffles(), before) << "pending and not granted";
      pending = true;
    }
    ASSERT_LT(write, 200) << "the opening never ended";
  }
  EXPECT_TRUE(opened) << "no kill fell after the grant";
  EXPECT_TRUE(pending) << "no kill fell before it";
}

// Journey 1's last level, saga level 40, holds the platinum chest; the next journey starts from its win.
TEST_F(SagaChestKillFlow, AtEveryWriteOfTheJourneysLastWinItsChestIsKeptOnce) { KillTheWinAtEveryWrite(39, 106); }

// The shuffle switched off by the remote configuration: the stored chest of two shuffles would open to nothing, so no
// pop-up offers it and it stays until the shuffle is back.
TEST_F(SagaChestFlow, AChestWhosePowerUpIsOffWaitsForIt) {
  Files::CreateFolder(ContainersFile().parent_path());
  Files::Write(ContainersFile(), R"({"content":[{"id":101,"tier":1,"source":1,"content":[{"itemId":)"
                                 R"("shuffle_powerup","count":2}]}]})");
  const auto patch = temp.path / "shuffle-off.json";
  Files::Write(patch, R"({"shufflePowerupConfig":{"enabled":false}})");
  options.remoteConfig = patch;
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  Run("wait 3");
  EXPECT_FALSE(game->CanTap("OpenChest"));
  EXPECT_EQ(Chests(), kWoodenChest);

  options.remoteConfig.clear();
  Start();
  ASSERT_TRUE(AwaitButton("OpenChest"));
  const int before = Shuffles();
  Run("tap OpenChest");
  ASSERT_TRUE(AwaitButton("Classic"));
  EXPECT_EQ(Chests(), "[]");
  EXPECT_EQ(Shuffles(), before + 2);
}

TEST_F(SagaChestFlow, OfflineACachedScheduleStillGivesChestsAndWithoutOneThereAreNone) {
  options.offline = true;
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  WinTheChestLevel();
  EXPECT_EQ(Chests(), "[]") << "no schedule was ever downloaded";

  options.offline = false;
  Start();
  // The win was not recorded without its chest: the downloaded schedule gives it, and its pop-up shows.
  ASSERT_TRUE(Await([&] { return Chests() == kWoodenChest; }));
  EXPECT_TRUE(OpenFirstChest());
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
