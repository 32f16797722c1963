// A new player's whole road through the picture puzzles, in one run of the game and by real taps and drags: the first
// game earns the guided chest, its pieces fly out, the guide leads into the collection and the first puzzle, which is
// reset, finished and revealed; its grand-prize pieces fly to the grand prize, which is finished in turn; later chests
// come in both modes as configured, one with a piece for a video; cycling, back and random play leave no fault.
//
// The served configuration differs from the shipped one in one figure, so that a grand prize is in reach: the guided
// puzzle's completion gives as many grand-prize pieces as the first grand prize has.
#include "backend/server.h"
#include "engine/core/strings.h"
#include "engine/io/files.h"
#include "engine/net/http.h"
#include "meta/lobby/tutorial/ftue.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/images/puzzle_placements.h"
#include "meta/puzzles/indicators/piece_indicators.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/ui/collection_screen.h"
#include "shared/shell/app_state.h"
#include "shared/shell/input_blockers.h"
#include "tests/driver/puzzles.h"
#include "tests/support/journey_flow.h"

namespace Testing {
namespace {

using namespace Kestrel;

// The shipped configuration with the guided puzzle's completion reward raised to the first grand prize's size.
std::string ShortRoadToTheGrandPrize(std::string_view served) {
  Json config = Json::Parse(served);
  Json& puzzles = config.Edit("puzzleConfigDataModel");
  const std::size_t grandPrizePieces = puzzles["grandPrizePuzzles"][0]["pieces"].Size();
  const std::string guided = config["ftueConfigDataModel"]["ftuePuzzleId"].ToString();
  for (Json& puzzle : puzzles.Edit("puzzles").EditItems())
    if (puzzle["id"].ToString() == guided) puzzle.Set("completionRewardAmount", static_cast<int>(grandPrizePieces));
  return config.Dump();
}

struct PuzzleJourneyFlow : JourneyFlow {
  PuzzleJourneyFlow() {
    puzzles = true;
    openChests = false;
  }

  void StartOnTheShortRoad() {
    Start([this] {
      auto server = std::make_shared<Backend::Server>();
      server->settings.MergePatch(Json::Parse(Files::ReadText(options.remoteConfig).value()));
      server->liveOps.campaigns = JsonArray();
      Http::Get().Route(Backend::kEmbeddedHost, [server](const HttpRequest& request) {
        HttpResponse response = server->Answer(request);
        if (response.status == 200 && Contains(request.url, "/configs/iq_puzzle_config.json"))
          response.body = ShortRoadToTheGrandPrize(response.body);
        return response;
      });
    });
  }

  Json Puzzles() const { return game->State()["puzzles"]; }
  Json OpenPuzzle() const { return game->State()["puzzle"]; }
  const IQPuzzleFtueProgressionDataModel& Guide() const {
    return IQPuzzleProgressionState::IQPuzzleProgressionDataModel()->ftueProgression;
  }
  std::vector<std::string> PieceStates() const {
    std::vector<std::string> states;
    const Json puzzle = OpenPuzzle();
    for (const Json& piece : puzzle["pieces"].Items()) states.push_back(piece["state"].ToString());
    return states;
  }

  // Drags a piece of the open puzzle onto its own cells, or with `shift` that many columns to the right.
  std::string Place(const IQPuzzlePieceDataModel& piece, int shift = 0) {
    const int cols = PuzzleGameState::GetConfig()->gridSize.cols;
    int row = std::numeric_limits<int>::max(), col = row;
    for (int cell : piece.cells) row = std::min(row, cell / cols), col = std::min(col, cell % cols);
    return Run(fmt::format("place {} {} {}", piece.id, row, col + shift))["state"].ToString();
  }
  void PlaceEveryPiece() {
    for (const auto& piece : PuzzleGameState::GetConfig()->pieces)
      if (!IsPlaced(piece.id)) EXPECT_EQ(Place(piece), "OnBoardAndCorrectSpot") << piece.id;
  }
  bool IsPlaced(std::string_view pieceId) const {
    const Json puzzle = OpenPuzzle();
    for (const Json& piece : puzzle["pieces"].Items())
      if (piece["id"].ToString() == pieceId) return piece["state"].ToString() == "OnBoardAndCorrectSpot";
    return false;
  }

  static bool GuideShows() {
    return AppState::GetState(FtueConstants::FtueUIContext) == FtueConstants::FtueUIStateShow;
  }
  // Whether some piece is on its way to a card or a button.
  static bool PieceInFlight() {
    for (const auto& indicator : Scenes::Get().Active()->Root().FindAll<PendingPieceProgressIndicatorCtrl>())
      if (indicator->GetNode().IsActive()) return true;
    return false;
  }
  static const GrandPrizePuzzleCollectionInstanceCtrl* GrandPrizeCard(std::string_view id) {
    for (const auto& card : Scenes::Get().Find<IQPuzzleCollectionScreenCtrl>()->GrandPrizeInstances())
      if (card && card->Puzzle() && card->Puzzle()->id == id) return card.Get();
    return nullptr;
  }

