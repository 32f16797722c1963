/*
 * Follows new puzzle pieces from the saved count to indicators flying over a lobby. The queuer
 * turns the count into AddPendingPieceIndicator events, the spawner queues them and sends pooled
 * indicators off one at a time, and the landing events tell when grand prize pieces arrive. The
 * fixture counts these events and keeps the order of the landings. Tests set the saved count
 * before raising the event that ends the lobby's animation, or raise piece events directly.
 */
#include "meta/puzzles/indicators/piece_indicators.h"

#include "gameplay/presentation/goal_movers.h"
#include "gameplay/presentation/ui_manager.h"
#include "meta/lobby/list/lobby_states.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_commands.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/puzzle_events.h"
#include "shared/shell/app_state.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

// reward is the number of grand prize indicators that finishing the puzzle sends: fox, with 3,
// queues three.
IQPuzzleDataModel Puzzle(std::string id, int reward, std::vector<std::string> pieces) {
  IQPuzzleDataModel puzzle;
  puzzle.id = std::move(id);
  puzzle.rarity = "common";
  puzzle.completionRewardAmount = reward;
  for (auto& piece : pieces) puzzle.pieces.push_back({{std::move(piece)}});
  return puzzle;
}

// A lobby with the puzzle button, the fox's and the castle's cards, a pool of each kind of indicator and the two
// controllers.
struct PieceIndicatorsTest : Testing::AppTest {
  std::shared_ptr<IQPuzzleConfigDataModel> config = std::make_shared<IQPuzzleConfigDataModel>();
  Handle<IQPuzzleIndicatorSpawnCtrl> spawner;
  Handle<IQPuzzlePieceUnlockedIndicatorQueuerCtrl> queuer;
  Object owner;
  int added = 0, landed = 0, finals = 0;
  // Records the sequence, which the counters alone cannot show: the final event must follow the
  // last landing.
  std::string order;

  PieceIndicatorsTest() {
    config->enabled = true;
    config->puzzleConfigDataModel = std::make_shared<IQPuzzlePuzzleConfigDataModel>();
    config->puzzleConfigDataModel->puzzles = {Puzzle("fox", 3, {"f1"})};
    config->puzzleConfigDataModel->grandPrizePuzzles = {Puzzle("castle", 0, {"c1", "c2", "c3", "c4"})};
    SetIQPuzzleConfigCmd::Execute(config);
    AppState::SetState("gacha", "none");
    auto& events = IQPuzzleEvents::Get();
    events.AddPendingPieceIndicator.Subscribe(owner, [this] { ++added; });
    events.GrandPrizePieceIndicatorLanded.Subscribe(owner, [this] { ++landed, order += "landed "; });
    events.FinalGrandPrizePieceIndicatorLanded.Subscribe(owner, [this] { ++finals, order += "final "; });
  }
  void BuildLobby() {
    LoadScene([this](Node& root) {
      auto& ui = root.Add<UiManager>();
      // The puzzle ids double as target names, so an indicator can find the card it flies to.
      for (const char* target : {UIManagerHudTargetIds::IQPuzzleMainMenuButton, "fox", "castle"})
        ui.AddHudTargetRectTransform(target, root.AddChild(target));
      spawner = root.AddChild("Spawner").Add<IQPuzzleIndicatorSpawnCtrl>();
      spawner->pendingPieceIndicatorSpawn = root.AddChild("Spawn");
      for (const IndicatorType type : {IndicatorType::PuzzlePiece, IndicatorType::GrandPrizePuzzlePiece}) {
        auto& pool = root.AddChild(std::string(EnumName(type))).Add<IndicatorPoolCtrl>();
        pool.indicatorTypes = type;
        pool.PoolContainer = pool.GetNode();
        pool.poolItemTemplate = [](Node& parent) -> Node& {
          Node& node = parent.AddChild("Piece");
          node.Add<PendingPieceProgressIndicatorCtrl>().arcMoveCtrl = node.Add<LevelGoalArcMoveCtrl>();
          return node;
        };
        spawner->indicatorPools.emplace_back(pool);
      }
      queuer = root.AddChild("Queuer").Add<IQPuzzlePieceUnlockedIndicatorQueuerCtrl>();
    });
  }
  // Counts active nodes only: a landed indicator goes back to its pool inactive and may stay in
  // the scene, so the number of components would not tell.
  static int Flying() {
    int flying = 0;
    for (const auto& indicator : Scenes::Get().Active()->Root().FindAll<PendingPieceProgressIndicatorCtrl>())
      flying += indicator->GetNode().IsActive();
    return flying;
  }
  static int SavedCount() {
    return IQPuzzleProgressionState::IQPuzzleProgressionDataModel()->piecesUnlockedSinceLastMainMenuIndicators;
  }
};

