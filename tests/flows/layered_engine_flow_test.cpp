// Games played on the layered engine, which the remote flag turns on for every classic and journey game: to the end
// and again, through the revive, across a kill and from one engine to the other, and under the checker that plays it
// beside the classic one.
#include "engine/di/lifetime_scope.h"
#include "engine/io/files.h"
#include "engine/ui/input.h"
#include "engine/ui/particles.h"
#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/classic_state.h"
#include "gameplay/core/game_persistence_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/presentation/visuals/visual_layer.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/session/game_failed.h"
#include "gameplay/session/layered/gameplay_runtime.h"
#include "gameplay/session/layered/ground_truth_checker.h"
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

// What a kill while a move's clips play may bring back: the engine's game, the score and the streak as it keeps them.
std::string Settled(Driver& game) {
  const CompatibleSave save = IGameplayCompatibility::Instance()->GetSave();
  const Json state = game.State();
  return Json(JsonArray{state["board"], state["bank"], save.Score, save.StreakCount, save.StreakResetCounter,
                        save.MovesContributingToStreakCount, GameStates::Get().ShapesPlaced})
      .Dump();
}

// Drops the shape of that move, without waiting for the board to settle: whether its clips are playing.
bool StartAClearingMove(Driver& game, const Testing::BotMove& move) {
  const auto [from, to] = DragPath(move.slot, move.row, move.col);
  game.DragBetween(from, to);
  return IGameplayCompatibility::Instance()->AreAnimationsPlaying();
}

