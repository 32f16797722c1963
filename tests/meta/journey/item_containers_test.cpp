#include "meta/journey/inventory/item_containers.h"

#include "tests/meta/journey/chests_fixture.h"
#include "tests/support/full_disk.h"
#include "tests/support/held_worker.h"

namespace Kestrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::string_view kShuffle = PowerupsConstants::PowerupShuffle, kMagnet = PowerupsConstants::PowerupMagnet,
                           kTornado = PowerupsConstants::PowerupBankTornado;

std::string Items(const ItemsContainer& container) {
  std::string text;
  for (const auto& item : container.Content) text += item ? fmt::format("{}x{} ", item->ItemId, item->Count()) : "- ";
  return text;
}

std::shared_ptr<ItemsContainer> Chest(int id, ItemSourceType source, std::vector<std::pair<std::string, int>> items) {
  ItemsContainer chest{.Id = id, .Tier = 2, .Source = source};
  for (auto& [type, count] : items) chest.Content.push_back(std::make_shared<Corvane::InventoryItemData>(type, count));
  return std::make_shared<ItemsContainer>(std::move(chest));
}

struct ItemContainersTest : Testing::ChestsTest {
  ItemContainersTest() { StartScope(); }
  // Records the grant of an open with two containers of id 6 held, as it lands before the container's removal does,
  // and returns the inventory file that holds it.
  static std::string LandTheGrantOfTwo() {
    PowerupsProgressionState::SetContainerGrant(6, 2);
    PowerupsProgressionState::SaveIfDirty();
    return Testing::PowerupsTest::StoredInventory();
  }
  // Starts again on these files, as the next start after a kill finds them.
  void RestartOn(std::string_view containers, std::string_view inventory) {
    Restart();
    StoreContainers(containers);
    Testing::PowerupsTest::StoreInventory(inventory);
    StartScope();
  }
};

TEST(RewardTypes, MapRewardTypesToKindsAndPowerUpIds) {
  struct Case {
    std::string_view text;
    RewardType type;
    std::string_view powerUpId;
  };
  for (const Case& c : {Case{"tornado_powerup", RewardType::TornadoPowerUp, kTornado},
                        Case{"shuffle_powerup", RewardType::ShufflePowerUp, kShuffle},
                        Case{"anvil_powerup", RewardType::AnvilPowerUp, kMagnet}, Case{"chest", RewardType::Chest, ""},
                        Case{"Shuffle_powerup", RewardType::Unknown, ""}, Case{"", RewardType::Unknown, ""}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RewardTypesMapper::GetEnum(c.text), c.type);
    EXPECT_EQ(RewardTypesToPowerUpIdsMapper::GetPowerUpId(c.text), c.powerUpId);
    EXPECT_EQ(RewardTypesGrouper::IsPowerUp(c.text), !c.powerUpId.empty());
    if (c.type != RewardType::Unknown) EXPECT_EQ(RewardTypesMapper::GetString(c.type), c.text);
  }
  EXPECT_EQ(RewardTypesMapper::GetString(RewardType::Puzzle), "");
}

TEST(ItemContainersFactory, ReadsTheTierContentAndIdOfAChestReward) {
  ItemContainersFactory factory(std::make_shared<InventoryItemsFactory>());
  EXPECT_EQ(factory.Create(nullptr, ItemSourceType::Saga), nullptr);
  struct Case {
    std::string_view attributes;
    int tier;
  };
  for (const Case& c : {Case{"", -1}, Case{R"(,"attributes":{})", -1}, Case{R"(,"attributes":{"tier":"three"})", -1},
                        Case{R"(,"attributes":{"tier":"3"})", 3}, Case{R"(,"attributes":{"tier":3})", 3},
                        Case{R"(,"attributes":{"tier":null})", -1}}) {
    SCOPED_TRACE(c.attributes);
    const auto reward = ParseJson<Corvane::Reward>(fmt::format(R"({{"id":7,"reward_type":"chest"{}}})", c.attributes));
    const auto chest = factory.Create(&reward, ItemSourceType::Leaderboard);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->Tier, c.tier);
    EXPECT_EQ(chest->Id, 7);
    EXPECT_EQ(chest->Source, ItemSourceType::Leaderboard);
    EXPECT_THAT(chest->Content, IsEmpty());
  }
  // Content in order, a null entry skipped while one without a type is an item, and a quantity beyond 32 bits cut to
  // its low bits.
  const auto reward = ParseJson<Corvane::Reward>(
      R"({"id":3,"reward_type":"chest","content":[{"reward_type":"shuffle_powerup","quantity":2},null,)"
      R"({"reward_type":"","quantity":3},{"reward_type":"chest","quantity":1},)"
      R"({"reward_type":"anvil_powerup","quantity":4294967301}]})");
  EXPECT_EQ(Items(*factory.Create(&reward, ItemSourceType::Saga)), "shuffle_powerupx2 x3 chestx1 anvil_powerupx5 ");
  EXPECT_EQ(factory.Create(1, 1, ItemSourceType::Saga, std::nullopt), nullptr);
}

