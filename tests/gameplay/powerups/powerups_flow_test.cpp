/*
 * Follows power-ups through a game: granting, triggering, completing, saving, and showing them in
 * the interface. The tests set up stock directly in the inventory records, run the commands, and
 * watch the events, the analytics and the stored file. Much of it is about order: a trigger saves
 * the game with a mark of the pending use and then announces the power-up, and a completion takes
 * the item from the stock and writes the inventory before it saves again. The mark lets a later
 * load tell whether a use was paid for without being finished.
 */
#include "gameplay/powerups/core/powerups_flow.h"

#include "app/services/analytics_state.h"
#include "gameplay/classic/board_utils.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/powerups_gameplay_state.h"
#include "gameplay/powerups/core/powerups_analytics.h"
#include "gameplay/powerups/core/powerups_animations.h"
#include "gameplay/powerups/core/powerups_buttons.h"
#include "gameplay/powerups/core/powerups_rewards.h"
#include "gameplay/presentation/visual_databases.h"
#include "gameplay/scoring/board_clear_state.h"
#include "shared/shell/app_state.h"
#include "tests/gameplay/powerups/powerups_fixture.h"
#include "tests/support/recording_tracker.h"

namespace Kestrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The ids are views, so they are turned into strings wherever a command or a map needs one.
constexpr std::string_view kShuffle = PowerupsConstants::PowerupShuffle, kMagnet = PowerupsConstants::PowerupMagnet,
                           kTornado = PowerupsConstants::PowerupBankTornado;

// All three power-ups are enabled before a test body runs. This matters because the inventory
// query returns null while none is, and the helpers below use its result unchecked.
struct PowerupsFlowTest : Testing::PowerupsTest {
  PowerupsFlowTest() {
    UseAllPowerups();
    analytics.Start();
    // As in a game whose start was already reported: a trigger reports it only once.
    AnalyticsState::Get().TriggeredGameStartEvent = true;
  }
  static std::shared_ptr<PowerupSaveDataModel> Record(std::string_view id) {
    return GetPowerupProgressionFromIdQry::Execute(id);
  }
  // Writes straight into the shared record: no cap, no event and no save. The use count and the
  // unlock popup's flag stay as they were.
  static void Own(std::string_view id, int amount) {
    Record(id)->unlocked = true;
    Record(id)->amountOwned = amount;
  }
  // "id amount source" for each grant announced from now on.
  std::vector<std::string>& Grants() {
    // The first call subscribes, so it has to come before the first grant that a test wants to
    // see. The flag keeps later calls from subscribing again, which would list every grant twice.
    if (!listening_) {
      PowerupsEvents::Get().RewardPowerupAdded.Subscribe(
          WholeRun(), [this](const std::string& id, int amount, PowerUpSourceType source) {
            grants_.push_back(fmt::format("{} {} {}", id, amount, source));
          });
      listening_ = true;
    }
    return grants_;
  }

  Testing::RecordingTracker analytics;

 private:
  std::vector<std::string> grants_;
  bool listening_ = false;
};

TEST_F(PowerupsFlowTest, AGrantIsCappedAndNeverNegativeOnItsOwn) {
  Grants();
  struct Case {
    int owned, amount;
    bool canExceed;
    int ownedAfter, announced;
  };
  // The announced amount is the real change in stock. From 998, a grant of 3 stops at 999 and
  // announces 1; at 999 it announces 0. With canExceed, 999 and 5 give 1004. A later capped grant
  // of 2 pulls 1004 back to 999 and announces -5, so listeners must cope with a negative amount. A
  // grant of -3 is treated as 0.
  for (const Case& c : {Case{998, 3, false, 999, 1}, Case{999, 3, false, 999, 0}, Case{999, 5, true, 1004, 5},
                        Case{1004, 2, false, 999, -5}, Case{4, -3, false, 4, 0}}) {
    SCOPED_TRACE(fmt::format("{} owned, {} given", c.owned, c.amount));
    Record(kMagnet)->amountOwned = c.owned;
    RewardPowerupCmd::Execute(kMagnet, c.amount, PowerUpSourceType::SagaChest, c.canExceed);
    EXPECT_EQ(Record(kMagnet)->amountOwned, c.ownedAfter);
    EXPECT_EQ(Grants().back(), fmt::format("powerup-magnet {} SagaChest", c.announced));
  }
  EXPECT_TRUE(Logged("a negative grant counts as none"));
  EXPECT_FALSE(Record(kMagnet)->unlocked) << "a grant does not unlock";

  // Leaves only the tornado enabled. The list is emptied, but its subscription stays, so an
  // announcement for the magnet would still show up.
  UsePowerups("", "", R"("amountGivenOnAdWatch":1)");
  Grants().clear();
  RewardPowerupCmd::Execute(kMagnet, 3, PowerUpSourceType::Ad);
  EXPECT_THAT(Grants(), IsEmpty()) << "a disabled power-up is given nothing";
}