bool BankLeft() {
  const auto& shapes = Scenes::Get().Find<ShapeBankCtrl>()->GetCurrentShapes();
  return std::ranges::any_of(shapes, [](const auto& shape) { return !!shape; });
}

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
  // Up to the lobby, with `members` added to the remote configuration.
  void StartWithTheChecker(std::string_view members = {}) {
    // The checker is a developer option, which acts on debug installs only.
    Files::Write(options.remoteConfig,
                 fmt::format(R"({{"new_gameplay_system_enabled": true, "debug": {{"enabled": true}}{}{}}})",
                             members.empty() ? "" : ", ", members));
    Start([&] { analytics.Install(); });
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
    LifetimeScope::Root().Resolve<IDebugConfig>()->SetValue(GameplayDebugCategory::VerifyNewLogicWithOldLogic, true);
  }
  void StartUnderTheChecker() {
    StartWithTheChecker();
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

// A developer picks a kind with its letter and clicks a cell for a free block there: in debug mode alone.
TEST_F(LayeredEngineFlow, InDebugModeALetterAndAClickPlaceAFreeBlockOnTheCellClicked) {
  for (const bool debug : {false, true}) {
    Files::Write(options.remoteConfig,
                 fmt::format(R"({{"new_gameplay_system_enabled": true, "debug": {{"enabled": {}}}}})", debug));
    StartClassic();
    ASSERT_EQ(Engine(), "layered");
    std::vector<int> expected = game->State()["board"].As<std::vector<int>>();
    Input::Get().QueueLetter('n');
    game->RunFrames(2);
    const Rect grid = IGameplayCompatibility::Instance()->GetGridWorldRect();
    game->TapAt(grid.At({2.3f / kBoardSize, 0.4f / kBoardSize}));  // Low in the bottom row's third cell.
    game->Wait(1);
    const std::vector<int> board = game->State()["board"].As<std::vector<int>>();
    if (debug) {
      EXPECT_GT(board[56 + 2], 0);
      expected[56 + 2] = board[56 + 2];
    }
    EXPECT_EQ(board, expected) << "debug mode " << debug;
    EXPECT_EQ(game->State()["faults"].As<int>(), 0);
    Quit();
  }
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

// The move that loses is not kept, on either engine: a game killed during the revive offer comes back one move before
// its end, with the shape to place again.
TEST_F(LayeredEngineFlow, AKillDuringTheReviveOfferRestoresTheMoveBeforeTheEnd) {
  for (const bool layered : {false, true}) {
    UseLayeredEngine(layered);
    StartClassic();
    ASSERT_TRUE(Await(GetRewardedVideoAdAvailableQry::Execute));
    Testing::SaveALostClassicGame();
    Enter(GameModes::Classic);
    const std::string before = GameSnapshot();
    Drag(*game, 0, 0, 0);
    ASSERT_TRUE(AwaitButton("Revive")) << layered;
    Kill();
    StartClassic();
    EXPECT_EQ(Engine(), layered ? "layered" : "classic");
    EXPECT_EQ(GameSnapshot(), before) << layered;
    EXPECT_FALSE(game->CanTap("Revive")) << layered;
  }
}

// A continued game whose score passes a best, as after a kill before the best was written or once a period's best has
// lapsed, carries that record from the game that saved it: this one has beaten none yet, so that its end does not
// call itself a new record unless it scores past one. It used to on the layered engine, whose board shows the
// restored score only as its clips start.
TEST_F(LayeredEngineFlow, AContinuedGameHasBeatenNoBestYet) {
  for (const bool layered : {false, true}) {
    UseLayeredEngine(layered);
    StartClassic();
    Testing::SaveALostClassicGame(500);
    for (const ScoreTypes period : kScorePeriods) ScoreState::SetScoreForType(period, 400);
    Enter(GameModes::Classic);
    ASSERT_EQ(ScoreState::GetCurrentScore(), 500) << layered;
    EXPECT_EQ(ScoreState::BestEverScore(), 500) << layered;
    EXPECT_EQ(GameFailedCtrl::ScoreTypeAchievedThisGame(), ScoreTypes::None) << layered;
  }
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
// left it, unless the move emptied the bank, which is kept with the bank dealt after it: then the game comes back
// before the move, with the shape that made it, and no other bank is dealt.
TEST_F(LayeredEngineFlow, AKillWhileAMovesClipsPlayRestoresTheGameAfterItOrBeforeABanksLastMove) {
  StartClassic();
  int kills = 0, killsWithABank = 0;
  for (int move = 0; move < 80 && (kills < 3 || killsWithABank == 0 || killsWithABank == kills); ++move) {
    const std::optional<Testing::BotMove> next = NextMove(*game);
    ASSERT_TRUE(next) << "the game ended before three clearing moves";
    game->Wait(1);  // Past the bank's refresh.
    const std::string before = Settled(*game);
    // Blocks land at once; only a move that clears plays clips.
    if (!StartAClearingMove(*game, *next)) continue;
    const bool bankLeft = BankLeft();
    const std::string after = Settled(*game);
    Kill();
    StartClassic();
    ++kills;
    killsWithABank += bankLeft;
    EXPECT_EQ(Settled(*game), bankLeft ? after : before) << "move " << move;
  }
  EXPECT_GE(kills, 3);
  EXPECT_GT(killsWithABank, 0);
  EXPECT_LT(killsWithABank, kills);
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

// A game under the checker: a seeded classic game, new or on a pre-seeded board, or a journey level; and whether it is
// killed halfway and continued from its save.
struct CheckedGame {
  std::string name;
  std::uint64_t seed = 1;
  bool preSeeded = false;
  int journeyLevel = -1;  // Of the served journey, from 0; none for a classic game.
  std::string levels;     // A journey of its own, served in place of the shipped one, whose first level is played.
  bool continued = false;
  std::string unchecked;  // The kind of a level that is not checked, whose line is logged once for each game scene.
  bool runsLong = true;   // Its seed is known to play all the moves asked; another seed may win or lose sooner.
};

struct CheckerFlow : LayeredEngineFlow, testing::WithParamInterface<CheckedGame> {
  static constexpr int kMoves = 12;

  void EnterTheGame(bool again) {
    const CheckedGame& game = GetParam();
    if (!game.levels.empty()) {
      ServeJourney(game.levels);
      Run("reach journey");
    } else if (game.journeyLevel >= 0) {
      Run(again ? std::string("reach journey") : fmt::format("reach journey {}", game.journeyLevel));
    } else {
      // Every new classic game is dealt one of the configured boards, as the server's settings can have it.
      if (const auto& rules = ClassicState::Get().ClassicData->preSeedConfig; game.preSeeded) {
        rules->classicGamesBeforePreSeedMin = rules->classicGamesBeforePreSeedMax = 0;
        rules->totalClassicGamesRequiredForPreSeededGrids = 0;
      }
      Enter(GameModes::Classic);
    }
  }
  // The comparisons that the driver says the checker has made in this game.
  int Comparisons() const { return game->State()["compared"].As<int>(); }
  // The checker's report of a difference, with both boards.
  std::string Report() const {
    const auto found = std::ranges::find_if(log, [](const std::string& line) { return Contains(line, "[EXPECTED]"); });
    return found == log.end() ? "" : "\n" + *found;
  }
};

// Every move is compared, past the checker's delay; besides, the shadow's board is the classic one after each.
TEST_P(CheckerFlow, FindsBothEnginesAgreeingAfterEveryMove) {
  const CheckedGame& played = GetParam();
  options.seed = played.seed;
  StartWithTheChecker();
  EnterTheGame(false);
  ASSERT_EQ(Engine(), "both");
  EXPECT_EQ(ClassicState::Get().IsPreSeededClassicGame, played.preSeeded);
  int moves = 0, compared = 0, made = Comparisons();
  for (; moves < kMoves && Play(*game, 1) == 1; ++moves) {
    game->Wait(1);
    const bool restarted = played.continued && moves == kMoves / 2;
    if (restarted) {
      const auto board = [&] {
        const Json state = game->State();
        return Json(JsonArray{state["board"], state["layers"], state["bank"]}).Dump();
      };
      const std::string before = board();
      Kill();
      StartWithTheChecker();
      EnterTheGame(true);
      ASSERT_EQ(Engine(), "both");
      ASSERT_EQ(board(), before) << "the game continues as saved";
      made = Comparisons();
    }
    const auto* checker = dynamic_cast<const Layered::CombinedGameplayRuntimeWithOldSystemAsGroundTruth*>(
        IGameplayCompatibility::Instance().Get());
    if (!checker) break;
    // A board clear's celebration holds the next move back for a while; a level won or a game lost is over.
    ASSERT_TRUE(Await([] { return IsAwaitingMove() || Outcome() != "going"; })) << "move " << moves;
    if (!IsAwaitingMove()) break;
    ASSERT_FALSE(checker->WasAMismatchDetected()) << "move " << moves << Report();
    if (!played.unchecked.empty()) continue;
    ASSERT_EQ(checker->BoardText(*checker->newLogic), checker->BoardText(*checker->oldLogic)) << "move " << moves;
    if (!restarted) EXPECT_GT(Comparisons(), made) << "move " << moves << " was not compared";
    made = Comparisons();
    ++compared;
  }
  if (played.runsLong)
    EXPECT_GE(moves, played.journeyLevel < 0 && played.levels.empty() ? kMoves : 6);
  else if (moves < kMoves)
    EXPECT_NE(Outcome(), "going") << "the game stopped after " << moves << " moves while still on";
  EXPECT_GT(moves, 0);
  // A classic game's save keeps whether its board was pre-seeded, which a continued game reads back.
  if (played.journeyLevel < 0 && played.levels.empty() && Outcome() == "going") {
    const auto saved = GamePersistenceState::GetClassicGamePersistenceDataModel();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->preSeededClassicGrid, played.preSeeded);
  }
  EXPECT_FALSE(Logged("checks have been disabled"));
  EXPECT_FALSE(Logged("Board state mismatch"));
  EXPECT_FALSE(Logged("do not agree"));
  const std::string uncheckedLine = "Level contains a mechanic (" + played.unchecked + ") which has checks disabled";
  const auto unchecked =
      std::ranges::count_if(log, [&](const std::string& line) { return Contains(line, uncheckedLine); });
  EXPECT_EQ(unchecked, played.unchecked.empty() ? 0 : 1 + played.continued);
  EXPECT_EQ(compared > 0, played.unchecked.empty());
}

// Levels of their own. Where the served journey's levels start with apples in the air or on the bottom row, the classic
// engine lets them fall as the level starts and the layered engine at the first move; and the classic engine hits the
// boxes of a line with an x2 block twice, the layered engine once. These keep apples at rest and x2 blocks apart from
// boxes.
constexpr std::string_view kMultiplierLevel =
    R"({"levels":[{"id":"x2","x2Config":{"enabled":true},"goals":{"targets":[{"enabled":true,"targetType":"scor)"
    R"(e","targetValue":9000}],"grid":["0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0",)"
    R"("0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","aa|ea","0",)"
    R"("0","0","0","0","0","aa","aa","aa","0","0","aa|ea","aa","0","aa","aa","aa","aa","0","aa","aa","aa"]}}]})";