TEST_F(PieceIndicatorsTest, ALobbyVisitFliesAtMostTheLimitOfTheNewPiecesOnceAndForgetsTheRest) {
  IQPuzzleProgressionState::IQPuzzleProgressionDataModel()->piecesUnlockedSinceLastMainMenuIndicators = 25;
  BuildLobby();
  LobbyJourneyEvents::Get().LobbyAnimationFinished.Raise();
  // Of the 25 saved pieces ten are queued; the other fifteen are dropped, since the count goes to
  // 0.
  EXPECT_EQ(added, IQPuzzlePieceUnlockedIndicatorQueuerCtrl::MaxIndicatorCount) << "maxIndicators 0: the default";
  EXPECT_EQ(SavedCount(), 0);
  // The first take-off comes at 0.1 s and the second at 0.2 s, so the checks at 0.15 and 0.25 s
  // sit half an interval past them.
  RunSeconds(0.15);
  EXPECT_EQ(Flying(), 1) << "one request takes off every 0.1 s";
  RunSeconds(0.1);
  EXPECT_EQ(Flying(), 2);

  IQPuzzleProgressionState::IQPuzzleProgressionDataModel()->piecesUnlockedSinceLastMainMenuIndicators = 3;
  LobbyJourneyEvents::Get().LobbyAnimationFinished.Raise();
  EXPECT_EQ(added, 10) << "once for each lobby";

  // A new lobby brings a new queuer, which may queue again: 3 pieces are saved, the limit lets 2
  // through, and 10 + 2 = 12.
  config->puzzleConfigDataModel->maxIndicators = 2;
  BuildLobby();
  LobbyJourneyEvents::Get().LobbyAnimationFinished.Raise();
  EXPECT_EQ(added, 12);
  EXPECT_EQ(SavedCount(), 0);
}

TEST_F(PieceIndicatorsTest, NothingFliesWhileTheChestPopupOrTheLobbysAnimationIsOn) {
  IQPuzzleProgressionState::IQPuzzleProgressionDataModel()->piecesUnlockedSinceLastMainMenuIndicators = 2;
  AppState::SetState("gacha", "show");
  BuildLobby();
  LobbyJourneyEvents::Get().LobbyAnimationFinished.Raise();
  // Switched on before the pop-up goes, so that one of the two conditions still holds when "gacha"
  // returns to "none".
  LobbyState::SetLobbyAnimationActive(true);
  AppState::SetState("gacha", "none");
  EXPECT_EQ(added, 0);
  LobbyState::SetLobbyAnimationActive(false);
  // Passing through "hide" is not enough: the queueing waits for the change to "none" with the
  // animation over.
  AppState::SetState("gacha", "hide");
  EXPECT_EQ(added, 0);
  AppState::SetState("gacha", "none");
  EXPECT_EQ(added, 2);
}

TEST_F(PieceIndicatorsTest, AFinishedPuzzlesGrandPrizePiecesLandOneByOneThenTheFinalOne) {
  BuildLobby();
  IQPuzzleEvents::Get().TriggerGrandPrizePieceIndicators.Raise("fox");
  EXPECT_EQ(spawner->QueuedCount(), 3u);
  RunSeconds(0.25);
  EXPECT_EQ(landed, 0) << "each waits its move delay";
  RunSeconds(0.5);
  EXPECT_EQ(order, "landed landed landed final ");
  EXPECT_EQ(Flying(), 0) << "back in the pool";
}

TEST_F(PieceIndicatorsTest, NoGrandPrizeIndicatorsWithoutAGrandPrizeToFlyTo) {
  // castle is the one grand prize here, so finishing it leaves none current and the reward of
  // three is not queued.
  IQPuzzleProgressionState::SetPuzzleCompleted("castle");
  BuildLobby();
  IQPuzzleEvents::Get().TriggerGrandPrizePieceIndicators.Raise("fox");
  EXPECT_EQ(spawner->QueuedCount(), 0u);
}

TEST_F(PieceIndicatorsTest, OpeningTheCollectionOrTheSettingsDropsTheIndicators) {
  BuildLobby();
  // One of the three is in the air after 0.15 s and two still wait, so both the flying and the
  // queued must go.
  for (int i = 0; i < 3; ++i) IQPuzzleEvents::Get().AddPendingPieceIndicator.Raise();
  RunSeconds(0.15);
  ASSERT_EQ(Flying(), 1);
  IQPuzzleEvents::Get().PuzzleCollectionOpened.Raise();
  EXPECT_EQ(Flying(), 0);
  EXPECT_EQ(spawner->QueuedCount(), 0u);

  for (int i = 0; i < 3; ++i) IQPuzzleEvents::Get().AddPendingPieceIndicator.Raise();
  // No time passes after the events, so the three are still queued when the settings open.
  AppState::SetState(AppState::DefaultContent, "settings");
  EXPECT_EQ(spawner->QueuedCount(), 0u);
}

}  // namespace
}  // namespace Kestrel