TEST_F(ItemContainersTest, TheFileMirrorsTheListAfterEveryAddAndOpen) {
  EXPECT_EQ(StoredContainers(), R"({"content":[]})") << "an empty list is saved at once";
  Store()->AddContainer(nullptr);
  Store()->AddContainer(Chest(7, ItemSourceType::Saga, {{"shuffle_powerup", 2}, {"anvil_powerup", 1}}));
  Store()->AddContainer(Chest(8, ItemSourceType::Saga, {{"tornado_powerup", 1}}));
  EXPECT_EQ(StoredContainers(),
            R"({"content":[{"id":7,"tier":2,"source":1,"content":[{"itemId":"shuffle_powerup","count":2},)"
            R"({"itemId":"anvil_powerup","count":1}]},{"id":8,"tier":2,"source":1,"content":)"
            R"([{"itemId":"tornado_powerup","count":1}]}]})");
  EXPECT_TRUE(Store()->TryOpenContainer(*Chest(0, ItemSourceType::Saga, {{"tornado_powerup", 1}})));

  Restart();
  StartScope();
  EXPECT_EQ(Store()->GetNumberOfContainers(), 1);
  EXPECT_EQ(Store()->GetFirstOrDefaultContainer()->Id, 7);
  EXPECT_EQ(Items(*Store()->GetFirstOrDefaultContainer()), "shuffle_powerupx2 anvil_powerupx1 ");
  EXPECT_EQ(Owned(kTornado), 1);
}

// The chest pop-up opens its chest in the frame of the tap, which must not wait for the disk.
TEST_F(ItemContainersTest, OpeningWaitsForNoWrite) {
  Store()->AddContainer(Chest(7, ItemSourceType::Saga, {{"tornado_powerup", 2}}));
  Store()->AddContainer(Chest(8, ItemSourceType::Saga, {{"shuffle_powerup", 1}}));
  Testing::HeldWorker worker;
  EXPECT_TRUE(Store()->TryOpenContainer(*Chest(0, ItemSourceType::Saga, {{"shuffle_powerup", 1}})));
  EXPECT_FALSE(worker.Release()) << "opening waited for the file worker";
  Restart();
  StartScope();
  EXPECT_EQ(Store()->GetNumberOfContainers(), 1);
  EXPECT_EQ(Owned(kShuffle), 1);
}

TEST_F(ItemContainersTest, OpeningMatchesContentInOrderAndGrantsTheGivenItems) {
  Grants();
  Store()->AddContainer(Chest(1, ItemSourceType::Saga, {{"shuffle_powerup", 2}, {"anvil_powerup", 1}}));
  Store()->AddContainer(Chest(2, ItemSourceType::Leaderboard, {{"shuffle_powerup", 2}, {"anvil_powerup", 1}}));
  Store()->AddContainer(Chest(3, ItemSourceType::Saga, {{"chest", 1}}));
  Store()->AddContainer(Chest(4, ItemSourceType::Saga, {}));
  const std::string before = StoredContainers();

  EXPECT_FALSE(
      Store()->TryOpenContainer(*Chest(1, ItemSourceType::Saga, {{"anvil_powerup", 1}, {"shuffle_powerup", 2}})))
      << "the same items in another order";
  EXPECT_FALSE(Store()->TryOpenContainer(*Chest(1, ItemSourceType::Saga, {{"shuffle_powerup", 2}})));
  EXPECT_EQ(StoredContainers(), before);
  EXPECT_THAT(Grants(), IsEmpty());

  // The second container matches as well as the first; the first stored one goes, and the given one's source counts.
  EXPECT_TRUE(Store()->TryOpenContainer(
      *Chest(2, ItemSourceType::Leaderboard, {{"shuffle_powerup", 2}, {"anvil_powerup", 1}})));
  EXPECT_EQ(Store()->GetFirstOrDefaultContainer()->Id, 2);
  EXPECT_THAT(Grants(), ElementsAre("powerup-shuffle 2 LeaderboardChest", "powerup-magnet 1 LeaderboardChest"));
  EXPECT_TRUE(Store()->TryOpenContainer(*Chest(3, ItemSourceType::Saga, {{"chest", 1}})));
  EXPECT_TRUE(Store()->TryOpenContainer(*Chest(4, ItemSourceType::Saga, {})));
  EXPECT_EQ(Grants().size(), 2u) << "a chest item and an empty chest grant nothing";
  EXPECT_EQ(Store()->GetNumberOfContainers(), 1);
  EXPECT_EQ(Owned(kShuffle), 2);
  EXPECT_EQ(Owned(kMagnet), 1);
}