TEST_F(PowerupsFlowTest, AGrantIsReportedAndCountedForTheGame) {
  // The two grants add up to 3 in the balance and in the game's count, while each is reported with
  // its own amount. The unknown source is sent as an empty type.
  RewardPowerupCmd::Execute(kTornado, 2, PowerUpSourceType::LeaderboardChest);
  RewardPowerupCmd::Execute(kTornado, 1, PowerUpSourceType::Unknown);
  const Json last = analytics.Last("Item_Transaction");
  EXPECT_EQ(last["ArgumentValue"], "1");
  EXPECT_EQ(last["Payload"]["Type"], "");
  EXPECT_EQ(last["Payload"]["balance"], "3");
  EXPECT_THAT(analytics.Take(),
              ElementsAre("Item_Transaction Game_Screen amount=2", "Item_Transaction Game_Screen amount=1"));
  EXPECT_EQ(PowerupsGameplayState::Get().PowerupsGameplayData.PowerupsRewarded.at(std::string(kTornado)), 3);
  // The analytics keys are the ids with underscores for hyphens and a suffix. A power-up that was
  // not used is still listed, with 0.
  EXPECT_EQ(GetPowerupsRewardedAnalyticsQry::Execute()->at("powerup_bank_tornado_rewarded"), 3);
  EXPECT_EQ(GetPowerupsUsedAnalyticsQry::Execute()->at("powerup_shuffle_used"), 0);
}

TEST_F(PowerupsFlowTest, TheFirstUseHasAnEventOfItsOwn) {
  // The event name drops the id's prefix and capitalizes each remaining word:
  // "powerup-bank-tornado" becomes "Bank_Tornado" inside it.
  EXPECT_EQ(TriggerPowerupUsedAnalyticsCmd::FirstUseEventName(kTornado), "First_Bank_Tornado_Used");
  Own(kMagnet, 3);
  TriggerPowerupUsedAnalyticsCmd::Execute(std::string(kMagnet), false);
  // The use is reported before the item is taken from the stock, so the balance is already one
  // less than the 3 owned.
  EXPECT_EQ(analytics.Last("First_Magnet_Used")["Payload"]["balance"], "2");
  // The completion is what counts the use. Without it the second report would again be taken for
  // the first and send First_Magnet_Used once more.
  PowerupsProgressionState::OnPowerupCompleted(std::string(kMagnet));
  TriggerPowerupUsedAnalyticsCmd::Execute(std::string(kMagnet), true);
  EXPECT_EQ(analytics.Last("Item_Transaction")["Payload"]["source"], "Powerup_Hint");
  EXPECT_THAT(analytics.Take(),
              ElementsAre("Item_Transaction Game_Screen amount=-1", "First_Magnet_Used Game_Screen amount=-1",
                          "Item_Transaction Game_Screen amount=-1"));
}

// The power-up's element is registered before the trigger is announced, so that a completion heard inside the
// announcement leaves nothing behind to hold the buttons.
TEST_F(PowerupsFlowTest, ACompletionInsideTheTriggerLeavesNothingRunning) {
  Own(kShuffle, 2);
  PowerupsEvents::Get().TriggerPowerup.Subscribe(WholeRun(),
                                                 [](const std::string& id) { PowerupCompletedCmd::Execute(id); });
  // The listener completes the power-up while this call is still running. Afterwards no grid
  // element is updating, no power-up is active, and exactly one of the two items has been spent.
  TriggerPowerupCmd::Execute(std::string(kShuffle));
  EXPECT_FALSE(DynamicGridElementState::DynamicGridElementsUpdating());
  EXPECT_EQ(PowerupsGameplayState::Get().ActivePowerup, nullptr);
  EXPECT_EQ(Record(kShuffle)->amountOwned, 1);
  EXPECT_EQ(Record(kShuffle)->totalAmountUsed, 1);
}