// Vines, with no flower to plant more.
constexpr std::string_view kVineLevel =
    R"({"levels":[{"id":"vines","goals":{"targets":[{"enabled":true,"targetType":"score","targetValue":9000}],")"
    R"(grid":["0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0",")"
    R"(0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","ha","ha")"
    R"(,"0","0","0","0","0","0","aa","aa","aa","aa","aa","aa","aa","0"]}}]})";
constexpr std::string_view kAppleLevel =
    R"({"levels":[{"id":"apples","goals":{"targets":[{"enabled":true,"targetType":"apple_red","targetValue":5}])"
    R"(,"grid":["0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0")"
    R"(,"0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","0","ma","0","0","0","0","0","0","ab",")"
    R"(ab","0","0","0","ma","ab","0","ab","ab","ab","0","ab","ab","ab","ab"]}}]})";

// Each kind of game once; QUENDRIX_CHECKER_SEEDS=N plays every kind again with N more seeds, for a longer run.
std::vector<CheckedGame> CheckedGames() {
  std::vector<CheckedGame> games{
      CheckedGame{.name = "ClassicSeed3", .seed = 3},
      CheckedGame{.name = "ClassicSeed8", .seed = 8},
      CheckedGame{.name = "PreSeededClassic", .seed = 5, .preSeeded = true},
      CheckedGame{.name = "ContinuedClassic", .seed = 4, .continued = true},
      CheckedGame{.name = "GemLevel", .seed = 2, .journeyLevel = 4},
      CheckedGame{.name = "FireworksLevel", .seed = 2, .journeyLevel = 6},
      CheckedGame{.name = "BoxLevel", .seed = 2, .journeyLevel = 9},
      CheckedGame{.name = "BalloonLevel", .seed = 2, .journeyLevel = 10},
      CheckedGame{.name = "ContinuedGemLevel", .seed = 3, .journeyLevel = 18, .continued = true},
      CheckedGame{.name = "AppleLevel", .seed = 2, .levels = std::string(kAppleLevel)},
      CheckedGame{
          .name = "ContinuedMultiplierLevel", .seed = 3, .levels = std::string(kMultiplierLevel), .continued = true},
      CheckedGame{.name = "CrateLevel", .seed = 2, .journeyLevel = 33, .unchecked = "AppleCrate"},
      CheckedGame{.name = "ButterflyLevel", .seed = 2, .journeyLevel = 12, .unchecked = "Butterfly"},
      CheckedGame{.name = "FlowerLevel", .seed = 2, .journeyLevel = 14, .unchecked = "Flower"},
      CheckedGame{.name = "CurtainLevel", .seed = 2, .journeyLevel = 27, .unchecked = "Curtain"},
      CheckedGame{.name = "VineLevel", .seed = 2, .levels = std::string(kVineLevel), .unchecked = "Vine"}};
  const char* seeds = std::getenv("QUENDRIX_CHECKER_SEEDS");
  const int kinds = std::ssize(games);
  for (int round = 1; seeds && round <= std::atoi(seeds); ++round)
    for (int kind = 0; kind < kinds; ++kind) {
      CheckedGame game = games[kind];
      game.seed = 100 * round + kind;
      game.name += fmt::format("_Reseeded{}", game.seed);
      game.runsLong = false;
      games.push_back(std::move(game));
    }
  return games;
}

