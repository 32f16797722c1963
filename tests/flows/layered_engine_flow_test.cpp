// Games played on the layered engine, which the remote flag turns on for every classic and journey game: to the end
// and again, through the revive, across a kill and from one engine to the other, and under the checker that plays it
// beside the classic one.
#include "engine/di/lifetime_scope.h"
#include "engine/io/files.h"
#include "engine/ui/particles.h"
#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/logic/gameplay_compatibility.h"
#include "gameplay/logic/layered/runtime/gameplay_runtime.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/session/game_states.h"
#include "gameplay/session/game_stats.h"
#include "shared/debug/debug_options.h"
#include "shared/services/ad_requests.h"
#include "shared/shell/app_state.h"
#include "shared/shell/scene_loading.h"
#include "tests/driver/player.h"
#include "tests/support/flow_test.h"
#include "tests/support/one_level_journey.h"
#include "tests/support/recording_tracker.h"
#include "tests/support/remote_config.h"

namespace Kestrel {
namespace {

struct LayeredEngineFlow : Testing::FlowTest {
  LayeredEngineFlow() { UseLayeredEngine(true); }

  // For the next Start.
  void UseLayeredEngine(bool on) {
    options.remoteConfig = temp.path / "layered-engine.json";
    Files::Write(options.remoteConfig, fmt::format(R"({{"new_gameplay_system_enabled": {}}})", on));
  }
  void StartClassic() {
    Start();
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
    Enter(GameModes::Classic);
  }
  void Enter(GameModes mode) {
    GameStates::Get().SetGameMode(mode);
    Scenes::Get().Load(SceneNames::Game);
    game->Wait(2);
  }
  std::string Engine() const {
    const Json engine = game->State()["engine"];
    return engine.IsNull() ? "none" : engine.As<std::string>();
  }
  // Continues a game that cannot go on, and places its dot.
  void Lose() {
    Testing::SaveALostClassicGame();
    Enter(GameModes::Classic);
    Drag(*game, 0, 0, 0);
  }
  void StartUnderTheChecker() {
    // The checker is a developer option, which acts on debug installs only.
    Files::Write(options.remoteConfig, R"({"new_gameplay_system_enabled": true, "debug": {"enabled": true}})");
    Start([&] { analytics.Install(); });
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
    LifetimeScope::Root().Resolve<IDebugConfig>()->SetValue(GameplayDebugCategory::VerifyNewLogicWithOldLogic, true);
    Enter(GameModes::Classic);
  }
  void SurviveAKill() {
    const std::string before = GameSnapshot();
    Kill();
    StartClassic();
    EXPECT_EQ(GameSnapshot(), before);
  }

  // Drops a bank shape into rows that lack only its blocks, on a board that is otherwise empty but for `leftover`, and
  // waits for its clips, calling `eachFrame` meanwhile. The new board clears the engine's figures, so the bank's come
  // back first.
  void ClearRows(bool leftover, const std::function<void()>& eachFrame = [] {}) {
    ASSERT_TRUE(Await(IsAwaitingMove));
    const auto& shapes = Scenes::Get().Find<ShapeBankCtrl>()->GetCurrentShapes();
    const auto shape = *std::ranges::find_if(shapes, [](const auto& slot) { return !!slot; });
    BoardGrid board{};
    for (int r = 0; r < shape->Rows; ++r) {
      board[r].fill(1);
      for (int c = 0; c < shape->Cols; ++c)
        if (shape->Data[r * shape->Cols + c] > 0) board[r][c] = 0;
    }
    board[7][0] = leftover;
    const auto& engine = IGameplayCompatibility::Instance();
    engine->SetGridData(FlattenGrid(board), {}, false);
    for (int slot = 0; slot < ShapeBankCtrl::kSlots; ++slot)
      if (shapes[slot]) engine->AddNewFigure(shapes[slot]->FigureId, *GameStates::Get().ShapesInBank[slot]);
    const auto [from, to] = DragPath(shape->shapeIdx, 0, 0);
    game->DragBetween(from, to);
    ASSERT_TRUE(Await([&] {
      eachFrame();
      return !engine->AreAnimationsPlaying();
    }));
  }

