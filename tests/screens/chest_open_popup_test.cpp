/*
 * Drives the chest pop-up in a loaded scene whose container storage and analytics are recording
 * fakes. A test stores chests, calls Open to switch the "popups" state, clicks the button or the
 * pop-up, and runs time forward before it checks the states, the cards and the fakes. Chests must
 * be stored before Open, since a pop-up that finds nothing to open closes at once. The fixture
 * shares the fakes with the scene, so a test can change what may be granted while the pop-up is
 * showing.
 */
#include "screens/chest_open_popup.h"

#include "app/services/analytics_state.h"
#include "engine/di/lifetime_scope.h"
#include "kit/core/inventory.h"
#include "meta/journey/inventory/item_containers.h"
#include "meta/puzzles/chests/chest_open_popup.h"
#include "meta/puzzles/chests/gacha_rewards.h"
#include "shared/shell/app_state.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

// Grants by recording, and removes the first container of that id; the ids in `notGrantable` hold a power-up that is
// not enabled.
struct FakeContainers final : IItemContainersStorage {
  void AddContainer(std::shared_ptr<ItemsContainer> container) override { stored.push_back(std::move(container)); }
  void OpenContainersFromSources(const std::vector<ItemSourceType>&) override {}
  // Looks at the set on each call, so a test can change the answer between showing a chest and
  // tapping it.
  bool CanOpenContainer(const IItemsContainer& container) override { return !notGrantable.contains(container.Id); }
  // Either grants the whole content and removes the chest, or returns false and changes nothing.
  // The content is read before the erase, which may release the very chest that the reference
  // names.
  bool TryOpenContainer(const IItemsContainer& container) override {
    const auto found = std::ranges::find(stored, container.Id, [](const auto& c) { return c->Id; });
    if (found == stored.end() || !CanOpenContainer(container)) return false;
    for (const auto& item : container.Content) granted.push_back(fmt::format("{} {}", item->ItemId, item->Count()));
    stored.erase(found);
    return true;
  }
  // The oldest chest, even one that cannot be granted; null when the store is empty.
  std::shared_ptr<ItemsContainer> GetFirstOrDefaultContainer() override {
    return stored.empty() ? nullptr : stored.front();
  }
  int GetNumberOfContainers() override { return static_cast<int>(stored.size()); }
  // Hands out a copy of the list, so opening a chest does not disturb a caller that is going
  // through it; the chests themselves are shared.
  std::vector<std::shared_ptr<ItemsContainer>> GetContainers() override { return stored; }
  std::optional<int> GetLastSagaWin() override { return {}; }
  void RecordSagaWin(int, std::shared_ptr<ItemsContainer>) override {}
  std::optional<int> GetLastLeagueReward() override { return lastLeagueReward; }
  // The event is remembered even when it brings no container, and a null one is never stored.
  void RecordLeagueReward(int eventId, std::shared_ptr<ItemsContainer> container) override {
    lastLeagueReward = eventId;
    if (container) stored.push_back(std::move(container));
  }
  std::optional<int> lastLeagueReward;

  // Oldest first, as new containers go to the end.
  std::vector<std::shared_ptr<ItemsContainer>> stored;
  std::vector<std::string> granted;
  std::set<int> notGrantable;
};

// Keeps only screens shown with separate labels and taps, as short lines that a test can compare
// whole. The other events are dropped, so they cannot upset such a comparison.
struct RecordingAnalytics final : IQuendrixAnalytics {
  Label SubGame() const override { return {}; }
  void LogEvent(Tracking::Event) override {}
  void LogEvent(std::string, Label, Label, Label, Label, Payload) override {}
  void LogScreenShown(Tracking::Event) override {}
  void LogScreenShown(Label screen, Label type, Label value, Payload) override {
    logged.push_back(fmt::format("shown {} {} {}", *screen, *type, *value));
  }
  void LogScreenInteraction(Label screen, Label value, Label, Payload) override {
    logged.push_back(fmt::format("tap {} {}", *screen, *value));
  }
  std::vector<std::string> logged;
};

// The id tells chests apart and is what analytics reports, while the tier chooses the title and
// the art. The items come by value so that their type names can be moved into the content.
std::shared_ptr<ItemsContainer> Chest(int id, int tier, std::vector<std::pair<std::string, int>> items) {
  auto chest = std::make_shared<ItemsContainer>();
  chest->Id = id;
  chest->Tier = tier;
  chest->Source = ItemSourceType::Saga;
  for (auto& [type, count] : items)
    chest->Content.push_back(std::make_shared<Corvane::InventoryItemData>(std::move(type), count));
  return chest;
}

