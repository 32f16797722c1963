/*
 * Checks how remote records become the power-up configurations that the queries hand out. Each
 * test starts from the fixture's scope, where no power-up is enabled, gives JSON records and then
 * reads the result through the queries. The tests settle which records yield a power-up, which
 * members a record may set, and what happens to a configuration already held when the records
 * change. The last one goes on to the inventory, which depends on the same enabled state.
 */
#include "gameplay/powerups/core/powerups_config.h"

#include "tests/gameplay/powerups/powerups_fixture.h"

namespace Kestrel {
namespace {

using testing::ElementsAre;

struct PowerupsConfigTest : Testing::PowerupsTest {
  // Keeps the order of the query, so a comparison with ElementsAre checks the order as well as the
  // set.
  static std::vector<std::string> EnabledIds() {
    std::vector<std::string> ids;
    for (const auto& config : GetAllPowerupsQry::Execute()) ids.push_back(config->powerupID);
    return ids;
  }
};

TEST_F(PowerupsConfigTest, OnlyEnabledRecordsMakePowerupsInTheirFixedOrder) {
  EXPECT_FALSE(PowerupsConfigStateSingleton::AnyEnabled());
  // The text names the tornado before the shuffle, yet the ids come out the other way round: the
  // order does not depend on the remote text. The magnet has no record at all, which is logged but
  // is not a fault.
  Testing::UseRemoteConfig(R"({"bankTornadoPowerupConfig":{"enabled":true},"shufflePowerupConfig":{"enabled":true}})");
  EXPECT_TRUE(PowerupsConfigStateSingleton::AnyEnabled());
  EXPECT_THAT(EnabledIds(), ElementsAre("powerup-shuffle", "powerup-bank-tornado"));
  EXPECT_TRUE(Logged("Config for key 'magnetPowerupConfig' not found! Return default."));

  // Null is the answer for a known but disabled power-up, for an unknown id, and for an enabled
  // power-up asked for as another type. Callers therefore have to check the result even for the
  // built-in ids.
  EXPECT_EQ(GetPowerupFromIdQry::Execute(PowerupsConstants::PowerupMagnet), nullptr);
  EXPECT_EQ(GetPowerupFromIdQry::Execute("powerup-unknown"), nullptr);
  EXPECT_EQ(GetPowerupFromIdQry::Execute<ShufflePowerupConfig>(PowerupsConstants::PowerupBankTornado), nullptr);
  EXPECT_NE(GetPowerupFromIdQry::Execute<BankTornadoPowerupConfig>(PowerupsConstants::PowerupBankTornado), nullptr);
}

TEST_F(PowerupsConfigTest, RecordsMergeWithTheBuiltInConstants) {
  // Some of these members are there to be ignored: maxOwnedAmount,
  // alwaysPickHighestAmountOfMovedCellsResults and allowTerminatorProbability keep their built-in
  // values whatever the record says.
  UsePowerups(
      R"("journeyUnlockLevel":3,"amountGivenOnUnlock":2,"amountGivenOnAdWatch":4,"maxOwnedAmount":5,
                 "immovableMechanics":["curtain"],"cleanupIsolatedEmptyCells":true,
                 "amountOfLineClearsAfterShuffleProbabilities":[{"probability":0.5,"value":2}])",
      R"("immovableMechanicsTraversable":["box"],"alwaysPickHighestAmountOfMovedCellsResults":true)",
      R"("useAllShapes":true,"allowTerminatorProbability":1,"forcedPerfectFitMaxAmount":[{"probability":1,"value":1}])");

  const auto shuffle = GetPowerupFromIdQry::Execute<ShufflePowerupConfig>(PowerupsConstants::PowerupShuffle);
  ASSERT_NE(shuffle, nullptr);
  // The record asks for 5, but the limit stays at 999.
  EXPECT_EQ(shuffle->maxOwnedAmount, 999);
  EXPECT_EQ(shuffle->journeyUnlockLevel, 3);
  EXPECT_EQ(shuffle->amountGivenOnUnlock, 2);
  EXPECT_EQ(shuffle->amountGivenOnAdWatch, 4);
  EXPECT_THAT(shuffle->immovableMechanics, ElementsAre("curtain"));
  EXPECT_TRUE(shuffle->cleanupIsolatedEmptyCells);
  EXPECT_EQ(shuffle->delayBeforeBoardEvaluation, 0.1f);
  EXPECT_EQ(shuffle->delayBetweenBoardEvaluations, 0.1f);
  // A list in the record is taken as given, here with its single entry. The list checked next is
  // absent from the record and so keeps its four built-in entries, whose probabilities may exceed
  // 1.
  ASSERT_EQ(shuffle->amountOfLineClearsAfterShuffleProbabilities.size(), 1u);
  EXPECT_EQ(shuffle->amountOfLineClearsAfterShuffleProbabilities[0].value, 2);
  ASSERT_EQ(shuffle->emptyCellsToInsertAroundIsolatedEmptyCellProbabilities.size(), 4u);
  EXPECT_EQ(shuffle->emptyCellsToInsertAroundIsolatedEmptyCellProbabilities[0].value, 1);
  EXPECT_EQ(shuffle->emptyCellsToInsertAroundIsolatedEmptyCellProbabilities[0].probability, 4.f);

