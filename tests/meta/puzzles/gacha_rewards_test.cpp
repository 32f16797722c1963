/*
 * Checks what a puzzle chest holds, what opening it gives and what is reported about it. A small
 * configuration feeds the draw, which rolls a rarity, falls back to another when that one has no
 * pieces, and fills a results record. The draw and the award are separate steps: drawing leaves
 * the pieces locked, and they reach the player's progress through the pending-results command or a
 * direct unlock. Tests edit the shared configuration in place between draws, so the order of edits
 * and draws matters. The last tests cover analytics payloads and the payout of grand prize pieces.
 */
#include "meta/puzzles/chests/gacha_rewards.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_commands.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "tests/support/app_test.h"
#include "tests/support/recording_tracker.h"

namespace Kestrel {
namespace {

using State = IQPuzzleProgressionState;

// Leaves every other field at its default, such as the lowered-probability settings and the
// completion reward, so a test that depends on one sets it itself.
IQPuzzleDataModel Puzzle(std::string id, std::string rarity, int unlockValue, std::vector<std::string> pieces) {
  IQPuzzleDataModel puzzle;
  puzzle.id = std::move(id);
  puzzle.rarity = std::move(rarity);
  puzzle.UnlockValue = unlockValue;
  for (auto& piece : pieces) puzzle.pieces.push_back({{std::move(piece)}});
  return puzzle;
}

struct GachaRewardsTest : Testing::AppTest {
  Random random{42};
  std::shared_ptr<IQPuzzleConfigDataModel> config = std::make_shared<IQPuzzleConfigDataModel>();