INSTANTIATE_TEST_SUITE_P(EachKindOfGame, CheckerFlow, testing::ValuesIn(CheckedGames()),
                         [](const auto& info) { return info.param.name; });

// A mechanic level of the served journey on the layered engine alone, since the checker leaves these unchecked.
struct ServedLevel {
  std::string name;
  int level = 0;  // From 0.
};

struct LayeredLevelFlow : LayeredEngineFlow, testing::WithParamInterface<ServedLevel> {
  void EnterTheLevel() {
    Start();
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
    Run(fmt::format("reach journey {}", GetParam().level));
    ASSERT_EQ(Engine(), "layered");
  }
  // What the saved level must bring back: the board, its mechanic layers, the bank, the goals and the streak.
  std::string LevelSnapshot() const {
    const Json state = game->State();
    const CompatibleSave save = IGameplayCompatibility::Instance()->GetSave();
    return Json(JsonArray{state["board"], state["layers"], state["bank"], state["goals"], save.StreakCount,
                          save.StreakResetCounter, save.MovesContributingToStreakCount, GameStates::Get().ShapesPlaced})
        .Dump();
  }
  std::string Title(std::string_view how) const { return fmt::format("Level {} {}", GetParam().level + 1, how); }
  // The random bot's move on the cells that the state shows taken: blocks, and all that a layer holds but vines, which
  // lie under the blocks.
  std::optional<Testing::BotMove> RandomMove(Random& random) const {
    const Json state = game->State();
    Testing::BotPosition position;
    for (int cell = 0; cell < kBoardCells; ++cell) {
      bool taken = state["board"][cell].As<int>() != 0;
      for (const auto& [kind, values] : state["layers"].Entries())
        taken |= kind != "Vine" && values[cell].As<int>() != 0;
      if (taken) position.filled |= CellMask(cell / kBoardSize, cell % kBoardSize);
    }
    for (int slot = 0; slot < ShapeBankCtrl::kSlots; ++slot)
      if (const Json shape = state["bank"][slot]; !shape.IsNull())
        position.bank[slot] =
            ShapeMask(shape["cells"].As<std::vector<int>>(), shape["rows"].As<int>(), shape["cols"].As<int>());
    return Testing::RandomMove(position, random);
  }
  static bool AllGoalsMet(const Json& goals) {
    return std::ranges::all_of(goals.Items(), [](const Json& goal) { return goal["left"].As<int>() == 0; });
  }
};