  const auto magnet = GetPowerupFromIdQry::Execute<MagnetPowerupConfig>(PowerupsConstants::PowerupMagnet);
  ASSERT_NE(magnet, nullptr);
  EXPECT_THAT(magnet->immovableMechanicsTraversable, ElementsAre("box"));
  EXPECT_FALSE(magnet->alwaysPickHighestAmountOfMovedCellsResults);
  ASSERT_EQ(magnet->columnPatternProbabilities.size(), 1u);
  EXPECT_THAT(magnet->columnPatternProbabilities[0].value, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7));
  EXPECT_EQ(magnet->columnPatternProbabilities[0].probability, 0.25f);

  const auto tornado = GetPowerupFromIdQry::Execute<BankTornadoPowerupConfig>(PowerupsConstants::PowerupBankTornado);
  ASSERT_NE(tornado, nullptr);
  EXPECT_TRUE(tornado->useAllShapes);
  EXPECT_EQ(tornado->allowTerminatorProbability, 0.f);
  ASSERT_EQ(tornado->forcedPerfectFitMaxAmount.size(), 1u);
}

TEST_F(PowerupsConfigTest, AnUpdateBuildsANewRecordAndLeavesTheOldOneAlone) {
  UsePowerups(R"("journeyUnlockLevel":3)", "", "");
  const auto before = GetPowerupFromIdQry::Execute(PowerupsConstants::PowerupShuffle);
  // Without an update in between, two queries return the same object, not just equal ones.
  EXPECT_EQ(GetPowerupFromIdQry::Execute(PowerupsConstants::PowerupShuffle), before);

  UsePowerups(R"("journeyUnlockLevel":7)", "", "");
  const auto after = GetPowerupFromIdQry::Execute(PowerupsConstants::PowerupShuffle);
  // Holding the old pointer keeps its object alive, so the new one cannot reuse its address and
  // the comparison is reliable. Code that holds a configuration across an update goes on reading
  // the old level, 3, until it queries again.
  ASSERT_NE(after, before);
  EXPECT_EQ(before->journeyUnlockLevel, 3);
  EXPECT_EQ(after->journeyUnlockLevel, 7);
}

// Negative amounts are raised to 0 in the configuration itself, so code that reads it later never
// meets them. The log keeps the number that was given.
TEST_F(PowerupsConfigTest, ANegativeGrantReadsAsNothing) {
  UsePowerups(R"("amountGivenOnUnlock":-3,"amountGivenOnAdWatch":-1)", "", "");
  const auto shuffle = GetPowerupFromIdQry::Execute(PowerupsConstants::PowerupShuffle);
  EXPECT_EQ(shuffle->amountGivenOnUnlock, 0);
  EXPECT_EQ(shuffle->amountGivenOnAdWatch, 0);
  EXPECT_TRUE(Logged("negative amountGivenOnUnlock (-3)"));
}

TEST_F(PowerupsConfigTest, AnUnreadableRecordDisablesItsPowerup) {
  // One fault for each of the three records: a string for the switch, an array and a bare number.
  // None of them keeps the others from being read.
  expectedFaults = 3;  // The remote configuration reports each record that it cannot read.
  Testing::UseRemoteConfig(
      R"({"shufflePowerupConfig":{"enabled":"yes"},"magnetPowerupConfig":[],"bankTornadoPowerupConfig":7})");
  EXPECT_FALSE(PowerupsConfigStateSingleton::AnyEnabled());
  EXPECT_TRUE(GetAllPowerupsQry::Execute().empty());
}

TEST_F(PowerupsConfigTest, TheInventoryIsOnlyAskedWhileSomePowerupIsEnabled) {
  // The id is a known one, but with no power-up enabled the query returns null instead of a
  // record. Once they are enabled, the shuffle has a record that starts out locked.
  EXPECT_EQ(GetPowerupProgressionFromIdQry::Execute(PowerupsConstants::PowerupShuffle), nullptr);
  UseAllPowerups();
  const auto record = GetPowerupProgressionFromIdQry::Execute(PowerupsConstants::PowerupShuffle);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->powerupID, "powerup-shuffle");
  EXPECT_FALSE(record->unlocked);
}

}  // namespace
}  // namespace Kestrel