TEST_F(PowerupsFlowTest, ATriggerWithoutStockDoesNothing) {
  // Own unlocks the shuffle as well, so it is the empty stock and not the lock that stops the
  // trigger.
  Own(kShuffle, 0);
  int triggered = 0, saves = 0;
  PowerupsEvents::Get().TriggerPowerup.Subscribe(WholeRun(), [&] { ++triggered; });
  GameEvents::Get().TriggerForceSaveGame.Subscribe(WholeRun(), [&] { ++saves; });
  TriggerPowerupCmd::Execute(std::string(kShuffle));
  EXPECT_EQ(triggered + saves, 0);
}

// Only the trigger and the completion save the game while a power-up runs; the trigger's save marks the use, and the
// completion writes the inventory before its own save.
TEST_F(PowerupsFlowTest, ARunningPowerupHoldsOtherSavesAndMarksItsUse) {
  Own(kMagnet, 2);
  Record(kMagnet)->totalAmountUsed = 4;
  RunFrames();
  std::vector<std::string> saves;
  // Each save request is noted by what a save would find at that moment: saves held back, a
  // pending use, or neither. In the last case the inventory is read from disk, which proves that
  // it was written before the request.
  GameEvents::Get().TriggerForceSaveGame.Subscribe(WholeRun(), [&] {
    if (GameSavesHeldByPowerup()) return saves.push_back("held");
    const auto& pending = PowerupsGameplayState::Get().PowerupsGameplayData.PendingUse;
    saves.push_back(pending ? fmt::format("pending {} {}", pending->powerupID, pending->totalAmountUsed)
                            : "inventory " + ToText(Contains(StoredInventory(), R"("amountOwned":1)")));
  });
  // Asks for a save from inside the announcement, when the trigger's own save is already done.
  // This is the first "held" in the list; the request made after the trigger is the second.
  PowerupsEvents::Get().TriggerPowerup.Subscribe(WholeRun(), [] { GameEvents::Get().TriggerForceSaveGame.Raise(); });
  TriggerPowerupCmd::Execute(std::string(kMagnet));
  GameEvents::Get().TriggerForceSaveGame.Raise();
  PowerupCompletedCmd::Execute(std::string(kMagnet));
  // The mark carries 4, the use count before this use. After the completion the mark is gone and
  // the stored stock has dropped from 2 to 1.
  EXPECT_THAT(saves, ElementsAre("pending powerup-magnet 4", "held", "held", "inventory True"));
}

TEST_F(PowerupsFlowTest, AUsePaidForButNotSavedIsGivenBack) {
  Own(kMagnet, 1);
  Record(kMagnet)->totalAmountUsed = 5;
  PowerupsGameplayPersistenceDataModel saved;
  // The mark holds the use count from before the use. The record still says 5, so the item was not
  // taken and nothing has to be given back.
  saved.PendingUse = PendingPowerupUseDTO{std::string(kMagnet), 5};
  SettlePendingPowerupUse(saved);
  EXPECT_EQ(Record(kMagnet)->amountOwned, 1) << "the debit had not landed";

  // Now the record's 5 is one above the marked 4: the inventory was debited, but the game was
  // saved with the use still pending. Settling returns the item, 1 to 2, and sets the count back
  // to 4, so settling the same mark again would find nothing to return.
  saved.PendingUse->totalAmountUsed = 4;
  SettlePendingPowerupUse(saved);
  EXPECT_EQ(Record(kMagnet)->amountOwned, 2);
  EXPECT_EQ(Record(kMagnet)->totalAmountUsed, 4);
  EXPECT_TRUE(Contains(StoredInventory(), R"("amountOwned":2,"totalAmountUsed":4)")) << "written at once";
}

TEST_F(PowerupsFlowTest, APowerupWithoutFunctionalityCompletesAtOnceAndIsPaidFor) {
  // The controller is loaded without any functionality for the tornado. It has to complete the
  // power-up itself, since otherwise the run would not end and would go on holding back saves. No
  // frame runs before the checks, so the completion happens within the trigger.
  LoadScene([](Node& root) { root.Add<PowerupsCtrl>(); });
  Own(kTornado, 1);
  std::vector<std::string> completed;
  PowerupsEvents::Get().PowerupCompleted.Subscribe(WholeRun(), [&](const std::string& id) { completed.push_back(id); });
  TriggerPowerupCmd::Execute(std::string(kTornado));
  EXPECT_THAT(completed, ElementsAre("powerup-bank-tornado"));
  EXPECT_EQ(Record(kTornado)->amountOwned, 0);
  EXPECT_TRUE(Logged("No functionality for powerup with ID: powerup-bank-tornado"));
}