// A power-up that is not enabled would take its items and give nothing, so the container waits for it.
TEST_F(ItemContainersTest, AContainerStaysWhileAPowerUpItHoldsIsNotEnabled) {
  constexpr std::string_view on = R"("journeyUnlockLevel":2)";
  struct Case {
    std::string_view name, shuffle, magnet;
    bool opens;
  };
  for (const Case& c : {Case{"none enabled", "", "", false}, Case{"the magnet disabled", on, "", false},
                        Case{"the shuffle disabled", "", on, false}, Case{"both enabled", on, on, true}}) {
    SCOPED_TRACE(c.name);
    Testing::PowerupsTest::UsePowerups(c.shuffle, c.magnet, "");
    RunFrames();
    Grants().clear();
    const auto chest = Chest(1, ItemSourceType::Saga, {{"shuffle_powerup", 2}, {"anvil_powerup", 1}});
    Store()->AddContainer(chest);
    const int stored = Store()->GetNumberOfContainers();
    EXPECT_EQ(Store()->TryOpenContainer(*chest), c.opens);
    EXPECT_EQ(Store()->GetNumberOfContainers(), c.opens ? stored - 1 : stored);
    EXPECT_EQ(Grants().size(), c.opens ? 2u : 0u);
  }
  // Items that name no power-up never wait.
  Testing::PowerupsTest::UsePowerups("", "", "");
  RunFrames();
  Store()->AddContainer(Chest(2, ItemSourceType::Saga, {{"chest", 1}}));
  EXPECT_TRUE(Store()->TryOpenContainer(*Chest(2, ItemSourceType::Saga, {{"chest", 1}})));
}

struct ItemContainersStartTest : Testing::ChestsTest {
  ItemContainersStartTest() {
    StoreContainers(R"({"content":[{"id":1,"tier":1,"source":2,"content":[{"itemId":"shuffle_powerup","count":1}]},)"
                    R"({"id":2,"tier":1,"source":1,"content":[{"itemId":"anvil_powerup","count":2}]},)"
                    R"({"id":3,"tier":1,"source":2,"content":[{"itemId":"tornado_powerup","count":3}]}]})");
    Grants();
  }
};

TEST_F(ItemContainersStartTest, LeaderboardContainersOfAnEarlierRunOpenAtStartLatestFirst) {
  StartScope();
  RunFrames();
  EXPECT_THAT(Grants(), ElementsAre("powerup-bank-tornado 3 LeaderboardChest", "powerup-shuffle 1 LeaderboardChest"));
  EXPECT_EQ(Store()->GetNumberOfContainers(), 1);
  EXPECT_EQ(Store()->GetFirstOrDefaultContainer()->Source, ItemSourceType::Saga);
}

TEST_F(ItemContainersStartTest, LeaderboardContainersWaitForAConfigurationThatEnablesPowerUps) {
  Testing::PowerupsTest::UsePowerups("", "", "");
  StartScope();
  RunFrames(3);
  EXPECT_THAT(Grants(), IsEmpty());
  EXPECT_EQ(Store()->GetNumberOfContainers(), 3) << "their rewards would be lost";

  Testing::PowerupsTest::UseAllPowerups();
  RunFrames(2);
  EXPECT_EQ(Grants().size(), 2u);
  EXPECT_EQ(Store()->GetNumberOfContainers(), 1);
}