// Killed on its way, it comes back as saved; won, its goals are met, the end screen says so and the journey moves on
// to the next level, which starts afresh.
TEST_P(LayeredLevelFlow, IsContinuedAndWon) {
  EnterTheLevel();
  ASSERT_EQ(Play(*game, 3), 3);
  const std::string saved = LevelSnapshot();
  Kill();
  EnterTheLevel();
  EXPECT_EQ(LevelSnapshot(), saved);

  const Json played = Run("play 400");
  ASSERT_EQ(played["outcome"].As<std::string>(), "won") << game->State().Dump();
  EXPECT_TRUE(AllGoalsMet(game->State()["goals"])) << game->State()["goals"].Dump();
  ASSERT_TRUE(AwaitButton("NextLevel"));
  EXPECT_TRUE(game->Shows(Title("complete!")));
  EXPECT_EQ(game->State()["journey"]["level"].As<int>(), GetParam().level + 1);
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
  game->Tap("NextLevel");
  Run("reach journey");
  EXPECT_EQ(game->State()["journey"]["level"].As<int>(), GetParam().level + 1);
  EXPECT_EQ(game->State()["score"].As<int>(), 0);
}

// Lost by random moves with goals still open, it is offered again from its start.
TEST_P(LayeredLevelFlow, IsLostAndRetried) {
  EnterTheLevel();
  const Json goals = game->State()["goals"];
  Random random(GetParam().level);
  for (int move = 0; move < 200 && Outcome() == "going"; ++move) {
    ASSERT_TRUE(NextMove(*game) || Outcome() != "going");  // The player's turn.
    if (Outcome() != "going") break;
    const std::optional<Testing::BotMove> next = RandomMove(random);
    ASSERT_TRUE(next);
    Drag(*game, next->slot, next->row, next->col);
  }
  ASSERT_EQ(Outcome(), "lost");
  EXPECT_FALSE(AllGoalsMet(game->State()["goals"]));
  ASSERT_TRUE(Await([&] {
    if (game->CanTap("NoThanks")) game->Tap("NoThanks");
    return game->CanTap("Retry");
  }));
  EXPECT_TRUE(game->Shows(Title("failed")));
  game->Tap("Retry");
  Run("reach journey");
  EXPECT_EQ(game->State()["journey"]["level"].As<int>(), GetParam().level);
  EXPECT_EQ(game->State()["score"].As<int>(), 0);
  EXPECT_EQ(game->State()["goals"].Dump(), goals.Dump());
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// Flowers that plant vines; three-layer boxes among x2 blocks; a lidded crate of apples.
INSTANTIATE_TEST_SUITE_P(EachMechanic, LayeredLevelFlow,
                         testing::Values(ServedLevel{"Vines", 29}, ServedLevel{"Multipliers", 25},
                                         ServedLevel{"Crate", 33}),
                         [](const auto& info) { return info.param.name; });

// The lidded crate's apples arc out of it onto their cells, where the view draws them after every move: none stays
// drawn on the crate, and no transition that the rules command of an apple lacks its handler.
TEST_F(LayeredEngineFlow, ACratesApplesLandOnTheirCells) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  Run("reach journey 33");
  ASSERT_EQ(Engine(), "layered");
  const auto rounded = [](Vec2 position) { return std::pair(std::lround(position.x), std::lround(position.y)); };
  int seen = 0;
  for (int move = 0; move < 60 && Outcome() == "going"; ++move) {
    Run("play 1");
    ASSERT_TRUE(Await([] { return !IGameplayCompatibility::Instance()->AreAnimationsPlaying(); }));
    const auto& view = Scenes::Get().Find<Visuals::VisualLayer>()->Facade();
    std::set<std::pair<long, long>> cells, drawn;
    const Json apples = game->State()["layers"]["Apple"];
    for (int cell = 0; !apples.IsNull() && cell < kBoardCells; ++cell)
      if (apples[cell].As<int>() != 0) cells.insert(rounded(view.GetCellCanvasPosition({cell})));
    view.ForEachTile([&](Visuals::Tile& tile) {
      if (tile.Type == MechanicBlockTypes::Apple) drawn.insert(rounded(tile.GetCanvasPosition()));
    });
    EXPECT_EQ(drawn, cells) << "move " << move;
    seen += static_cast<int>(cells.size());
  }
  EXPECT_GT(seen, 0) << "no apple left the crate";
  EXPECT_FALSE(Logged("requires a handle of type"));
}

