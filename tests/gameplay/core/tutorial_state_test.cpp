/*
 * Checks the tutorial from its completion mark to its shipped content. The mark lives in the
 * preferences under a newer and an older key, with a saved game as the fallback when neither can
 * be read. Other tests follow the end of a tutorial: the mode that comes next, the announcement to
 * subscribers and the score carried over. The last ones read the rounds, first from the shipped
 * bundle, where each must be solvable, then from small JSON records that must be refused or
 * accepted.
 */
#include "gameplay/core/tutorial_state.h"

#include "engine/assets/asset_bundle.h"
#include "engine/core/bytes.h"
#include "engine/io/preferences.h"
#include "engine/io/resources.h"
#include "gameplay/core/game_persistence_state.h"
#include "gameplay/scoring/score_state.h"
#include "shared/data/shape.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using TutorialStateTest = AppTest;

TEST_F(TutorialStateTest, EitherKeyCountsAsCompletedAndOnlyTheNewOneIsWritten) {
  struct Case {
    std::optional<int> older, newer;
    bool completed;
  };
  // A value above zero under either key counts, so an older 2 beside a newer 0 is completed, while
  // 0 and -1 are not.
  for (const auto [older, newer, completed] : {Case{{}, {}, false}, Case{1, {}, true}, Case{0, 0, false},
                                               Case{{}, 1, true}, Case{2, 0, true}, Case{0, -1, false}}) {
    Preferences::DeleteAll();
    // An empty optional leaves the key out, which is a different case from a stored 0.
    if (older) Preferences::SetInt(TutorialState::OlderCompletedKey, *older);
    if (newer) Preferences::SetInt(TutorialState::CompletedKey, *newer);
    EXPECT_EQ(TutorialState::DidCompleteTutorial(), completed) << older.value_or(-9) << " " << newer.value_or(-9);
  }
  Preferences::DeleteAll();
  TutorialState::SetDidCompleteTutorial(true);
  Restart();  // Saved at once.
  EXPECT_EQ(Preferences::GetInt(TutorialState::CompletedKey), 1);
  EXPECT_FALSE(Preferences::HasKey(TutorialState::OlderCompletedKey));
}

// Preferences can be lost on their own (a damaged file is set aside); the saved game is never the tutorial's.
TEST_F(TutorialStateTest, WithoutTheMarkASavedGameShowsTheTutorialDone) {
  EXPECT_FALSE(TutorialState::DidCompleteTutorial());
  // Each kind of saved game is tried alone, as either must be enough.
  for (const bool classic : {true, false}) {
    Restart();
    Preferences::DeleteAll();
    const GamePersistenceDataModel game{.gameState = GameStateDTO{}, .gridData = std::vector<int>(kBoardCells)};
    (classic ? GamePersistenceState::SaveClassic
             : GamePersistenceState::SaveJourney)(std::make_shared<GamePersistenceDataModel>(game));
    // Starting again makes the answer come from the stored game and not from memory, and the
    // preferences are emptied so that no mark can help.
    Restart();
    Preferences::DeleteAll();
    EXPECT_TRUE(TutorialState::DidCompleteTutorial()) << classic;
    // Asking the question also writes the mark back.
    EXPECT_EQ(Preferences::GetInt(TutorialState::CompletedKey), 1) << "written again";
    // A mark spoilt past a whole number says no more than a lost one.
    Preferences::SetFloat(TutorialState::CompletedKey, -9.9e30f);
    Preferences::SetString(TutorialState::OlderCompletedKey, std::string(5000, 'x'));
    EXPECT_TRUE(TutorialState::DidCompleteTutorial()) << classic;
    EXPECT_EQ(Preferences::GetInt(TutorialState::CompletedKey), 1) << "written again";
    // A mark that is there holds.
    Preferences::SetInt(TutorialState::CompletedKey, 0);
    // A readable 0 is an answer in itself, so the saved game is not consulted.
    EXPECT_FALSE(TutorialState::DidCompleteTutorial()) << classic;
    // Without this the classic save would still be there in the journey pass and could answer for
    // it.
    GamePersistenceState::ClearSaveForGameMode(classic ? GameModes::Classic : GameModes::Journey);
  }
}

