/*
 * Checks the state behind an open puzzle: saved piece placements, loading of its art, events,
 * completion, visit analytics and the bank layout. Placements live in a record that shares the
 * pieces' own progress objects and is also written to a file, so several tests tell a change in
 * memory from one on disk by loading the file again. A puzzle can be open before its art is there,
 * and the show event waits for the art. Most of this state is static, so each test depends on the
 * order of its calls.
 */
#include "meta/puzzles/images/puzzle_game_state.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "meta/puzzles/images/puzzle_game_events.h"
#include "meta/puzzles/images/puzzle_placements.h"
#include "meta/puzzles/progression/puzzle_commands.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "tests/meta/puzzles/images/puzzle_fixture.h"
#include "tests/support/recording_tracker.h"

namespace Kestrel {
namespace {

using States = PuzzlePiecePlacementStates;
using Placements = PuzzlePiecesPersistentDataState;

std::shared_ptr<PuzzlePieceProgressDTO> Record(std::string id, States state) {
  return std::make_shared<PuzzlePieceProgressDTO>(
      PuzzlePieceProgressDTO{.pieceId = std::move(id), .puzzlePiecePlacementState = state});
}

struct PuzzleGameStateTest : Testing::PuzzleTest {
  std::filesystem::path PlacementFile() const {
    return DataDirectory::Persistent() / "puzzle-placement-progress" / "kite.json";
  }
};

TEST_F(PuzzleGameStateTest, PlacementsAreSavedFromThePiecesOwnRecordsAndRestoredByIdIgnoringCase) {
  // Kept in variables because saving writes positions and cells into these very objects, which the
  // test reads afterwards.
  const auto a = Record("Kite_A", States::OnBoardAndCorrectSpot), c = Record("kite_c", States::OnBoard);
  const std::vector<PuzzlePieceOnBoard> pieces{{a, {10, 20}, {0, 1, 6}},
                                               {nullptr, {}, {}},
                                               {Record("kite_b", States::InBank), {5, 5}, {}},
                                               {c, {-30, 40}, {12}}};
  // The entry without a record is logged with its index but does not stop the save: the other
  // pieces are stored and the record still has four entries.
  Placements::Save("kite", pieces);
  EXPECT_TRUE(Logged("_puzzlePieceDraggableCtrls[1].PieceProgressDTO is null"));
  // The record holds the pieces' own records, which took their positions and cells.
  auto* record = Placements::GetCurrentPuzzlePlacementProgressDto();
  ASSERT_TRUE(record);
  ASSERT_EQ(record->pieces.size(), 4u);
  EXPECT_EQ(record->pieces[0], a);
  EXPECT_EQ(a->position, Vec3(10, 20, 0));
  EXPECT_EQ(c->overlappingGridCellIdxes, std::vector<int>{12});
  ASSERT_TRUE(Files::Exists(PlacementFile())) << "written at once";

  // Dropping the record from memory first proves that what follows comes from the file.
  Placements::ClearCurrent();
  Placements::Load("kite");
  // The board differs from the save in order and letter case and has kite_a twice. The saved
  // Kite_A goes to index 2, the first match, and kite_c to index 1; each result names a piece by
  // its index on this board.
  const std::vector<PuzzlePieceOnBoard> board{{Record("kite_b", States::InBank)},
                                              {Record("KITE_C", States::InBank)},
                                              {Record("kite_a", States::InBank)},
                                              {Record("kite_a", States::InBank)}};
  const auto restored = Placements::ProcessCurrentSavedPositions(board);
  ASSERT_EQ(restored.size(), 2u) << "the piece in the bank stays there";
  EXPECT_EQ(restored[0].piece, 2u) << "the first piece of that id";
  EXPECT_EQ(restored[0].state, States::OnBoardAndCorrectSpot);
  EXPECT_EQ(restored[1].piece, 1u);
  EXPECT_EQ(restored[1].state, States::OnBoard);
  EXPECT_EQ(restored[1].position, Vec2(-30, 40));
}

TEST_F(PuzzleGameStateTest, ASaveWithoutAPuzzleOrPiecesWritesNothing) {
  // Each save lacks one thing, the id here and the pieces below, and both must return before a
  // file is created.
  Placements::Save("", std::vector<PuzzlePieceOnBoard>{{Record("kite_a", States::OnBoard)}});
  EXPECT_TRUE(Logged("puzzleId IsNullOrEmpty"));
  Placements::Save("kite", {});
  EXPECT_TRUE(Logged("_puzzlePieceDraggableCtrls is empty"));
  EXPECT_FALSE(Files::Exists(PlacementFile()));
  Placements::Load("kite");
  EXPECT_FALSE(Placements::GetCurrentPuzzlePlacementProgressDto()) << "no file is no record";
}

TEST_F(PuzzleGameStateTest, ClosingSendsPiecesOnWrongCellsBackToTheBankInMemoryOnly) {
  Configure();
  PuzzleGameState::SetConfig(Puzzle("kite"));
  EXPECT_FALSE(PuzzleGameState::IsAllPiecePlacementCorrect()) << "no record yet";
  const auto right = Record("kite_a", States::OnBoardAndCorrectSpot), wrong = Record("kite_b", States::OnBoard);
  Placements::Save("kite", std::vector<PuzzlePieceOnBoard>{{right}, {wrong}});
  EXPECT_FALSE(PuzzleGameState::IsAllPiecePlacementCorrect());

  // Closing changes the shared record, so the test's own object shows the move to the bank. The
  // file is not written again, which is why loading it brings back the old state.
  PuzzleGameState::ClearCurrentPuzzle();
  EXPECT_FALSE(PuzzleGameState::IsPuzzleOpen());
  EXPECT_EQ(wrong->puzzlePiecePlacementState, States::InBank);
  EXPECT_EQ(right->puzzlePiecePlacementState, States::OnBoardAndCorrectSpot);
  Placements::Load("kite");
  EXPECT_EQ(Placements::GetCurrentPuzzlePlacementProgressDto()->pieces[1]->puzzlePiecePlacementState, States::OnBoard)
      << "so it lies on the board again next time";

  wrong->puzzlePiecePlacementState = States::OnBoardAndCorrectSpot;
  // The answer comes from the current placement record, not from an open puzzle: the puzzle was
  // closed above and this save alone makes the result true.
  Placements::Save("kite", std::vector<PuzzlePieceOnBoard>{{right}, {wrong}});
  EXPECT_TRUE(PuzzleGameState::IsAllPiecePlacementCorrect());
}

TEST_F(PuzzleGameStateTest, APuzzleShowsOnlyOnceItsArtHasLoadedAndArtForAnotherIsIgnored) {
  Configure({Testing::Kite("kite"), Testing::Kite("owl")});
  std::vector<std::string> events;
  auto& hub = PuzzleEvents::Get();
  hub.ShowPuzzle.Subscribe(hub, [&] { events.push_back("show"); });
  hub.PuzzleConfigChanged.Subscribe(hub, [&] { events.push_back("config"); });

  LoadAndShowPuzzleCmd::Execute(Puzzle("kite"));
  RunFrames(3);
  EXPECT_TRUE(PuzzleGameState::IsPuzzleOpen());
  EXPECT_TRUE(events.empty()) << "the art is not on the device";
  // The puzzle is marked as seen when it is opened, without waiting for its art.
  EXPECT_TRUE(GetPuzzleProgressionQry::Execute("kite")->SeenBefore);

  LoadAndShowPuzzleCmd::Execute(Puzzle("owl"));
  // The kite's art arrives after the owl has replaced it. Without a check against the puzzle now
  // open, it would show the wrong one.
  AddArt(*Puzzle("kite"));
  RunFrames(3);
  EXPECT_TRUE(events.empty()) << "the kite is no longer open";
  AddArt(*Puzzle("owl"));
  RunFrames(3);
  EXPECT_EQ(events, (std::vector<std::string>{"show", "config"}));
  ASSERT_TRUE(PuzzleGameState::GetPuzzleVisualDataRuntimeAssets());
  EXPECT_TRUE(PuzzleGameState::GetPuzzleVisualDataRuntimeAssets()->MaskImage);
  EXPECT_EQ(PuzzleGameState::GetConfig()->id, "owl");
}

TEST_F(PuzzleGameStateTest, AProgressImageNoticeReachesThatPuzzlesListenersWhileTheyLive) {
  int kite = 0, owl = 0;
  // Held by pointer so that it can be destroyed halfway through the test.
  auto first = std::make_unique<Object>();
  Object second;
  PuzzleEvents::SubscribeToProgressImageUpserted("kite", *first, [&] { ++kite; });
  PuzzleEvents::SubscribeToProgressImageUpserted("kite", second, [&] { ++kite; });
  PuzzleEvents::SubscribeToProgressImageUpserted("owl", second, [&] { ++owl; });
  PuzzleEvents::NotifyProgressImageUpserted("kite");
  EXPECT_EQ(kite, 2);
  // One listener goes by the death of its owner and the other by an explicit unsubscribe, so the
  // next kite notice reaches nobody and the count stays at 2. A notice for the fox, which has no
  // listeners, must do no harm.
  first.reset();
  PuzzleEvents::UnsubscribeToProgressImageUpserted("kite", second);
  PuzzleEvents::NotifyProgressImageUpserted("kite");
  PuzzleEvents::NotifyProgressImageUpserted("fox");
  EXPECT_EQ(kite, 2);
  EXPECT_EQ(owl, 0);
}

TEST_F(PuzzleGameStateTest, CompletingTheOpenPuzzlePaysItsGrandPrizePiecesBeforeTheEventCountsThem) {
  Testing::RecordingTracker analytics;
  analytics.Start();
  Configure();
  PuzzleGameState::SetConfig(Puzzle("kite"));
  std::string completed;
  PuzzleEvents::Get().PuzzleCompleted.Subscribe(PuzzleEvents::Get(), [&](const std::string& id) { completed = id; });
  SetPuzzleCompletedCmd::Execute("kite");
  EXPECT_EQ(completed, "kite");
  EXPECT_EQ(GetUnlockedPiecesForPuzzleQry::Execute("castle").size(), 2u) << "the kite's completionRewardAmount";
  // The event can carry 2 only if the pieces were paid before it was built.
  EXPECT_EQ(analytics.Last("Item_Transaction")["Payload"]["grandPuzzlePieces"], 2);

  // The castle has four pieces, so a second payment would not be hidden by a full puzzle: it would
  // raise the count from 2 to 4.
  SetPuzzleCompletedCmd::Execute("kite");
  EXPECT_EQ(GetUnlockedPiecesForPuzzleQry::Execute("castle").size(), 2u) << "paid once";
}

TEST_F(PuzzleGameStateTest, TheVisitIsReportedOnCloseWithoutANameForAnUntitledPuzzle) {
  Testing::RecordingTracker analytics;
  analytics.Start();
  Configure();
  PuzzleGameAnalyticsState::StartPuzzle();
  PuzzleGameAnalyticsState::IncrementCorrectPlacements();
  PuzzleGameAnalyticsState::IncrementIncorrectPlacements();
  PuzzleGameAnalyticsState::IncrementIncorrectPlacements();
  // Simulated time between start and finish, which is what gameLength reports.
  RunSeconds(2);
  PuzzleGameAnalyticsState::FinishPuzzle(Puzzle("kite"));
  const Json event = analytics.Last("Screen_Interaction");
  EXPECT_EQ(event["ScreenName"], "iq_puzzle");
  EXPECT_EQ(event["ArgumentValue"], "close");
  const Json& payload = event["Payload"];
  // The kite has no title, so the key is left out rather than sent empty.
  EXPECT_FALSE(payload.Contains("name"));
  EXPECT_EQ(payload["totalPieces"], 3);
  EXPECT_EQ(payload["correctPlacements"], 1);
  EXPECT_EQ(payload["incorrectPlacements"], 2);
  EXPECT_EQ(payload["isCompleted"], false);
  EXPECT_NEAR(payload["gameLength"].As<double>(), 2, 0.1);
}

TEST_F(PuzzleGameStateTest, TheBankLayoutComesFromTheConfigurationElseTheShippedDefaultAndStays) {
  Resources::Override(
      "JsonData/Puzzles/DefaultPuzzlePiecesBankConfig",
      R"({"cellSpacing":{"x":4,"y":6},"gridConfigRanges":[{"minPiecesInc":1,"maxPiecesInc":9,"rows":2}]})");
  EXPECT_EQ(PuzzleGameGridState::GetPuzzlePiecesBankConfig().gridConfigRanges.at(0).rows, 2);
  // This configuration has no bank layout, and the one read above must survive its arrival.
  auto config = Configure();
  EXPECT_EQ(PuzzleGameGridState::GetPuzzlePiecesBankConfig().cellSpacing, Vec2(4, 6)) << "loaded once";

  // Drops the layout already held; without this the configured spacing of 1 by 1 would never be
  // read.
  Restart();
  config->puzzleGameConfig = std::make_shared<PuzzleGameConfig>();
  config->puzzleGameConfig->puzzlePiecesBankConfig = PuzzlePiecesBankConfig{.cellSpacing = {1, 1}};
  SetIQPuzzleConfigCmd::Execute(config);
  EXPECT_EQ(PuzzleGameGridState::GetPuzzlePiecesBankConfig().cellSpacing, Vec2(1, 1));
}

}  // namespace
}  // namespace Kestrel