struct LayeredJourneyFlow : Testing::OneLevelJourneyFlow {
  LayeredJourneyFlow() {
    options.remoteConfig = temp.path / "layered-engine.json";
    Files::Write(options.remoteConfig, R"({"new_gameplay_system_enabled": true})");
  }
  // Two levels of that score goal on an empty board, so that the first one's win leaves a level to play.
  void StartScoreLevels(int goal) {
    const auto level = [&](std::string_view id) {
      return fmt::format(
          R"({{"id":"{}","goals":{{"targets":[{{"enabled":true,"targetType":"score","targetValue":{}}}],"grid":[{}]}}}})",
          id, goal, Join(std::vector<std::string>(kBoardCells, R"("0")"), ","));
    };
    levels = fmt::format(R"({{"levels":[{},{}]}})", level("first"), level("second"));
    StartAgain();
  }
  bool FirstLevelWon() const { return game->State()["journey"]["level"].As<int>() == 1; }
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

// A score level keeps the engine's score with each move, which reaches the screen only as the move's clips play: a kill
// meanwhile brings the move back with its points. The move that reaches the goal wins the level, and is not kept: a
// kill during its clips comes back with the level won or before that move, never after it with the level still open.
TEST_F(LayeredJourneyFlow, AScoreLevelKeepsTheEnginesScoreButNotTheMoveThatReachesItsGoal) {
  constexpr int kGoal = 150;
  StartScoreLevels(kGoal);
  int kept = 0;
  bool reached = false,
       again = false;  // Again: the move is made again after a kill that brought back the game before it.
  for (int move = 0; move < 80 && !reached; ++move) {
    const std::optional<Testing::BotMove> next = NextMove(*game);
    ASSERT_TRUE(next) << "the level ended before its goal was reached";
    game->Wait(1);  // Past the bank's refresh.
    const std::string before = Settled(*game);
    if (!StartAClearingMove(*game, *next) || std::exchange(again, false)) continue;
    reached = IGameplayCompatibility::Instance()->GetSave().Score >= kGoal;
    const bool keeps = BankLeft() && !reached;
    const std::string after = Settled(*game);
    Kill();
    StartAgain();
    if (reached && FirstLevelWon()) break;
    EXPECT_EQ(Settled(*game), keeps ? after : before) << "move " << move;
    kept += keeps;
    again = !keeps;
  }
  EXPECT_GT(kept, 0);
  ASSERT_TRUE(reached);
}

// A level of 105 points continued at 100, on a board whose bottom row lacks only its first cell, with a dot in the
// bank: the dot there clears the row and reaches the goal, and the level is won once the clear's clips have played.
// That move is not kept: killed at any write of it, the level comes back won, or before the move, never after it with
// the level still open.
TEST_F(LayeredJourneyFlow, AKillAtAnyWriteOfTheMoveThatReachesTheScoreGoalLeavesTheLevelWonOrBeforeIt) {
  StartScoreLevels(105);
  Run("reach lobby");
  GamePersistenceDataModel saved{.journeyLevelGuid = JourneyLevel::Get().UniqueId(),
                                 .gameState = GameStateDTO{.brc = 2},
                                 .scoreState = ScoreStateDTO{100}};
  for (int cell = 0; cell < kBoardCells; ++cell) saved.gridData.push_back(cell > kBoardCells - kBoardSize);
  saved.shapesBank = ParseJson<ShapeBankDTO>(R"({"shapes": [{"shapeGuid": "Dot_0", "rows": 1, "cols": 1,
      "shapeData": [1]}, {"shapeGuid": "SquareTwo_0", "rows": 2, "cols": 2, "shapeData": [2, 2, 2, 2]}, null]})");
  GamePersistenceState::SaveJourney(std::make_shared<GamePersistenceDataModel>(saved));
  Run("reach journey");
  const std::string before = Settled(*game);
  int open = 0;
  bool won = false;
  for (int write = 1; write < 200 && !won; ++write) {
    const bool killed = KilledAtWrite(write, [&] { Drag(*game, 0, kBoardSize - 1, 0); });
    StartAgain();
    won = FirstLevelWon();
    if (!killed) break;
    if (won) continue;
    ++open;
    EXPECT_EQ(Settled(*game), before) << "killed at write " << write;
  }
  EXPECT_TRUE(won);
  EXPECT_GT(open, 0);
}