// Or a later start, finding the win not on record, would award its chest again.
TEST_F(ItemContainersTest, AWinRecordedOnAFullDiskIsWrittenOnceThereIsRoom) {
  {
    const Testing::FullDisk full;
    Store()->RecordSagaWin(4, Chest(8, ItemSourceType::Saga, {{"shuffle_powerup", 1}}));
    RunSeconds(2);
  }
  EXPECT_THAT(StoredContainers(), testing::Not(testing::HasSubstr(R"("last_saga_win":4)")));
  RunSeconds(2);
  EXPECT_THAT(StoredContainers(), testing::HasSubstr(R"("last_saga_win":4)"));
  Restart();
  StartScope();
  EXPECT_EQ(Store()->GetLastSagaWin(), 4);
  EXPECT_EQ(Store()->GetNumberOfContainers(), 1);
}

TEST_F(ItemContainersTest, ADamagedFileIsSetAsideAndTheListStartsEmpty) {
  for (std::string_view damaged : {R"({"content":[{"id":)", R"({"content":[null,{"id":"x"}]})"}) {
    SCOPED_TRACE(damaged);
    Restart();
    StoreContainers(damaged);
    StartScope();
    EXPECT_EQ(Store()->GetNumberOfContainers(), 0);
    EXPECT_EQ(Files::ReadText(ContainersFile().string() + ".corrupt"), damaged);
    EXPECT_EQ(StoredContainers(), R"({"content":[]})");
  }
  // Null entries alone are skipped, as are null items.
  Restart();
  StoreContainers(
      R"({"content":[null,{"id":5,"tier":1,"source":1,"content":[null,{"itemId":"shuffle_powerup","count":1}]}]})");
  StartScope();
  ASSERT_EQ(Store()->GetNumberOfContainers(), 1);
  EXPECT_EQ(Items(*Store()->GetFirstOrDefaultContainer()), "shuffle_powerupx1 ");
}

// A kill after the grant's write and before the removal's leaves the grant on record beside the power-ups' stock.
TEST_F(ItemContainersTest, AnOpenInterruptedByAKillIsFinishedWithoutASecondGrant) {
  Store()->AddContainer(Chest(6, ItemSourceType::Saga, {{"shuffle_powerup", 2}}));
  Store()->AddContainer(Chest(6, ItemSourceType::Saga, {{"shuffle_powerup", 2}}));
  const std::string twoStored = StoredContainers();
  ASSERT_TRUE(Store()->TryOpenContainer(*Chest(6, ItemSourceType::Saga, {{"shuffle_powerup", 2}})));
  EXPECT_THAT(Testing::PowerupsTest::StoredInventory(), testing::Not(testing::HasSubstr("containerGrants")));
  const std::string oneStored = StoredContainers();

  // The grant landed with two containers of that id held, and the file still holds both.
  const std::string granted = LandTheGrantOfTwo();
  RestartOn(twoStored, granted);
  EXPECT_EQ(Owned(kShuffle), 2);
  EXPECT_EQ(StoredContainers(), oneStored);

  // The removal landed as well: the record only goes.
  RestartOn(oneStored, granted);
  EXPECT_EQ(StoredContainers(), oneStored);
  EXPECT_THAT(Testing::PowerupsTest::StoredInventory(), testing::Not(testing::HasSubstr("containerGrants")));
  EXPECT_TRUE(Store()->TryOpenContainer(*Chest(6, ItemSourceType::Saga, {{"shuffle_powerup", 2}})));
  EXPECT_EQ(Owned(kShuffle), 4);
}

// Two containers of one id with other contents, as a configuration that reuses a chest id leaves them: a kill between
// the grant of the second and its removal finishes, at the next start, with the very container that was granted.
TEST_F(ItemContainersTest, AnInterruptedOpenRemovesTheContainerItGranted) {
  Store()->AddContainer(Chest(6, ItemSourceType::Saga, {{"shuffle_powerup", 2}}));
  Store()->AddContainer(Chest(6, ItemSourceType::Saga, {{"anvil_powerup", 1}}));
  std::string atTheGrant;
  Kestrel::PowerupsEvents::Get().RewardPowerupAdded.Subscribe(
      WholeRun(), [&](const std::string&, int, PowerUpSourceType) { atTheGrant = StoredContainers(); });
  ASSERT_TRUE(Store()->TryOpenContainer(*Chest(6, ItemSourceType::Saga, {{"anvil_powerup", 1}})));
  // The grant landed with two containers of that id held, and the removal did not.
  RestartOn(atTheGrant, LandTheGrantOfTwo());
  EXPECT_EQ(Owned(kMagnet), 1);
  ASSERT_EQ(Store()->GetNumberOfContainers(), 1);
  EXPECT_EQ(Items(*Store()->GetFirstOrDefaultContainer()), "shuffle_powerupx2 ");
}

}  // namespace
}  // namespace Kestrel