TEST_F(TutorialStateTest, OnlyJourneyInAnyCaseLeadsIntoTheJourney) {
  // Case and outer white space are ignored; the second list shows that a longer word or an inner
  // space does not match.
  for (const char* mode : {"journey", "Journey ", "JOURNEY", " journey\t"})
    EXPECT_EQ(OnboardingConfigExt::GetGameModeAfterTutorial({.modeAfterTutorial = mode}), GameModes::Journey) << mode;
  for (const char* mode : {"classic", "", "journeys", "jour ney"})
    EXPECT_EQ(OnboardingConfigExt::GetGameModeAfterTutorial({.modeAfterTutorial = mode}), GameModes::Classic) << mode;
  // A config left at its defaults leads to the journey, but an explicit null in the JSON leads to
  // classic.
  EXPECT_EQ(OnboardingConfigExt::GetGameModeAfterTutorial(OnboardingConfig()), GameModes::Journey);
  EXPECT_EQ(
      OnboardingConfigExt::GetGameModeAfterTutorial(ParseJson<OnboardingConfig>(R"({"modeAfterTutorial": null})")),
      GameModes::Classic);
}

TEST_F(TutorialStateTest, FinishingDropsTheContentAndAnnouncesThatNoRoundIsLeft) {
  TutorialState& state = TutorialState::Get();
  std::vector<bool> roundLeft;
  // Notes, at each change of the index, whether a subscriber can still find a current round.
  state.CurrentRoundIdx.ValueChanged.Subscribe(WholeRun(), [&] { roundLeft.push_back(TutorialState::CurrentRound()); });
  TutorialState::FinishTutorial();
  EXPECT_TRUE(roundLeft.empty()) << "without content it does nothing";
  EXPECT_FALSE(TutorialState::DidCompleteTutorial());

  state.CurrentTutorialDataModel = std::make_shared<TutorialDataModel>(TutorialDataModel{.gameRounds = {{}, {}}});
  // Moving to index 1 is the first announcement, made while the content is present. It also lets
  // the later return to 0 count as a change.
  state.CurrentRoundIdx.SetValue(1);
  EXPECT_NE(TutorialState::CurrentRound(), nullptr);
  TutorialState::FinishTutorial();
  // The false shows that the content is dropped before the index goes back to 0; in the other
  // order the subscriber would still find round 0.
  EXPECT_THAT(roundLeft, testing::ElementsAre(true, false));
  EXPECT_EQ(state.CurrentRoundIdx.GetValue(), 0);
  EXPECT_TRUE(TutorialState::DidCompleteTutorial());
}

TEST_F(TutorialStateTest, OnlyATutorialGameCarriesItsScoreIntoTheNextGame) {
  ScoreState::SetCurrentScore(120, false);
  TutorialState::Get().IsTutorialGame = true;
  // The first reset keeps the 120 points and clears the flag, so the second treats the game as an
  // ordinary one and sets the score to 0.
  TutorialState::ResetAfterGame();
  EXPECT_FALSE(TutorialState::Get().IsTutorialGame);
  EXPECT_EQ(ScoreState::GetCurrentScore(), 120);
  TutorialState::ResetAfterGame();
  EXPECT_EQ(ScoreState::GetCurrentScore(), 0);
}