// A journey move on a saved level whose bottom row lacks only its first cell, with a dot in the bank: the dot there
// clears the row. Killed at any write of that move, the level comes back before it or after it, and with the bank that
// the player has at that point in a game that nothing interrupted: the one before, or the one after, which is dealt
// anew when the dot was the bank's last shape. A kill never deals another bank.
TEST_F(LayeredJourneyFlow, AKillAtAnyWriteOfAJourneyMoveNeverDealsAnotherBank) {
  const std::pair<std::string_view, std::string_view> banks[] = {
      {"a shape left", R"({"shapes": [{"shapeGuid": "Dot_0", "rows": 1, "cols": 1, "shapeData": [3]},
          {"shapeGuid": "SquareTwo_0", "rows": 2, "cols": 2, "shapeData": [5, 5, 5, 5]}, null]})"},
      {"the bank's last shape", R"({"shapes": [{"shapeGuid": "Dot_0", "rows": 1, "cols": 1, "shapeData": [3]},
          null, null]})"},
  };
  StartScoreLevels(10000);
  Run("reach lobby");
  const std::string level = JourneyLevel::Get().UniqueId();
  const auto seed = options.seed;
  const auto clock = options.clock;
  for (const auto& [name, bank] : banks) {
    SCOPED_TRACE(name);
    Quit();
    Start();
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
    GamePersistenceDataModel saved{
        .journeyLevelGuid = level, .gameState = GameStateDTO{.brc = 2}, .scoreState = ScoreStateDTO{100}};
    for (int cell = 0; cell < kBoardCells; ++cell) saved.gridData.push_back(cell > kBoardCells - kBoardSize);
    saved.shapesBank = ParseJson<ShapeBankDTO>(bank);
    GamePersistenceState::SaveJourney(std::make_shared<GamePersistenceDataModel>(saved));
    Keep("saved");
    const auto fromTheSavedMove = [&] {
      Restore("saved");
      options.seed = seed;
      options.clock = clock;
      StartAgain();
    };
    const auto move = [&] {
      Drag(*game, 0, kBoardSize - 1, 0);
      game->Wait(2);  // Past the bank's refresh and its deal.
    };
    fromTheSavedMove();
    const std::string before = Settled(*game);
    move();
    const std::string after = Settled(*game);
    ASSERT_NE(after, before);
    int kills = 0, keptBefore = 0, keptAfter = 0;
    for (int write = 1; write < 200; ++write) {
      fromTheSavedMove();
      if (!KilledAtWrite(write, move)) break;
      ++kills;
      StartAgain();
      const std::string found = Settled(*game);
      keptBefore += found == before;
      keptAfter += found == after;
      EXPECT_TRUE(found == before || found == after) << "killed at write " << write << ":\n"
                                                     << found << "\nnot before:\n"
                                                     << before << "\nnor after:\n"
                                                     << after;
    }
    EXPECT_GT(keptBefore, 0);
    EXPECT_GT(keptAfter, 0);
    EXPECT_GT(kills, 2);
  }
}

}  // namespace
}  // namespace Kestrel