  Testing::RecordingTracker analytics;
};

TEST_F(LayeredEngineFlow, AClassicGameIsLostAndPlayedAgain) {
  StartClassic();
  EXPECT_EQ(Engine(), "layered");
  EXPECT_TRUE(IGameplayCompatibility::NewGameplay());
  // The score on the screen is the one that the driver reads once the move's clips have played.
  while (ScoreState::GetCurrentScore() == 0) ASSERT_EQ(Play(*game, 1), 1);
  EXPECT_FALSE(IGameplayCompatibility::Instance()->AreAnimationsPlaying());
  EXPECT_TRUE(Scenes::Get().Active()->Root().FindNode("Score"));

  Testing::UseRemoteConfig(R"({"classicConfig": {"reviveConfig": {"enabled": false}}})");
  Lose();
  ASSERT_TRUE(Await([&] { return game->Shows("No space left"); }));
  ASSERT_TRUE(AwaitButton("PlayAgain"));
  EXPECT_TRUE(game->Shows("New record!"));
  game->Tap("PlayAgain");
  game->Wait(2);
  EXPECT_EQ(Engine(), "layered");
  EXPECT_EQ(game->State()["score"], 0);
  EXPECT_EQ(Play(*game, 1), 1);
  game->Back();
  ASSERT_TRUE(AwaitButton("Home"));
  game->Tap("Home");
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  EXPECT_EQ(Engine(), "none");
  EXPECT_TRUE(Run("reach classic")["ok"].As<bool>());
  EXPECT_TRUE(Run("reach lobby")["ok"].As<bool>());
}

// The lines and the board clears of its moves count in the round's statistics, which the end of the game reports.
TEST_F(LayeredEngineFlow, ItsClearsCountInTheRoundsStatistics) {
  StartClassic();
  const GameRoundStat& round = GameStats::Get().CurrentRound;
  ClearRows(true);
  const int lines = round.lineClears;
  EXPECT_GT(lines, 0);
  EXPECT_EQ(round.fullBoardClears, 0);
  ClearRows(false);
  EXPECT_GT(round.lineClears, lines);
  EXPECT_EQ(round.fullBoardClears, 1);
}

// The blocks of a cleared line linger and shatter, as they do on the classic board.
TEST_F(LayeredEngineFlow, ItsClearedLinesShatter) {
  StartClassic();
  const Node& shatter = *Scenes::Get().Active()->Root().FindNode("Shatter");
  std::size_t most = 0;
  ClearRows(true, [&] {
    std::size_t live = 0;
    for (const auto& system : shatter.FindAll<ParticleSystem>()) live += system->particles.size();
    most = std::max(most, live);
  });
  EXPECT_GE(most, std::size_t{kBoardSize}) << "a lingering block for each cell of the line at least";
}

// Offline, the game keeps to the engine of the last remote configuration it had.
TEST_F(LayeredEngineFlow, OfflineAClassicGameIsPlayedOnItToItsEnd) {
  StartClassic();
  Quit();
  options.offline = true;
  StartClassic();
  EXPECT_EQ(Engine(), "layered");
  EXPECT_EQ(Play(*game, 2), 2);
  Lose();
  ASSERT_TRUE(Await([&] { return game->Shows("No space left"); }));
  ASSERT_TRUE(AwaitButton("PlayAgain"));
  game->Tap("PlayAgain");
  game->Wait(2);
  EXPECT_EQ(Engine(), "layered");
  EXPECT_EQ(Play(*game, 1), 1);
  EXPECT_TRUE(Run("reach lobby")["ok"].As<bool>());
}

TEST_F(LayeredEngineFlow, ARevivedGameGoesOn) {
  StartClassic();
  ASSERT_TRUE(Await(GetRewardedVideoAdAvailableQry::Execute));
  Lose();
  ASSERT_TRUE(AwaitButton("Revive"));
  game->Wait(0.5);
  game->Tap("Revive");
  ASSERT_TRUE(Await([] { return AppState::GetState("") == "game"; }));
  EXPECT_EQ(Play(*game, 1), 1);
  EXPECT_FALSE(game->CanTap("Revive"));
}

TEST_F(LayeredEngineFlow, AKillAfterAnyMoveRestoresTheSameGame) {
  StartClassic();
  for (int move = 0; move < 3; ++move) {
    ASSERT_EQ(Play(*game, 1), 1);
    SurviveAKill();
  }
  const auto streak = [] { return IGameplayCompatibility::Instance()->GetStreakInfo(); };
  while (streak().StreakCount == 0 || streak().StreakResetCounter == 0) ASSERT_EQ(Play(*game, 1), 1);
  SurviveAKill();
  EXPECT_EQ(Engine(), "layered");
}

// The engine settles a move at once and its clips play after it: a kill meanwhile brings back the game as the move
// left it, the bank too unless the move emptied it, when a new one is dealt.
TEST_F(LayeredEngineFlow, AKillWhileAMovesClipsPlayRestoresTheGameAfterIt) {
  const auto settled = [&](bool withBank) {
    const CompatibleSave save = IGameplayCompatibility::Instance()->GetSave();
    const Json state = game->State();
    return Json(JsonArray{state["board"], withBank ? state["bank"] : Json(), save.Score, save.StreakCount,
                          save.StreakResetCounter, save.MovesContributingToStreakCount, GameStates::Get().ShapesPlaced})
        .Dump();
  };
  StartClassic();
  int kills = 0, killsWithABank = 0;
  for (int move = 0; move < 80 && (kills < 3 || killsWithABank == 0); ++move) {
    const std::optional<Testing::BotMove> next = NextMove(*game);
    ASSERT_TRUE(next) << "the game ended before three clearing moves";
    game->Wait(1);  // Past the bank's refresh.
    const auto [from, to] = DragPath(next->slot, next->row, next->col);
    game->DragBetween(from, to);
    // Blocks land at once; only a move that clears plays clips.
    if (!IGameplayCompatibility::Instance()->AreAnimationsPlaying()) continue;
    const auto& shapes = Scenes::Get().Find<ShapeBankCtrl>()->GetCurrentShapes();
    const bool bankLeft = std::ranges::any_of(shapes, [](const auto& shape) { return !!shape; });
    const std::string after = settled(bankLeft);
    Kill();
    StartClassic();
    ++kills;
    killsWithABank += bankLeft;
    EXPECT_EQ(settled(bankLeft), after) << "move " << move;
  }
  EXPECT_GE(kills, 3);
  EXPECT_GT(killsWithABank, 0);
}

TEST_F(LayeredEngineFlow, AGameSavedOnOneEngineGoesOnOnTheOther) {
  for (const bool layered : {false, true, false}) {
    UseLayeredEngine(!layered);
    StartClassic();
    ASSERT_EQ(Engine(), layered ? "classic" : "layered");
    ASSERT_EQ(Play(*game, 2), 2);
    const std::string before = GameSnapshot();
    Kill();
    UseLayeredEngine(layered);
    StartClassic();
    EXPECT_EQ(Engine(), layered ? "layered" : "classic");
    EXPECT_EQ(GameSnapshot(), before);
  }
}

TEST_F(LayeredEngineFlow, TheCheckerPlaysBothEnginesAndFindsThemAgreeing) {
  StartUnderTheChecker();
  EXPECT_EQ(Engine(), "both");
  EXPECT_FALSE(IGameplayCompatibility::NewGameplay());
  EXPECT_TRUE(UiManager::Instance()->GridCtrl);  // The classic engine plays here, and its shadow lets go of nothing.
  for (int move = 0; move < 12; ++move) {
    ASSERT_EQ(Play(*game, 1), 1);
    game->Wait(1);  // Past the checker's delay, so that every move is compared.
  }
  EXPECT_FALSE(IGameplayCompatibility::Instance()->WasAMismatchDetected());
  EXPECT_FALSE(Logged("checks have been disabled"));
  EXPECT_FALSE(Logged("which has checks disabled"));
  EXPECT_FALSE(Logged("Board state mismatch"));
}

TEST_F(LayeredEngineFlow, ASpoiledShadowIsCaughtAndTheEndOfTheGameCarriesItsReplay) {
  StartUnderTheChecker();
  // The shadow is given a block that the classic board lacks, and the bank's shapes again.
  auto& shadow = *Scenes::Get().Active()->Root().Find<Layered::GameplayRuntime>();
  std::vector<int> spoiled(kBoardCells, 0);
  spoiled.back() = 1;
  shadow.SetGridData(spoiled, {}, true);
  const auto& shapes = Scenes::Get().Find<ShapeBankCtrl>()->GetCurrentShapes();
  for (int slot = 0; slot < ShapeBankCtrl::kSlots; ++slot)
    if (shapes[slot]) shadow.AddNewFigure(shapes[slot]->FigureId, *GameStates::Get().ShapesInBank[slot]);
  expectedFaults = 1;  // The mismatch, raised once.
  ASSERT_EQ(Play(*game, 1), 1);
  EXPECT_FALSE(Logged("checks have been disabled"));
  game->Wait(1);
  EXPECT_TRUE(IGameplayCompatibility::Instance()->WasAMismatchDetected());
  EXPECT_TRUE(Logged("Board state mismatch!"));

  game->Back();
  ASSERT_TRUE(AwaitButton("Home"));
  game->Tap("Home");
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  const Json end = analytics.Last("Game_End")["Payload"];
  ASSERT_TRUE(end["mismatched_replay_data"].IsString()) << end.Dump();
  const Layered::VisualReplayData replay =
      Layered::ReplaySerializer::DeserializeCompressed(end["mismatched_replay_data"].As<std::string>());
  EXPECT_FALSE(replay.Messages.empty());
}

struct LayeredJourneyFlow : Testing::OneLevelJourneyFlow {
  LayeredJourneyFlow() {
    options.remoteConfig = temp.path / "layered-engine.json";
    Files::Write(options.remoteConfig, R"({"new_gameplay_system_enabled": true})");
  }
};

TEST_F(LayeredJourneyFlow, AGemLevelIsPlayedToItsEnd) {
  // The bottom row lacks only its last block, and holds the gems.
  std::vector<std::string> grid(kBoardCells - kBoardSize, "0");
  for (const char* cell : {"bg", "ab", "bg", "ab", "ba", "ab", "ab", "0"}) grid.emplace_back(cell);
  StartJourney(R"([{"enabled":true,"targetType":"gem_red","targetValue":2},)"
               R"({"enabled":true,"targetType":"gem_blue","targetValue":1}])",
               grid);
  EXPECT_EQ(game->State()["engine"], "layered");
  // The classic grid is no board of this engine's: nothing finds it through the scene's UI manager.
  EXPECT_FALSE(UiManager::Instance()->GridCtrl);
  const Json played = game->Execute("play 30");
  EXPECT_EQ(played["outcome"].As<std::string>(), "won") << game->State().Dump();
  EXPECT_EQ(game->State()["board"][56].As<int>(), 0);
}

}  // namespace
}  // namespace Kestrel