  // Two common pieces in the first tier, one rare piece in the next, and a "gold" chest of `pieces` common-first odds.
  void Configure(int pieces) {
    config->enabled = true;
    config->puzzleConfigDataModel = std::make_shared<IQPuzzlePuzzleConfigDataModel>();
    // An unlock value of 0 makes the fox available from the start, while the owl waits until the
    // player's unlock value reaches 1.
    config->puzzleConfigDataModel->puzzles = {Puzzle("fox", "common", 0, {"f1", "f2"}),
                                              Puzzle("owl", "rare", 1, {"o1"})};
    config->puzzleConfigDataModel->grandPrizePuzzles = {Puzzle("castle", "grand_prize", 0, {"c1", "c2", "c3"})};
    config->gachaConfigDataModel = std::make_shared<IQPuzzleGachaConfigDataModel>();
    IQPuzzleGachaDataModel gold;
    gold.rarity = "gold";
    gold.rewardAmount = pieces;
    gold.pieceProbabilities = {{"common", 1}};
    config->gachaConfigDataModel->gachaDataModels = {gold};
    SetIQPuzzleConfigCmd::Execute(config);
  }
};

// A stream whose first Value() is `roll`, found by search so that the test names the roll it depends on.
Random StreamRolling(float low, float high) {
  // Seeds are tried from 1 upwards, so a window gives the same stream on each run. A window that
  // no first roll falls into would loop without end. The probe has already spent its first value,
  // hence the new stream built from the same seed.
  for (std::uint64_t seed = 1;; ++seed) {
    Random probe(seed);
    if (const float roll = probe.Value(); roll > low && roll < high) return Random(seed);
  }
}

TEST_F(GachaRewardsTest, TheRarityRollWalksTheOddsAndFallsBackOnTheFirst) {
  using Odds = std::vector<RarityProbabilityContainer>;
  // The odds are walked in order, adding up as they go. In the second list a roll of 0.6 is past
  // the rare 0.5 but within 0.5 + 0.4, so it is common; 0.95 is past both and goes back to the
  // first entry, rare.
  const Odds commonThenRare{{"common", 0.7f}, {"rare", 0.3f}}, short_{{"rare", 0.5f}, {"common", 0.4f}};
  struct Case {
    const Odds* odds;
    float low, high;
    const char* rarity;
  } const cases[] = {
      {&commonThenRare, 0.0f, 0.69f, "common"},
      {&commonThenRare, 0.71f, 1.0f, "rare"},
      {&short_, 0.51f, 0.89f, "common"},
      {&short_, 0.91f, 1.0f, "rare"},  // The odds add up to 0.9: the first rarity.
  };
  for (const auto& [odds, low, high, rarity] : cases) {
    // The windows stop 0.01 short of each inner boundary, so float rounding of the running sum
    // cannot change the expected rarity.
    Random stream = StreamRolling(low, high);
    EXPECT_EQ(GetGachaRewardsQry::RollPuzzleRarity(*odds, stream), rarity) << low;
  }
  // With no odds there is no first rarity to fall back on, so the result is an empty string.
  EXPECT_EQ(GetGachaRewardsQry::RollPuzzleRarity({}, random), "");

  // The first argument is the rarity rolled and stays fixed; the second is the one just tried.
  // Feeding each result back in walks the chain: rare, then common, then legendary, then an empty
  // string that ends it. A grand prize rarity has no fallback at all.
  EXPECT_EQ(GetFallbackGachaPieceRewardRarityQry::Execute("rare", "rare"), "common");
  EXPECT_EQ(GetFallbackGachaPieceRewardRarityQry::Execute("rare", "common"), "legendary");
  EXPECT_EQ(GetFallbackGachaPieceRewardRarityQry::Execute("rare", "legendary"), "");
  EXPECT_EQ(GetFallbackGachaPieceRewardRarityQry::Execute("legendary", "legendary"), "rare");
  EXPECT_EQ(GetFallbackGachaPieceRewardRarityQry::Execute("grand_prize", "grand_prize"), "");
}

TEST_F(GachaRewardsTest, PiecesOfNearlyFinishedPuzzlesWeighLess) {
  Configure(1);
  auto& fox = config->puzzleConfigDataModel->puzzles[0];
  // The multiplier applies once the number of pieces still to find is no greater than this. The
  // fox has two, so a limit of 2 lowers both to 0.25.
  fox.loweredProbabilityPieces = 2;
  fox.loweredProbabilityMultiplier = 0.25f;
  const auto weights = [](const PuzzleList& puzzles, std::vector<std::string> excluded) {
    std::vector<std::pair<std::string, float>> found;
    for (const auto& candidate : GetLockedPiecesWithProbabilitiesFromPuzzlesQry::Execute(puzzles, excluded))
      found.emplace_back(candidate.Piece.id, candidate.Probability);
    return found;
  };
  const auto all = GetAllPuzzlesQry::Execute(false);
  using W = std::vector<std::pair<std::string, float>>;
  EXPECT_EQ(weights(all, {}), (W{{"f1", 0.25f}, {"f2", 0.25f}, {"o1", 1}}));
  // The list fetched above must see this edit, as it is not fetched again. Two pieces left is now
  // above the limit of 1, so both weigh 1 again.
  fox.loweredProbabilityPieces = 1;
  EXPECT_EQ(weights(all, {}), (W{{"f1", 1}, {"f2", 1}, {"o1", 1}}));
  // An excluded piece counts as found: without f1 the fox has one piece left, which meets the
  // limit of 1, so f2 drops to 0.25.
  EXPECT_EQ(weights(all, {"f1"}), (W{{"f2", 0.25f}, {"o1", 1}}));
}

TEST_F(GachaRewardsTest, AChestThatExhaustsATierOpensTheNextAndNeverRepeatsAPiece) {
  Configure(3);
  // Outside the grand prize there are just three pieces, so a chest of three must take each once,
  // whatever the stream rolls. The result is sorted before comparing because the order of the
  // draws does vary.
  config->gachaConfigDataModel->gachaDataModels[0].pieceProbabilities = {{"common", 0.5f}, {"rare", 0.5f}};
  IQPuzzleGachaResultsDataModel chest{.gachaRarity = "gold", .gachaSource = GameModes::Classic};
  GetGachaRewardsQry::Execute(chest, random);
  auto awarded = chest.piecesAwarded;
  std::ranges::sort(awarded);
  EXPECT_EQ(awarded, (std::vector<std::string>{"f1", "f2", "o1"}));
  EXPECT_EQ(State::PuzzleUnlockValue(), 1);  // Opened by the draw, before the chest is.
  EXPECT_TRUE(chest.rewardedVideoPieces.empty());

  // With no piece left, a chest holds what remains, here nothing, and a "rewardAmount" of 0 still draws one.
  for (const char* piece : {"f1", "f2"}) State::UnlockPuzzlePiece("fox", piece);
  config->gachaConfigDataModel->gachaDataModels[0].rewardAmount = 0;
  // The same record is passed again and holds o1 alone afterwards, so a draw replaces the earlier
  // pieces instead of adding to them. That o1 can be drawn a second time also shows that the first
  // draw did not unlock it.
  GetGachaRewardsQry::Execute(chest, random);
  EXPECT_EQ(chest.piecesAwarded, std::vector<std::string>{"o1"});
  State::UnlockPuzzlePiece("owl", "o1");
  GetGachaRewardsQry::Execute(chest, random);
  EXPECT_TRUE(chest.piecesAwarded.empty());
}

TEST_F(GachaRewardsTest, TheVideoPiecesComeAfterEnoughChestsAndDifferFromTheMainOnes) {
  Configure(1);
  auto& gold = config->gachaConfigDataModel->gachaDataModels[0];
  gold.rewardedVideoConfig = IQPuzzleGachaRewardedVideoDataModel{
      .enabled = true, .rewardedVideoAvailablePieces = 2, .rewardedVideoPieceProbabilities = {{"common", 1}}};
  config->gachaConfigDataModel->chestsBeforeRvEnabled = 1;
  // Puts the owl in the first tier, so three pieces are on offer at once: one for the chest and
  // two for the video.
  config->puzzleConfigDataModel->puzzles[1].UnlockValue = 0;
  IQPuzzleGachaResultsDataModel chest{.gachaRarity = "gold", .gachaSource = GameModes::Journey};
  GetGachaRewardsQry::Execute(chest, random);
  // No chest has been received yet and one is required, so the first draw offers no video pieces.
  EXPECT_TRUE(chest.rewardedVideoPieces.empty());
  // Counts the chest without unlocking its piece. Were the piece unlocked, two would remain and
  // the next draw could not fill all three places.
  State::RewardGacha(chest);
  GetGachaRewardsQry::Execute(chest, random);
  ASSERT_EQ(chest.piecesAwarded.size(), 1u);
  ASSERT_EQ(chest.rewardedVideoPieces.size(), 2u);
  std::vector<std::string> all{chest.piecesAwarded[0]};
  for (const auto& video : chest.rewardedVideoPieces) all.push_back(video.piece);
  std::ranges::sort(all);
  EXPECT_EQ(all, (std::vector<std::string>{"f1", "f2", "o1"}));  // Commons first, then the rare fallback.
}

TEST_F(GachaRewardsTest, TheForcedFirstChestHoldsExactlyItsPieces) {
  Configure(2);
  config->ftueConfigDataModel = std::make_shared<IQPuzzleFtueConfigDataModel>();
  config->ftueConfigDataModel->enabled = true;
  config->ftueConfigDataModel->ftueFirstGachaForcedResults =
      IQPuzzleGachaResultsDataModel{.gachaRarity = "wooden", .piecesAwarded = {"f2"}};
  // The forced piece is already owned, and the chest must hold it all the same: forced results are
  // not filtered by progress as drawn ones are.
  State::UnlockPuzzlePiece("fox", "f2");
  IQPuzzleGachaResultsDataModel chest{.gachaRarity = "gold", .gachaSource = GameModes::Classic};
  GetGachaRewardsQry::Execute(chest, random);
  EXPECT_EQ(chest.gachaRarity, "wooden");
  EXPECT_EQ(chest.piecesAwarded, std::vector<std::string>{"f2"});

  // Checked against the configuration: pieces it does not have, or named twice, are dropped.
  auto& forced = *config->ftueConfigDataModel->ftueFirstGachaForcedResults;
  // The first f2 stays; the unknown id, the repeat and the empty id go.
  forced.piecesAwarded = {"f2", "nothing", "f2", ""};
  // Of the video pieces only o1 survives: f2 is already among the main pieces and "gone" belongs
  // to no puzzle.
  forced.rewardedVideoPieces = {{.piece = "o1"}, {.piece = "f2"}, {.piece = "gone"}};
  GetGachaRewardsQry::Execute(chest, random);
  EXPECT_EQ(chest.piecesAwarded, std::vector<std::string>{"f2"});
  ASSERT_EQ(chest.rewardedVideoPieces.size(), 1u);
  EXPECT_EQ(chest.rewardedVideoPieces[0].piece, "o1");
  EXPECT_TRUE(Logged("forced pieces name pieces that no puzzle has"));

  // With none left, the chest is drawn as any other, of its own rarity.
  forced.piecesAwarded = {"nothing"};
  // The forced draws above overwrote the rarity with "wooden", for which no chest is configured,
  // so it has to be set back before an ordinary draw.
  chest.gachaRarity = "gold";
  GetGachaRewardsQry::Execute(chest, random);
  EXPECT_EQ(chest.gachaRarity, "gold");
  EXPECT_THAT(chest.piecesAwarded, testing::Not(testing::IsEmpty()));
}

TEST_F(GachaRewardsTest, OpeningTheChestGivesItsPiecesAndTakenVideoPiecesOnly) {
  Configure(1);
  // The video piece o1 keeps the default of not rewarded, so it must stay locked. Storing the
  // pending chest is also what reveals the feature, before anything is opened.
  SetPendingGachaResultsCmd::Execute(std::make_shared<IQPuzzleGachaResultsDataModel>(
      IQPuzzleGachaResultsDataModel{.gachaRarity = "gold",
                                    .gachaSource = GameModes::Classic,
                                    .piecesAwarded = {"f1"},
                                    .rewardedVideoPieces = {{.piece = "f2", .rewarded = true}, {.piece = "o1"}}}));
  EXPECT_TRUE(State::FeatureRevealed());
  RewardPendingGachaResultsCmd::Execute();
  // Main pieces are unlocked before the video ones, which gives this order.
  EXPECT_EQ(State::GetPuzzleProgressionData("fox")->PiecesUnlocked, (std::vector<std::string>{"f1", "f2"}));
  EXPECT_EQ(State::GetPuzzleProgressionData("owl")->PiecesUnlocked, std::vector<std::string>{});
  EXPECT_FALSE(State::HasPendingGachaResults());
  EXPECT_EQ(State::TotalGachaReceived(), 1);
  // Counts f1 and f2, and not the video piece that was not taken.
  EXPECT_EQ(State::IQPuzzleProgressionDataModel()->piecesUnlockedSinceLastMainMenuIndicators, 2);
  RewardPendingGachaResultsCmd::Execute();  // Nothing pending: nothing more.
  EXPECT_EQ(State::TotalGachaReceived(), 1);
}

TEST_F(GachaRewardsTest, OpeningAChestAndAPuzzleAndFinishingItAreReported) {
  // Has to be started before the commands run, or their events would not be recorded.
  Testing::RecordingTracker analytics;
  analytics.Start();
  Configure(1);
  IQPuzzleConfigState::Get().IqPuzzleConfigUrl = "https://cdn.example/iq.json";
  // Two common pieces in the chest, one rare video piece taken and one grand prize piece left. The
  // report should therefore count 2 pieces and 1 extra, and c1 nowhere.
  SetPendingGachaResultsCmd::Execute(std::make_shared<IQPuzzleGachaResultsDataModel>(
      IQPuzzleGachaResultsDataModel{.gachaRarity = "gold",
                                    .gachaSource = GameModes::Journey,
                                    .piecesAwarded = {"f1", "f2"},
                                    .rewardedVideoPieces = {{.piece = "o1", .rewarded = true}, {.piece = "c1"}}}));
  RewardPendingGachaResultsCmd::Execute();
  const int level = SagaState::GetLevelIdx();
  // The chest finishes the fox, and the owl of the tier that its opening unlocked.
  const Json chest = analytics.Last("Item_Transaction");
  EXPECT_EQ(chest["GameType"], "Journey");
  EXPECT_EQ(chest["ScreenName"], "end_game_chest_collection");
  // Comparing the whole dumped text also catches an unexpected extra key, which checks key by key
  // would miss. The fox has two pieces and the owl one, so the three pieces complete one common
  // and one rare puzzle.
  EXPECT_EQ(chest["Payload"].Dump(), Json(JsonObject{{"currentLevel", level},
                                                     {"rarity", "4"},
                                                     {"pieces", 2},
                                                     {"extraPieces", 1},
                                                     {"commonPieces", 2},
                                                     {"rarePieces", 1},
                                                     {"legendaryPieces", 0},
                                                     {"commonPuzzlesCompleted", 1},
                                                     {"rarePuzzlesCompleted", 1},
                                                     {"legendaryPuzzlesCompleted", 0},
                                                     {"iqPuzzleId", "https://cdn.example/iq.json"}})
                                         .Dump());

  IQPuzzleOpenedCmd::Execute("fox");
  const Json opened = analytics.Last("Screen_Shown");
  EXPECT_EQ(opened["ScreenName"], "iq_puzzle");
  EXPECT_EQ(opened["Payload"].Dump(), Json(JsonObject{{"id", "fox"},
                                                      {"rarity", "common"},
                                                      {"piecesUnlocked", 2},
                                                      {"totalPieces", 2},
                                                      {"iqPuzzleId", "https://cdn.example/iq.json"}})
                                          .Dump());

  SetPuzzleCompletedCmd::Execute("fox");
  const Json completed = analytics.Last("Item_Transaction");
  EXPECT_EQ(completed["ScreenName"], "iq_puzzle_reward");
  // The fox has no completion reward set, so no grand prize pieces are paid and both grand puzzle
  // counts stay at 0.
  EXPECT_EQ(completed["Payload"].Dump(), Json(JsonObject{{"id", "fox"},
                                                         {"rarity", "common"},
                                                         {"totalPieces", 2},
                                                         {"grandPuzzlePieces", 0},
                                                         {"currentLevel", level},
                                                         {"grandPuzzlesCompleted", 0},
                                                         {"iqPuzzleId", "https://cdn.example/iq.json"}})
                                             .Dump());
  IQPuzzleOpenedCmd::Execute("nobody");
  SetPuzzleCompletedCmd::Execute("nobody");
  // The three are the chest, the opening of the fox and its completion.
  EXPECT_EQ(std::ranges::count_if(analytics.events,
                                  [](const Json& event) {
                                    return event["Name"] == "Item_Transaction" || event["Name"] == "Screen_Shown";
                                  }),
            3)
      << "a puzzle the configuration does not hold is not reported";
}

TEST_F(GachaRewardsTest, AGrandPrizePayoutSpillsOverAndIsLostPastTheLast) {
  Configure(1);
  config->puzzleConfigDataModel->grandPrizePuzzles.push_back(Puzzle("tower", "grand_prize", 0, {"t1", "t2"}));
  config->puzzleConfigDataModel->grandPrizePuzzles[1].collectionSortOrder = 1;
  // Set again so that the added puzzle is taken in. The sort order of 1 puts the tower after the
  // castle.
  SetIQPuzzleConfigCmd::Execute(config);
  State::UnlockPuzzlePiece("castle", "c2");
  // The castle lacks two of its three pieces, so two go there and the third spills over to the
  // tower.
  UnlockGrandPrizePiecesCmd::Execute(3, random);
  EXPECT_EQ(State::GetPuzzleProgressionData("castle")->PiecesUnlocked.size(), 3u);
  EXPECT_EQ(State::GetPuzzleProgressionData("tower")->PiecesUnlocked.size(), 1u);
  // The tower has one piece left to give; the other four of the five have nowhere to go and are
  // dropped without an error.
  UnlockGrandPrizePiecesCmd::Execute(5, random);
  EXPECT_EQ(State::GetPuzzleProgressionData("tower")->PiecesUnlocked.size(), 2u);
}

}  // namespace
}  // namespace Kestrel