struct ChestOpenPopupTest : AppTest {
  ChestOpenPopupTest() {
    LoadScene([this](Node& root) {
      root.Add<LifetimeScope>().configure = [this](Container& builder) {
        builder.RegisterInstance(containers).As<IItemContainersStorage>();
        builder.RegisterInstance(analytics).As<IQuendrixAnalytics>();
        // The same machine name that Open and Closed use; under another name the pop-up's states
        // would not be the ones the tests set and read.
        builder.RegisterInstance(std::make_shared<StaticAppStateMachine>("popups")).As<IAppStateMachine>();
        ChestInstaller::Install(builder);
      };
      BuildChestOpenPopup(root);
    });
  }

  // As the pop-up sequence gives the chest its turn.
  void Open() {
    AppState::SetState("popups", "chest_open");
    RunSeconds(0.5);
  }
  // Looked up anew on each call, so this and the helpers built on it work only while the pop-up's
  // scene is loaded.
  Node& Popup() const { return *Handle(Root().FindNode("ChestOpenPopup")); }
  ChestOpenPopupController& Controller() const { return *Handle(Popup().Get<ChestOpenPopupController>()); }
  Button& OpenButton() const { return *Controller().openChestButton; }
  // Inactive cards are included, because the cards already exist before the tap that shows them.
  std::vector<std::string> Counts() const {
    std::vector<std::string> counts;
    for (const auto& card :
         Controller().rewardResultsContainer->FindAll<ItemRewardDisplayCtrl>(Search::IncludeInactive))
      counts.push_back(card->countText->text);
    return counts;
  }
  // Needs all three signs: the pop-up sequence moved on, the opening's own state was reset, and
  // the node was hidden.
  bool Closed() const {
    return AppState::GetState("popups") == "empty" && AppState::GetState("gacha") == "none" && !Popup().IsActive();
  }

  // Both fakes are made before the constructor's body runs, so they exist when the scene registers
  // them.
  std::shared_ptr<FakeContainers> containers = std::make_shared<FakeContainers>();
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};

TEST_F(ChestOpenPopupTest, ATapGrantsTheOldestChestAtOnceThenItsCardsFlyOutAndThePopupCloses) {
  containers->AddContainer(Chest(7, 2, {{"shuffle_powerup", 2}, {"anvil_powerup", 1}, {"tornado_powerup", 3}}));
  containers->AddContainer(Chest(8, 5, {{"shuffle_powerup", 9}}));
  Open();
  ASSERT_TRUE(Popup().IsActive());
  EXPECT_EQ(AppState::GetState("gacha"), "show");
  EXPECT_EQ(Controller().chestDisplay->title->text, "Bronze chest");
  EXPECT_EQ(Counts(), (std::vector<std::string>{"x2", "x1", "x3"}));
  ASSERT_TRUE(OpenButton().GetNode().IsActive());

  OpenButton().Click();
  // No frame has run since the click, so the grant cannot depend on the animations finishing.
  EXPECT_EQ(containers->granted,
            (std::vector<std::string>{"shuffle_powerup 2", "anvil_powerup 1", "tornado_powerup 3"}));
  EXPECT_FALSE(OpenButton().GetNode().IsActive());
  OpenButton().Click();  // Hidden, and ignored.
  RunSeconds(1.5);
  // The same ray is checked again after the second Open, by its own flag, so a hidden parent
  // cannot pass for a ray that was switched off.
  const Node& ray = *Controller().chestDisplay->chestGodRay;
  EXPECT_FALSE(Controller().chestDisplay->IsLocked());
  EXPECT_TRUE(ray.IsActiveSelf());
  EXPECT_FALSE(Closed());
  RunSeconds(4);
  EXPECT_TRUE(Closed());
  // Still three items and one stored chest: the second click did not grant chest 8.
  EXPECT_EQ(containers->granted.size(), 3u);
  ASSERT_EQ(containers->GetNumberOfContainers(), 1);
  // The 7 is the chest's id; its tier is 2. A single tap is logged for two clicks.
  EXPECT_EQ(analytics->logged, (std::vector<std::string>{"shown Chest_Claim chest_type 7", "tap Chest_Claim claim"}));
  // The old cards are gone one frame after closing, so they cannot mix with those of the next
  // chest.
  RunFrames(1);
  EXPECT_TRUE(Counts().empty());

  // The next chest waits closed, without the last one's god ray.
  Open();
  EXPECT_EQ(Controller().chestDisplay->title->text, "Platinum chest");
  EXPECT_TRUE(Controller().chestDisplay->IsLocked());
  EXPECT_FALSE(ray.IsActiveSelf());
}