TEST_F(PowerupsFlowTest, ButtonsAreMadeOnceAndOnlyInJourneyGames) {
  for (const GameModes mode : {GameModes::Classic, GameModes::Journey}) {
    SCOPED_TRACE(EnumName(mode));
    GameStates::Get().SetGameMode(mode);
    PowerupsButtonContainerCtrl* container = nullptr;
    LoadScene([&](Node& root) {
      Node& bar = root.AddChild("Bar");
      container = &root.AddChild("Buttons").Add<PowerupsButtonContainerCtrl>();
      container->buttonContainerParent = bar;
      container->powerupsButtonParent = bar;
      container->powerupButtonTemplate = [](Node& parent) -> Node& {
        Node& node = parent.AddChild("Button");
        node.Add<PowerupsButtonCtrl>();
        return node;
      };
    });
    // Every round of switching off and on enables the container anew. The buttons have to stay at
    // three, one for each enabled power-up, instead of growing with each round.
    for (int again = 0; again < 2; ++again) {
      container->GetNode().SetActive(false);
      container->GetNode().SetActive(true);
      RunFrames();
    }
    const bool journey = mode == GameModes::Journey;
    EXPECT_EQ(container->buttonContainerParent->IsActiveSelf(), journey);
    EXPECT_EQ(container->buttonContainerParent->ChildCount(), journey ? 3 : 0);
    // Only asked in Journey, as a Classic game has no buttons to index. The last button is the
    // tornado, in line with the fixed order of the power-ups.
    if (journey) EXPECT_EQ(container->CurrentButtons()[2]->PowerupId(), kTornado);
  }
}

// A popup that cannot open still counts as shown and lets the next one go; a grant that has no icon to fly still
// reaches its button.
TEST_F(PowerupsFlowTest, MissingPartsHoldNothingUp) {
  // The tornado stays locked, so it must be missing from the unlocked list below. Neither
  // controller is given its popup parts.
  for (const auto id : {kShuffle, kMagnet}) Own(id, 2);
  PowerupsAddedUiAnimationCtrl* added = nullptr;
  LoadScene([&](Node& root) {
    root.Add<PowerupsUnlockedUiAnimationCtrl>();
    added = &root.Add<PowerupsAddedUiAnimationCtrl>();
  });
  std::vector<std::string> unlocked, landed;
  PowerupsEvents::Get().PowerupUnlocked.Subscribe(WholeRun(), [&](const std::string& id) { unlocked.push_back(id); });
  PowerupsEvents::Get().PowerupIndicatorLandedAtHud.Subscribe(WholeRun(), [&](const std::string& id, bool fromVideo) {
    landed.push_back(fmt::format("{} {}", id, fromVideo));
  });
  AppState::SetState(AppState::DefaultContent, "game-success");
  BoardClearEvents::Get().BoardClearExitReady.Raise();
  RunFrames();
  EXPECT_THAT(unlocked, IsEmpty()) << "a game already over keeps its popups for the next";
  AppState::SetState(AppState::DefaultContent, "game");
  // The same event as before, but now during a game, shows both popups that were kept back. The
  // second one follows although the first could not open, and both are marked as shown.
  BoardClearEvents::Get().BoardClearExitReady.Raise();
  RunFrames();
  EXPECT_THAT(unlocked, ElementsAre("powerup-shuffle", "powerup-magnet"));
  EXPECT_TRUE(Record(kMagnet)->unlockWasShown);

  RewardPowerupCmd::Execute(kMagnet, 3, PowerUpSourceType::Ad);
  RewardPowerupCmd::Execute(kMagnet, 3, PowerUpSourceType::SagaChest);
  EXPECT_THAT(landed, ElementsAre("powerup-magnet true", "powerup-magnet true"));

  added->powerupsUiPopupContainer = Root().AddChild("Container").Place({}, {1200, 200});
  // Positions are centred on the container's middle, so an odd count puts one indicator at 0 and
  // the others at equal distances on both sides.
  EXPECT_THAT(added->LayoutIndicatorPositions(3), ElementsAre(Vec2(-344, 0), Vec2(0, 0), Vec2(344, 0)));
  // With 600 of padding at both ends, nothing is left of the 1200 of width. The indicators then
  // share the centre instead of changing sides.
  added->edgePadding = 600;
  EXPECT_THAT(added->LayoutIndicatorPositions(2), ElementsAre(Vec2(), Vec2()));
}

}  // namespace
}  // namespace Kestrel