  // Loses a saved classic game of that many points with its first move.
  void LoseClassicGame(int score) {
    SaveALostClassicGame(score);
    Run("reach classic");
    Run("drag 0 0 0");
  }
  // Opens the chest offered on the screen, and answers the pieces that it gave.
  std::vector<std::string> OpenTheChest() {
    EXPECT_TRUE(AwaitButton("OpenChest"));
    const auto before = Puzzles()["pieces"].As<std::vector<std::string>>();
    game->Tap("OpenChest");
    EXPECT_TRUE(Await([&] { return game->State()["popups"].IsNull(); }));
    std::vector<std::string> given;
    for (const auto& piece : Puzzles()["pieces"].As<std::vector<std::string>>())
      if (std::ranges::find(before, piece) == before.end()) given.push_back(piece);
    return given;
  }
};

TEST_F(PuzzleJourneyFlow, ANewPlayerGoesFromTheFirstChestToAFinishedGrandPrizeAndOn) {
  StartOnTheShortRoad();
  ASSERT_TRUE(AwaitButton("Classic"));
  ASSERT_TRUE(Await([] { return IQPuzzleProgressionState::InitialAssetsDownloaded(); }));
  const auto ftue = GetFtueConfigQry::Execute();
  const std::string guided = ftue->ftuePuzzleId;
  const auto first = GetPuzzleQry::Execute(guided);
  ASSERT_TRUE(first);
  const IQPuzzleDataModel grandPrize = GetIQPuzzlePuzzleConfigQry::Execute()->grandPrizePuzzles.at(0);
  ASSERT_EQ(first->completionRewardAmount, std::ssize(grandPrize.pieces)) << "the served configuration";

  // The first game after the tutorial earns the guided chest, which opens in the lobby.
  LoseClassicGame(500);
  ASSERT_TRUE(Await([&] { return Puzzles()["pendingChest"].IsObject(); }));
  EXPECT_EQ(Puzzles()["pendingChest"]["pieces"].As<std::vector<std::string>>(),
            ftue->ftueFirstGachaForcedResults->piecesAwarded);
  ASSERT_TRUE(AwaitButton("OpenChest"));
  EXPECT_EQ(game->State()["scene"].ToString(), SceneNames::Lobby);
  EXPECT_EQ(OpenTheChest(), ftue->ftueFirstGachaForcedResults->piecesAwarded);
  EXPECT_TRUE(Guide().firstChestOpened);
  EXPECT_TRUE(Guide().featureRevealed);

  // The guided steps: the lobby's button, the guided puzzle's card, a piece carried to its place.
  const auto guidedTo = [&](std::string name) { return Await([&] { return GuideShows() && game->CanTap(name); }); };
  ASSERT_TRUE(guidedTo("Puzzles"));
  game->Tap("Puzzles");
  ASSERT_TRUE(guidedTo("Puzzle-" + guided));
  EXPECT_TRUE(Guide().collectionOpenedFirstTime);
  game->Tap("Puzzle-" + guided);
  ASSERT_TRUE(Await([] { return InPuzzle(); }));
  EXPECT_TRUE(Guide().puzzleOpenedFirstTime);
  EXPECT_EQ(OpenPuzzle()["id"].ToString(), guided);
  EXPECT_FALSE(game->CanTap("Next")) << "no cycling before the guide has opened a puzzle";

  // The guide carries its piece to its place; then half the picture, and a reset sends every piece back and empties
  // the saved placements.
  ASSERT_TRUE(Await([] { return InPuzzle() && !InputBlockerState::TouchInputBlocked(); })) << "the guide lets go";
  EXPECT_TRUE(IsPlaced(ftue->ftuePieceId));
  EXPECT_TRUE(Guide().piecePlacedFirstTime);
  const auto& pieces = first->pieces;
  EXPECT_NE(Place(pieces.at(1), 1), "OnBoardAndCorrectSpot") << "a piece beside its place";
  EXPECT_EQ(Place(pieces.at(1)), "OnBoardAndCorrectSpot");
  EXPECT_EQ(Place(pieces.at(2)), "OnBoardAndCorrectSpot");
  game->Tap("Reset");
  ASSERT_TRUE(Await([&] { return InPuzzle() && std::ranges::count(PieceStates(), "InBank") == std::ssize(pieces); }));
  game->Wait(0.2);
  const auto saved = ParseJson<PuzzlePlacementProgressDTO>(PuzzlePlacementService::LoadData(guided));
  EXPECT_EQ(saved.pieces.size(), pieces.size());
  for (const auto& piece : saved.pieces)
    EXPECT_EQ(piece->puzzlePiecePlacementState, PuzzlePiecePlacementStates::InBank) << piece->pieceId;

  // The whole picture: its last piece starts the reveal, which gives the grand-prize pieces.
  PlaceEveryPiece();
  ASSERT_TRUE(Await([&] { return OpenPuzzle()["completed"].As<bool>() && InPuzzle(); }));
  for (const auto& piece : grandPrize.pieces)
    EXPECT_THAT(Puzzles()["pieces"].As<std::vector<std::string>>(), testing::Contains(piece.id));

  // Back in the collection, whose guide now points at the way out, the grand-prize pieces fly from the finished card
  // to the grand prize's.
  game->Tap("TapToContinue");
  ASSERT_TRUE(Await([] { return PieceInFlight(); })) << "the grand-prize flight";
  ASSERT_TRUE(Await([&] {
    const auto* card = GrandPrizeCard(grandPrize.id);
    return !PieceInFlight() && card && card->CurrentDisplayedProgress() == std::ssize(grandPrize.pieces);
  }));
  EXPECT_TRUE(Guide().collectionExitedFirstTime);
  ASSERT_TRUE(guidedTo("CloseCollection"));
  EXPECT_FALSE(game->CanTap("Puzzle-" + grandPrize.id)) << "only the way out";
  game->Tap("CloseCollection");

  // The grand prize itself, to its reveal and the next grand prize's unlock.
  ASSERT_TRUE(AwaitButton("Puzzles"));
  game->Tap("Puzzles");
  ASSERT_TRUE(AwaitButton("Puzzle-" + grandPrize.id));
  game->Tap("Puzzle-" + grandPrize.id);
  ASSERT_TRUE(Await([&] { return InPuzzle() && OpenPuzzle()["id"].ToString() == grandPrize.id; }));
  PlaceEveryPiece();
  ASSERT_TRUE(Await([&] { return OpenPuzzle()["completed"].As<bool>() && InPuzzle(); }));
  game->Tap("TapToContinue");
  ASSERT_TRUE(AwaitButton("CloseCollection"));
  const auto* collection = Scenes::Get().Find<IQPuzzleCollectionScreenCtrl>();
  ASSERT_TRUE(Await([&] { return collection->ActiveGrandPrizeSlotIndex() == 1; })) << "the next grand prize";
  EXPECT_TRUE(GetPuzzleProgressionQry::Execute(grandPrize.id)->Complete);

  // Cycling from the finished puzzle to its neighbour and back; the way home passes the finished picture.
  ASSERT_TRUE(AwaitButton("Puzzle-" + guided));
  game->Tap("Puzzle-" + guided);
  ASSERT_TRUE(AwaitButton("Next"));
  game->Tap("Next");
  ASSERT_TRUE(Await([&] { return InPuzzle() && OpenPuzzle()["id"].ToString() != guided; }));
  ASSERT_TRUE(AwaitButton("Previous"));
  game->Tap("Previous");
  ASSERT_TRUE(Await([&] { return InPuzzle() && OpenPuzzle()["id"].ToString() == guided; }));
  Run("reach lobby");
  EXPECT_NE(AppState::GetState(kPuzzleCollectionContext), "show");

  // Later chests, as the configuration schedules them: a classic game past its score, then a won journey level.
  LoseClassicGame(1500);
  ASSERT_TRUE(Await([&] { return Puzzles()["pendingChest"].IsObject(); }));
  EXPECT_EQ(Puzzles()["pendingChest"]["source"].ToString(), "Classic");
  EXPECT_EQ(OpenTheChest().size(), 3u);
  ASSERT_TRUE(Win(0));
  ASSERT_TRUE(Await([&] { return Puzzles()["pendingChest"].IsObject(); }));
  EXPECT_EQ(Puzzles()["pendingChest"]["source"].ToString(), "Journey");
  EXPECT_FALSE(OpenTheChest().empty());

  // A silver chest offers a piece for a video.
  LoseClassicGame(1500);
  ASSERT_TRUE(Await([&] { return Puzzles()["pendingChest"].IsObject(); }));
  EXPECT_EQ(Puzzles()["pendingChest"]["rarity"].ToString(), "silver");
  ASSERT_TRUE(AwaitButton("WatchVideo"));
  game->Tap("WatchVideo");
  ASSERT_TRUE(Await([&] { return Puzzles()["pendingChest"]["videoPieces"][0]["rewarded"].As<bool>(); }));
  const std::string extra = Puzzles()["pendingChest"]["videoPieces"][0]["piece"].ToString();
  EXPECT_THAT(OpenTheChest(), testing::Contains(extra));

  // Random play finds no fault and no dead end.
  Run("monkey 300");
  Run("reach lobby");
  Run("reach puzzles");
  Run("monkey 200");
  Run("reach lobby");
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

}  // namespace
}  // namespace Testing