// The results stay for two seconds after the last card has landed, unless a tap on the pop-up skips the rest of the
// wait; a tap while the cards fly skips nothing.
TEST_F(ChestOpenPopupTest, TheResultsWaitTwoSecondsAfterTheCardsLandAndATapSkipsTheRest) {
  // Without a tap the results still show at 1.9 seconds and are gone at 2.1. With a tap at 0.5
  // seconds they are gone by 0.6.
  for (const bool tap : {false, true}) {
    SCOPED_TRACE(tap);
    containers->AddContainer(Chest(7, 2, {{"shuffle_powerup", 2}, {"anvil_powerup", 1}, {"tornado_powerup", 3}}));
    Open();
    OpenButton().Click();
    // This tap comes while the cards fly. If it skipped the wait, the check at 1.9 seconds would
    // fail.
    Controller().OnPointerClick({});
    const auto flights = Controller().rewardResultsContainer->FindAll<BaseRewardAnimationCtrl>(Search::IncludeInactive);
    ASSERT_EQ(flights.size(), 3u);
    const auto landed = [&] {
      return std::ranges::all_of(flights, [](const auto& card) { return card->HasLanded(); });
    };
    // The limit of 600 frames turns a card that never lands into a failed check instead of an
    // endless loop.
    for (int frame = 0; frame < 600 && !landed(); ++frame) RunFrames();
    ASSERT_TRUE(landed());
    RunSeconds(tap ? 0.5 : 1.9);
    EXPECT_EQ(AppState::GetState("gacha"), "show");
    if (tap) Controller().OnPointerClick({});
    RunSeconds(tap ? 0.1 : 0.2);
    EXPECT_NE(AppState::GetState("gacha"), "show");
    RunSeconds(3);
    EXPECT_TRUE(Closed());
  }
}

// A chest whose power-up is not enabled would open to nothing: it is passed over, stays stored, and opens once it can.
TEST_F(ChestOpenPopupTest, AChestThatCannotBeGrantedIsNotOfferedAndWaitsUntilItCanBe) {
  containers->AddContainer(Chest(7, 1, {{"shuffle_powerup", 2}}));
  containers->AddContainer(Chest(8, 2, {{"tornado_powerup", 1}}));
  containers->notGrantable = {7};
  PendingChestsCounter counter(containers);
  // Two chests are stored, but only chest 8 can be opened, so only it counts.
  EXPECT_EQ(counter.GetPendingChestsNumber(), 1);

  Open();
  EXPECT_EQ(analytics->logged, std::vector<std::string>{"shown Chest_Claim chest_type 8"});
  OpenButton().Click();
  RunSeconds(6);
  ASSERT_TRUE(Closed());
  EXPECT_EQ(containers->granted, std::vector<std::string>{"tornado_powerup 1"});
  // Chest 7 is still stored here, yet it must not count as pending, or the pop-up would be called
  // for nothing.
  EXPECT_FALSE(counter.HasAnyPendingChest());
  Open();
  EXPECT_TRUE(Closed()) << "nothing that can be opened";
  EXPECT_EQ(containers->GetNumberOfContainers(), 1);

  // The counter reads the storage anew on each call, so the same one now sees chest 7.
  containers->notGrantable.clear();
  EXPECT_EQ(counter.GetPendingChestsNumber(), 1);
  Open();
  OpenButton().Click();
  EXPECT_EQ(containers->granted, (std::vector<std::string>{"tornado_powerup 1", "shuffle_powerup 2"}));
}

// The power-up may be switched off while the closed chest shows: the tap then grants nothing and plays no opening.
TEST_F(ChestOpenPopupTest, ATapThatCannotGrantClosesThePopupAndKeepsTheChest) {
  containers->AddContainer(Chest(7, 1, {{"shuffle_powerup", 2}}));
  Open();
  ASSERT_TRUE(OpenButton().GetNode().IsActive());
  // Changed only after the chest is on show, so it is the tap itself that has to notice.
  containers->notGrantable = {7};
  OpenButton().Click();
  // Checked without running a frame: the pop-up closes within the click.
  EXPECT_TRUE(Closed());
  EXPECT_TRUE(containers->granted.empty());
  EXPECT_EQ(containers->GetNumberOfContainers(), 1);
  EXPECT_FALSE(Controller().rewardResultsContainer->IsActive()) << "its cards were shown";
}

TEST_F(ChestOpenPopupTest, WithNothingPendingItClosesAtOnceAndTheSequenceGoesOn) {
  Open();
  EXPECT_TRUE(Closed());
  EXPECT_TRUE(analytics->logged.empty());
}