// Places the shape on the board at that top-left cell, clears full lines, and gives the number of lines cleared; -1
// when it does not fit.
int LinesClearedBy(std::vector<int> board, const ShapeData& shape, int topLeft) {
  // Cells are numbered row by row: on a board 8 wide, cell 19 would be row 2, column 3. The cell
  // must not be negative, since only the far edges are tested below.
  const int top = topLeft / kBoardSize, left = topLeft % kBoardSize;
  for (int row = 0; row < shape.Rows; ++row)
    for (int col = 0; col < shape.Cols; ++col) {
      // Empty parts of the shape are skipped before the edge test, so they may lie over filled
      // cells or hang off the board.
      if (shape.Parts[row * shape.Cols + col] < 1) continue;
      const int r = top + row, c = left + col;
      // The edges are tested first, which keeps the board from being read outside its row or past
      // its end.
      if (r >= kBoardSize || c >= kBoardSize || board[r * kBoardSize + c] > 0) return -1;
      board[r * kBoardSize + c] = 1;
    }
  int lines = 0;
  for (int i = 0; i < kBoardSize; ++i) {
    // One pass tests row i and column i together.
    bool row = true, col = true;
    for (int j = 0; j < kBoardSize; ++j) {
      row &= board[i * kBoardSize + j] > 0;
      col &= board[j * kBoardSize + i] > 0;
    }
    // Each flag adds 0 or 1. Nothing is taken off the board, so a full row and a full column that
    // cross count as two.
    lines += row + col;
  }
  return lines;
}

TEST_F(TutorialStateTest, EachShippedRoundHasItsShapeInTheMiddleAndClearsALineWithIt) {
  const auto bundle = AssetBundle::LoadFromFile(Resources::Path("AssetBundles") / "Android" / "tutorial");
  ASSERT_TRUE(bundle);
  const auto assets = bundle->LoadAllAssets();
  // This and the size checks below stop the test at once, because the lines after them index into
  // the lists.
  ASSERT_EQ(assets.size(), 1u);
  const auto content = ReadTutorialDataModel(*assets[0].record);
  ASSERT_GE(content->gameRounds.size(), 2u);
  for (const GameRoundDataModel& round : content->gameRounds) {
    SCOPED_TRACE(round.roundInternalName);
    const GridDataModel& grid = *round.startingGridData;
    ASSERT_EQ(grid.startingShapes.size(), 3u);
    // The middle slot must hold the very shape the round asks for. The outer two are compared by
    // name, so another object with the same name would not pass.
    EXPECT_EQ(grid.startingShapes[1], round.targetDataModel.shapeData);
    EXPECT_NE(grid.startingShapes[0]->name, round.targetDataModel.shapeData->name);
    EXPECT_NE(grid.startingShapes[2]->name, round.targetDataModel.shapeData->name);
    // At least 1 also rules out -1, the result for a shape that does not fit at its target cell.
    EXPECT_GE(LinesClearedBy(grid.gridData, *round.targetDataModel.shapeData, round.targetDataModel.cellIdx), 1);
    EXPECT_EQ(round.shapeColors.size(), 3u);
    EXPECT_FALSE(round.roundLocalizationKey.empty());
  }
}

TEST_F(TutorialStateTest, ContentWithAnUnknownShapeOrNoBoardIsRefused) {
  std::vector<int> cells(kBoardCells);
  // Wraps a single round in the record the reader expects, so each case spells out only its round.
  const auto read = [](Json round) { return ReadTutorialDataModel(JsonObject{{"gameRounds", JsonArray{round}}}); };
  EXPECT_THROW(
      read(JsonObject{
          {"gridData", ToJson(cells)}, {"startingShapes", JsonArray{"Dot_0", "Nothing_9"}}, {"targetShape", "Dot_0"}}),
      BadData);
  // Two cells do not make a full board, so the round is refused.
  EXPECT_THROW(read(JsonObject{{"gridData", JsonArray{0, 0}}, {"targetShape", "Dot_0"}}), BadData);
  // The full board and the same target are accepted here with no starting shapes given, so neither
  // of them caused the first refusal.
  EXPECT_NO_THROW(read(JsonObject{{"gridData", ToJson(cells)}, {"targetShape", "Dot_0"}}));
}

}  // namespace
}  // namespace Testing
