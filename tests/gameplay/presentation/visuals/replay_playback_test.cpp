// A recorded game, played back at its moments into a fresh visual layer, leaves the view with exactly the tiles that
// the logic ended with, and the score on the screen that the game ended with.
#include "gameplay/core/game_states.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/session/layered/gameplay_runtime.h"
#include "tests/gameplay/presentation/visuals/visual_layer_fixture.h"
#include "tests/gameplay/session/layered/recorded_games.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Layered;
using namespace Kestrel::Visuals;

struct ReplayPlaybackTest : AppTest {
  static constexpr float kFrame = 1.f / 60;

  // The logic's tiles by id, with their kinds and variants.
  static std::map<TileId, std::pair<MechanicBlockTypes, TileVariant>> LogicTiles(const GameplayRuntime& runtime) {
    std::map<TileId, std::pair<MechanicBlockTypes, TileVariant>> tiles;
    for (const MechanicBlockTypes type : runtime.TryGetGameState()->PresentMechanics)
      for (const TileIndex index : runtime.NEW_EnumerateTilesOfType(type)) {
        const TileState tile = runtime.NEW_GetTileStateCopy(index);
        tiles.emplace(tile.Id, std::pair(type, tile.Variant));
      }
    return tiles;
  }

  static std::map<TileId, std::pair<MechanicBlockTypes, TileVariant>> ShownTiles(const VisualLayer& layer) {
    std::map<TileId, std::pair<MechanicBlockTypes, TileVariant>> shown;
    layer.Facade().ForEachTile([&](Tile& tile) { shown.emplace(tile.TileId, std::pair(tile.Type, tile.Variant)); });
    return shown;
  }

  // A frame of the app and of the runtime, until its view has played everything.
  void FramesUntilStill(GameplayRuntime& runtime, float atLeast = 0) {
    for (float time = 0; time < atLeast || runtime.AreAnimationsPlaying(); time += kFrame) {
      ASSERT_LT(time, 600) << "the view never finished";
      RunFrames(1);
      runtime.FrameStep({kFrame});
    }
  }

  // Hands the layer each message once the clock reaches its moment, then lets it play out.
  void PlayBack(VisualLayer& layer, const VisualReplayData& record) {
    std::optional<CellPosition> clicked;
    std::vector<Message> due;
    float time = 0;
    for (std::size_t next = 0; next < record.Messages.size() || layer.AreAnimationsPlaying();) {
      ASSERT_LT(time, 600) << "the view never finished";
      time += kFrame;
      due.clear();
      for (; next < record.Messages.size() && record.Timings[next] <= time; ++next)
        if (record.Messages[next]) due.push_back(*record.Messages[next]);
      RunFrames(1);
      layer.Tick(kFrame, due, {}, clicked);
    }
  }
};

TEST_F(ReplayPlaybackTest, ARecordedGamePlayedIntoAFreshViewEndsWithTheLogicsTiles) {
  GameStates::Get().SetGameMode(GameModes::Classic);
  const std::vector<RecordedGame> games = RecordBotGames(2, 30);
  for (const RecordedGame& game : games) {
    SCOPED_TRACE(fmt::format("seed {}", game.seed));
    GameplayRuntime recorder({}, true, RecordingMode::Visual);
    PlayOn(recorder, game, kFrame);
    const auto expected = LogicTiles(recorder);
    ASSERT_FALSE(expected.empty());

    VisualLayer& layer = AddVisualLayer(Root(), "Replayed", *recorder.TryGetGameState()->TileArchetypes);
    PlayBack(layer, *recorder.TryGetLatestReplayData());
    EXPECT_EQ(ShownTiles(layer), expected);
    EXPECT_EQ(layer.EnteredTiles().size(), expected.size());
    EXPECT_FALSE(Logged("Uh oh!"));
    layer.GetNode().Destroy();
  }
}

// A game is recorded by the runtime of a game on screen, or by a check-only one as the checker's shadow is; another
// runtime replays the record in place of its logic.
TEST_F(ReplayPlaybackTest, AReplayedGameShowsTheBoardAndScoreOfTheGamePlayed) {
  GameStates::Get().SetGameMode(GameModes::Classic);
  const RecordedGame game = RecordBotGames(1, 45).front();
  for (const bool checkOnly : {false, true}) {
    SCOPED_TRACE(checkOnly ? "check-only" : "on screen");
    GameplayRuntime played({}, checkOnly, RecordingMode::Visual);
    played.visualLayer = AddBareVisualLayer(Root(), "Played");
    played.SetGridData(std::vector<int>(kBoardCells), {}, true);
    for (int move = 0; move < std::ssize(game.moves); ++move) {
      DealIfDue(played, game, move);
      ASSERT_TRUE(MakeMove(played, game, move)) << "move " << move;
      FramesUntilStill(played, kFrame);
    }
    const auto expected = LogicTiles(played);
    const int score = played.GetSave().Score;
    ASSERT_GT(score, 0);
    if (!checkOnly) {
      ASSERT_EQ(ScoreState::GetCurrentScore(), score);
      ASSERT_EQ(ShownTiles(*played.visualLayer), expected);
    }

    ScoreState::SetCurrentScore(0, true);
    GameplayRuntime replayer({}, false);
    replayer.visualLayer = AddBareVisualLayer(Root(), "Replayed");
    const VisualReplayData& record = *played.TryGetLatestReplayData();
    replayer.TryReplay(record);
    FramesUntilStill(replayer, record.Timings.back() + kFrame);
    EXPECT_EQ(ShownTiles(*replayer.visualLayer), expected);
    EXPECT_EQ(ScoreState::GetCurrentScore(), score);
    EXPECT_FALSE(Logged("Uh oh!"));
    played.visualLayer->GetNode().Destroy();
    replayer.visualLayer->GetNode().Destroy();
  }
}

}  // namespace
}  // namespace Testing