// No bundle names the art yet, so each chest shows its rarity's shipped art; an unknown tier is the nearest rarity.
TEST_F(ChestOpenPopupTest, AChestWithoutItsBundleShowsTheShippedArtOfItsRarity) {
  for (const auto& [tier, rarity] : {std::pair{-1, "wooden"}, {4, "gold"}, {9, "platinum"}}) {
    // The tier serves as the id too. Tiers -1 and 9 lie outside the known range and fall to its
    // ends, wooden and platinum.
    containers->AddContainer(Chest(tier, tier, {{"shuffle_powerup", 1}}));
    Open();
    const ChestDisplayCtrl& display = *Controller().chestDisplay;
    EXPECT_EQ(display.Rarity(), rarity);
    EXPECT_EQ(display.chestBase->sprite, Sprite::Find(fmt::format("chests/{}_base", rarity)));
    // The comparison above would also hold for two missing sprites, so the art must be shown to
    // exist.
    EXPECT_TRUE(display.chestBase->sprite);
    EXPECT_TRUE(display.chestClosedLid->GetNode().IsActive());
    EXPECT_FALSE(display.chestOpenLid->GetNode().IsActive());
    OpenButton().Click();
    RunSeconds(6);
    // Stops the test here, as the next round needs a closed pop-up to start from.
    ASSERT_TRUE(Closed()) << rarity;
  }
}

TEST_F(ChestOpenPopupTest, LeavingTheSceneDuringTheFlyOutKeepsTheGrantAndRaisesNothing) {
  containers->AddContainer(Chest(3, 3, {{"shuffle_powerup", 2}, {"anvil_powerup", 1}}));
  Open();
  OpenButton().Click();
  // Long enough for the opening to be under way, too short for it to finish, so the scene goes
  // while steps are still waiting.
  RunSeconds(0.9);
  LoadScene([](Node&) {});
  // Outlasts a full opening, so a step that outlived its scene would have run by now. Both items
  // were granted at the tap and must stay so.
  RunSeconds(6);
  EXPECT_EQ(containers->granted.size(), 2u);
  EXPECT_EQ(containers->GetNumberOfContainers(), 0);
}

// Without its animations the opening still ends, on each step's time-out or at once.
TEST_F(ChestOpenPopupTest, APopupWithoutItsAnimationsStillOpensAndCloses) {
  containers->AddContainer(Chest(5, 1, {{"tornado_powerup", 1}}));
  Open();
  ChestOpenPopupController& controller = Controller();
  controller.gachaChestUnlockAnimatorCtrl->Destroy();
  controller.gachaChestOpenAnimatorCtrl->Destroy();
  controller.gachaRewardAnimationCtrl->Destroy();
  // Gives the destruction a frame to take effect before the tap starts the opening.
  RunFrames(1);
  OpenButton().Click();
  EXPECT_EQ(containers->granted, std::vector<std::string>{"tornado_powerup 1"});
  RunSeconds(3);
  EXPECT_TRUE(Closed());
}

// The white cover hides a card until it lands; its count is drawn over the cover, so it shows all through the flight.
TEST_F(ChestOpenPopupTest, AFlyingCardShowsItsCount) {
  containers->AddContainer(Chest(5, 1, {{"tornado_powerup", 3}}));
  Open();
  // The checks below run with no frame in between, so they see the card at the start of its
  // flight, with its cover fully opaque.
  OpenButton().Click();
  const auto cards = Controller().rewardResultsContainer->FindAll<ItemRewardDisplayCtrl>(Search::IncludeInactive);
  ASSERT_EQ(cards.size(), 1u);
  const auto flight = cards[0]->GetNode().Find<BaseRewardAnimationCtrl>(Search::IncludeInactive);
  ASSERT_TRUE(flight && flight->cardWhiteCover);
  EXPECT_FALSE(flight->HasLanded());
  EXPECT_FLOAT_EQ(flight->cardWhiteCover->alpha, 1);
  const Node& count = cards[0]->countText->GetNode();
  // Sibling order tells which is drawn on top only under the same parent, so that is settled
  // first.
  ASSERT_EQ(count.Parent(), flight->cardWhiteCover->GetNode().Parent());
  EXPECT_GT(count.SiblingIndex(), flight->cardWhiteCover->GetNode().SiblingIndex());
  EXPECT_EQ(cards[0]->countText->text, "x3");
}

struct PendingChestsCounterTest : AppTest {};

// The counter works without the pop-up's scene. Containers count even when empty, and the pending
// puzzle chest is held outside the storage and adds one: 2 + 1 = 3.
TEST_F(PendingChestsCounterTest, CountsTheStoredContainersAndAPendingPuzzleChest) {
  auto containers = std::make_shared<FakeContainers>();
  PendingChestsCounter counter(containers);
  EXPECT_FALSE(counter.HasAnyPendingChest());
  containers->AddContainer(Chest(1, 1, {}));
  containers->AddContainer(Chest(2, 1, {}));
  EXPECT_EQ(counter.GetPendingChestsNumber(), 2);
  EXPECT_TRUE(counter.HasAnyPendingChest());
  Kestrel::SetPendingGachaResultsCmd::Execute(std::make_shared<Kestrel::IQPuzzleGachaResultsDataModel>());
  EXPECT_EQ(counter.GetPendingChestsNumber(), 3);
}

}  // namespace
}  // namespace Testing
