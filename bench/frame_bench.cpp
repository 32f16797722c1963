// What frames cost: with the player doing nothing, in a game, during a move, and from launch.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "bench/running_game.h"
#include "bench/statistics.h"
#include "engine/audio/audio.h"
#include "engine/di/lifetime_scope.h"
#include "engine/io/files.h"
#include "engine/net/http.h"
#include "engine/render/draw_list.h"
#include "engine/ui/input.h"
#include "engine/ui/stage.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/game_persistence_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/powerups_gameplay_state.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/scoring/top_score.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/corvane_analytics_tracker.h"
#include "kit/analytics/pipeline.h"
#include "kit/analytics/pipeline/analytics_pipeline.h"
#include "kit/analytics/pipeline/platform_analytics_proxy.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"
#include "meta/leagues/core/league_lifecycle.h"
#include "meta/leagues/core/league_state.h"
#include "shared/debug/debug_options.h"
#include "shared/services/ad_requests.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

using Clock = std::chrono::steady_clock;

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void IdleFrame(benchmark::State& state) {
  RunningGame game;
  for (auto _ : state) game.driver.RunFrames();
}
BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond);

void ListDrawing(benchmark::State& state) {
  RunningGame game;
  DrawList list;
  for (auto _ : state) {
    list.Clear();
    DrawScenes(list);
  }
}
BENCHMARK(ListDrawing)->Unit(benchmark::kMicrosecond);

// A debug install, whose diagnostic labels are on by default.
void DebugInstall() { Corvane::SDK::RemoteConfig().SetLocalOverrides(R"({"debug": {"enabled": true}})"); }

// A frame of a game in progress, drawn and finished. Run alone, the peak memory is the game's.
void FrameOf(benchmark::State& state, const std::function<void()>& prepare, std::string_view remoteConfig = {}) {
  DrawnGame game(prepare, remoteConfig);
  int drawCalls = 0;
  for (auto _ : state) drawCalls = game.Frame();
  state.counters["draw_calls"] = drawCalls;
  state.counters["filled_screens"] = FilledScreens();
  state.counters["peak_mb"] = PeakMegabytes();
}
void Frame(benchmark::State& state) { FrameOf(state, {}); }
BENCHMARK(Frame)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FrameOf, debug_texts, DebugInstall)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FrameOf, layered, {}, kLayeredEngine)->Unit(benchmark::kMillisecond);

// The game's own part of that frame: the update, the layout and the batching into a list.
void FrameUpdateOf(benchmark::State& state, const std::function<void()>& prepare, std::string_view remoteConfig = {}) {
  DrawnGame game(prepare, remoteConfig);
  DrawList list;
  for (auto _ : state) {
    game.driver.RunFrames();
    list.Clear();
    DrawScenes(list);
  }
  state.counters["batches"] = list.BatchCount();
}
void FrameUpdate(benchmark::State& state) { FrameUpdateOf(state, {}); }
BENCHMARK(FrameUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameUpdateOf, debug_texts, DebugInstall)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrameUpdateOf, layered, {}, kLayeredEngine)->Unit(benchmark::kMicrosecond);

// Registers a row whose five iterations are each timed by the benchmark itself, in milliseconds.
void RegisterFiveTimed(const std::string& name, std::function<void(benchmark::State&)> run) {
  benchmark::RegisterBenchmark(name.c_str(), std::move(run))
      ->Iterations(5)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

// The frames of a journey game while the shuffle, the magnet or the tornado plays, drawn as a window of a phone's size
// would draw them: each iteration is one use, timed by its slowest frame, on the board that a move before it left. The
// first level is won after a few. The frame of the press and the frame that completes the use each save the game and
// the inventory, as a move's last frame does, so they are reported apart from the animation's. The frames take what
// the file worker has done and wait for none of it, as the game's do on the real clock. `remoteConfig` as
// `BenchOptions` takes it.
void PowerupFrame(benchmark::State& state, std::string_view powerupID, std::string_view remoteConfig = {}) {
  const Testing::TempFolder temp;
  Files::CreateFolder(temp.path / "files/powerups");
  Files::Write(temp.path / "files/powerups/powerups-progression.json",
               fmt::format(R"({{"powerupsSaveData":{{"{0}":{{"powerupID":"{0}","unlocked":true,"unlockWasShown":true,)"
                           R"("amountOwned":999}}}}}})",
                           powerupID));
  Platform::Offscreen offscreen{kPhonePixels};
  Driver driver(BenchOptions(temp, remoteConfig));
  DrawTitleCard(driver, offscreen);
  driver.Wait(15 - kTitleSeconds);  // For the remote records, without which no power-up shows.
  Reach(driver, Destination::Journey);
  Files::WaitForResultsEachFrame(false);
  offscreen.Draw();
  const auto drawn = [&] {
    const auto start = Clock::now();
    driver.RunFrames();
    const int calls = offscreen.Draw();
    return std::pair(MillisecondsSince(start), calls);
  };
  std::vector<double> slowest, median, saving;
  int mostCalls = 0;
  for (auto _ : state) {
    Play(driver, 1);
    const auto tappable = ListTappable();
    const auto button = std::ranges::find(tappable, powerupID, &Tappable::name);
    if (button == tappable.end())
      return state.SkipWithError(("the power-up's button cannot be pressed: " + driver.State().Dump()).c_str());
    Input::Get().QueuePointerDown(button->point);
    drawn();
    Input::Get().QueuePointerUp(button->point);
    std::vector<double> frames;
    do {
      const auto [ms, calls] = drawn();
      frames.push_back(ms);
      mostCalls = std::max(mostCalls, calls);
    } while (PowerupsGameplayState::Get().ActivePowerup && frames.size() < 600);
    if (frames.size() < 30) return state.SkipWithError("the power-up did not play");
    saving.insert(saving.end(), {frames.front(), frames.back()});
    const std::vector<double> animation(frames.begin() + 1, frames.end() - 1);
    slowest.push_back(Percentile(animation, 1));
    median.push_back(Percentile(animation, 0.5));
    state.SetIterationTime(slowest.back() / 1000);
  }
  state.counters["median_ms"] = Percentile(median, 0.5);
  state.counters["max_ms"] = Percentile(slowest, 1);
  state.counters["saving_max_ms"] = Percentile(saving, 1);
  state.counters["draw_calls"] = mostCalls;
}
const bool kPowerupRowsRegistered = [] {
  constexpr struct {
    const char* name;
    std::string_view powerupID, remoteConfig;
  } kUses[] = {{"shuffle", "powerup-shuffle", {}},
               {"magnet", "powerup-magnet", {}},
               {"tornado", "powerup-bank-tornado", {}},
               {"shuffle_layered", "powerup-shuffle", kLayeredEngine},
               {"magnet_layered", "powerup-magnet", kLayeredEngine},
               {"tornado_layered", "powerup-bank-tornado", kLayeredEngine}};
  for (const auto& use : kUses)
    RegisterFiveTimed(fmt::format("PowerupFrame/{}", use.name),
                      [use](benchmark::State& state) { PowerupFrame(state, use.powerupID, use.remoteConfig); });
  return true;
}();

// Whether this move clears lines with the last shape of the bank, so that a new bank is dealt.
bool ClearsAndDeals(const Testing::BotMove& move) {
  const ShapeBankCtrl& bank = *Scenes::Get().Find<ShapeBankCtrl>();
  const auto& shapes = bank.GetCurrentShapes();
  if (std::ranges::count_if(shapes, [](const auto& shape) { return bool(shape); }) != 1) return false;
  const DraggableShapeCtrl& shape = *shapes[move.slot];
  const BoardMask placed = ShapeMask(shape.Data, shape.Rows, shape.Cols) << (move.row * kBoardSize + move.col);
  return FullLines(FilledCells(IGameplayCompatibility::Instance()->GetBaseLayerCellValues()) | placed) != 0;
}

// Runs and times a drawn game's frames, whole, and keeps the slowest of their two parts: the game's update as the main
// thread's own processor time (which leaves out the file worker and any other program on the core), and the drawing
// with the driver as wall-clock time.
struct FrameParts {
  double ownMax = 0, drawingMax = 0;

  double operator()(DrawnRunningGame& game) {
    const auto start = Clock::now();
    const double startOwn = ThreadMilliseconds();
    game.driver.RunFrames();
    ownMax = std::max(ownMax, ThreadMilliseconds() - startOwn);
    const double updated = MillisecondsSince(start);
    game.offscreen.Draw();
    const double whole = MillisecondsSince(start);
    drawingMax = std::max(drawingMax, whole - updated);
    return whole;
  }
  void Report(benchmark::State& state) const {
    state.counters["own_max_ms"] = ownMax;
    state.counters["drawing_max_ms"] = drawingMax;
  }
};

// The slowest of a move's frames, each run and timed by `drawn`: from the press, through an eight-frame drag, to the
// release and after it, for at least `framesAfterRelease` frames and until the board has settled.
double SlowestFrameOfMove(const Testing::BotMove& move, const std::function<double()>& drawn,
                          int framesAfterRelease = 90) {
  const auto [from, to] = DragPath(move.slot, move.row, move.col);
  Input& input = Input::Get();
  input.QueuePointerDown(from);
  double slowest = std::max(drawn(), drawn());
  constexpr int kDragFrames = 8;
  for (int frame = 1; frame <= kDragFrames; ++frame) {
    input.QueuePointerMove(Lerp(from, to, static_cast<float>(frame) / kDragFrames));
    slowest = std::max(slowest, drawn());
  }
  input.QueuePointerUp(to);
  // A move that ends the game leaves the game's scene, and its engine with it.
  const auto playing = [] {
    const auto& engine = IGameplayCompatibility::Instance();
    return engine && engine->AreAnimationsPlaying();
  };
  for (int frame = 0; frame < framesAfterRelease || playing(); ++frame) slowest = std::max(slowest, drawn());
  return slowest;
}

// The slowest frame of a move that clears lines, deals a new bank and saves the game: from the press until the board
// has settled. Each iteration is one such move of the same long game.
// Without trackers, the front end and the kit's pipeline take each event and hand it to nobody.
void WithoutTrackers() {
  Corvane::SDK::Analytics().SetTrackers({});
  Corvane::SDKCore::SetModule<Corvane::IAnalytics>(
      Corvane::AnalyticsBuilder(std::make_shared<Corvane::PlatformAnalyticsProxy>()).Build());
}

// With the overlays, on a debug install with both the board's and the shapes' switched on. On the layered engine the
// move lasts until its last clip has played.
// This week's league, come with the events, open from the first game and started, so that the games' counters count.
void OpenTheLeague() {
  const auto manager = LeaderboardsModule::LeagueManager::GetLeagueManager();
  std::optional<LeaderboardsModule::ActiveLeagueData> league = manager->LoadActiveLeague();
  if (!league) return;
  league->UnlockValue = 0;
  manager->SaveAsActive(*league);
  manager->StartCurrentLeague();
}

void WorstMoveFrame(benchmark::State& state, bool trackers, bool overlays = false, bool layered = false,
                    bool league = false) {
  DrawnGame game(overlays   ? DebugInstall
                 : trackers ? std::function<void()>()
                            : WithoutTrackers,
                 layered ? kLayeredEngine : "", league ? OpenTheLeague : std::function<void()>());
  if (league && !LifetimeScope::Root().Resolve<LeaderboardsModule::ILeagueStateProvider>()->IsLeagueInProgress())
    return state.SkipWithError("no league is in progress");
  const int leaguePoints = GameStates::Get().LeaderboardCollectedTiles;
  if (overlays) {
    const auto options = LifetimeScope::Root().Resolve<IDebugConfig>();
    options->SetValue(GameplayDebugCategory::ShowGameBoardDebugOverlay, true);
    options->SetValue(GameplayDebugCategory::ShowShapeDebugOverlay, true);
    game.Frame();
  }
  const auto save = [&] {
    return Files::Read(game.temp.path / "files/game-session-data/classic-game-session-data.json");
  };
  // Apart from the whole of each frame, the slowest of its two parts over all frames.
  FrameParts parts;
  const auto drawn = [&] { return parts(game); };
  std::vector<double> worst;
  for (auto _ : state) {
    std::optional<Testing::BotMove> move;
    while ((move = NextMove(game.driver)) && !ClearsAndDeals(*move))
      Drag(game.driver, move->slot, move->row, move->col);
    if (!move) return state.SkipWithError("the game ended before enough such moves");
    const auto saved = save();
    const double slowest = SlowestFrameOfMove(*move, drawn);
    if (save() == saved) return state.SkipWithError("the move was not saved");
    worst.push_back(slowest);
    state.SetIterationTime(slowest / 1000);
  }
  state.counters["median_ms"] = Percentile(worst, 0.5);
  state.counters["max_ms"] = Percentile(worst, 1);
  parts.Report(state);
  if (league) state.counters["league_points"] = GameStates::Get().LeaderboardCollectedTiles - leaguePoints;
}
BENCHMARK_CAPTURE(WorstMoveFrame, trackers_on, true)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstMoveFrame, league, true, false, false, true)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstMoveFrame, layered, true, false, true)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstMoveFrame, layered_league, true, false, true, true)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstMoveFrame, trackers_off, false)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstMoveFrame, overlays, true, true)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstMoveFrame, layered_overlays, true, true, true)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The slowest frame of the move that wins a fresh installation's first journey level: from the press until two
// seconds after the release, while the goals fill and the win comes up. Each iteration is that level played anew by
// the bot, every move drawn, on the real clock's file worker as the game's frames take it. Beside the slowest, the
// first level's first win in the process (`first_ms`) and the slowest of the winning moves' frames' two parts.
// `remoteConfig` as `BenchOptions` takes it.
void WinningMoveFrame(benchmark::State& state, std::string_view remoteConfig) {
  std::vector<double> worst;
  FrameParts winning;
  for (auto _ : state) {
    DrawnRunningGame game({}, remoteConfig);
    Reach(game.driver, Destination::Journey);
    if (IGameplayCompatibility::NewGameplay() != !remoteConfig.empty())
      return state.SkipWithError("the level was not played on the engine asked for");
    Files::WaitForResultsEachFrame(false);
    game.offscreen.Draw();
    FrameParts parts;
    const auto drawn = [&] { return parts(game); };
    double slowest = 0;
    for (int moves = 0; Outcome() == "going"; ++moves) {
      const std::optional<Testing::BotMove> move = NextMove(game.driver);
      if (!move || moves == 60) return state.SkipWithError("the first level was not won");
      parts = {};
      slowest = SlowestFrameOfMove(*move, drawn, 2 * Driver::kFramesPerSecond);
    }
    if (Outcome() != "won") return state.SkipWithError("the first level was lost");
    worst.push_back(slowest);
    winning = {std::max(winning.ownMax, parts.ownMax), std::max(winning.drawingMax, parts.drawingMax)};
    state.SetIterationTime(slowest / 1000);
  }
  state.counters["median_ms"] = Percentile(worst, 0.5);
  state.counters["max_ms"] = Percentile(worst, 1);
  state.counters["first_ms"] = worst.front();
  winning.Report(state);
}
void WinningMoveFrame(benchmark::State& state) { WinningMoveFrame(state, {}); }
BENCHMARK(WinningMoveFrame)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WinningMoveFrame, layered, kLayeredEngine)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The moves that end something in a classic game, each continued from a save as a restart reads it (some moves into a
// drawn game, its scene loaded again): the move that loses and brings the offer to continue, the first move after the
// player takes that offer, the move that beats the best score ever and the move that empties the board. Each is timed
// as `WorstMoveFrame` times its moves, from the press until two seconds after the release (four for the best
// score's celebration); each iteration is the
// same saved game again. `remoteConfig` as `BenchOptions` takes it.
enum class Ending { kReviveOffer, kAfterRevive, kTopScore, kBoardClear };

// A saved classic game of that score on a board of those cells, whose bank holds a dot and a 2×2 square.
void SaveClassicGame(BoardMask filled, int score) {
  GamePersistenceDataModel saved{.gameState = GameStateDTO{.brc = 9}, .scoreState = ScoreStateDTO{score}};
  for (int cell = 0; cell < kBoardCells; ++cell) saved.gridData.push_back(int(filled >> cell & 1));
  saved.shapesBank = ParseJson<ShapeBankDTO>(R"({"shapes": [
      {"shapeGuid": "Dot_0", "rows": 1, "cols": 1, "shapeData": [1]},
      {"shapeGuid": "SquareTwo_0", "rows": 2, "cols": 2, "shapeData": [2, 2, 2, 2]}, null]})");
  GamePersistenceState::SaveClassic(std::make_shared<GamePersistenceDataModel>(std::move(saved)));
}

void EndingMoveFrame(benchmark::State& state, Ending ending, std::string_view remoteConfig) {
  // A player with a game behind them, for whom a best score is worth celebrating from the first move that beats it.
  DrawnGame game({}, remoteConfig, [] { GameStats::Get().IncPlayerTotalPlaySessions(); });
  const bool revives = ending == Ending::kReviveOffer || ending == Ending::kAfterRevive;
  if (revives && !GetRewardedVideoAdAvailableQry::Execute()) return state.SkipWithError("no rewarded video is ready");
  // The dot at the top-left corner completes the first row of the two boards that clear it.
  constexpr BoardMask kChequered = 0x55AA55AA55AA55AA, kFirstRowButOne = RowMask(0) & ~CellMask(0, 0);
  // After the revive, the bank that it deals needs room to go on: on the last two rows every other column is open,
  // where no square fits either.
  constexpr BoardMask kLastTwoRows = RowMask(6) | RowMask(7), kOddColumns = 0xAAAAAAAAAAAAAAAA;
  const BoardMask board = ending == Ending::kReviveOffer   ? kChequered
                          : ending == Ending::kAfterRevive ? (kChequered & ~kLastTwoRows) | (kLastTwoRows & kOddColumns)
                          : ending == Ending::kTopScore    ? kFirstRowButOne | (RowMask(7) & kChequered)
                                                           : kFirstRowButOne;
  const auto celebrating = [] {
    const auto* popup = Scenes::Get().Find<TopScoreNotifyPopupCtrl>(Search::IncludeInactive);
    return popup && popup->popup->IsActive();
  };
  FrameParts parts;
  bool celebrated = false;
  const auto drawn = [&] {
    const double ms = parts(game);
    celebrated |= celebrating();
    return ms;
  };
  // The frames between two moves, drawn as a window draws them.
  const auto drawSeconds = [&](double seconds) {
    for (int frame = 0; frame < RoundToInt(seconds * Driver::kFramesPerSecond); ++frame) game.Frame();
  };
  std::vector<double> worst;
  for (auto _ : state) {
    Reach(game.driver, Destination::Classic);
    // Level with the best score ever, which the dot's clear then beats.
    SaveClassicGame(board, ending == Ending::kTopScore ? ScoreState::BestEverScore() : 0);
    GameStates::Get().SetGameMode(GameModes::Classic);
    Scenes::Get().Load(SceneNames::Game);
    drawSeconds(2);
    if (FilledCells(IGameplayCompatibility::Instance()->GetBaseLayerCellValues()) != board)
      return state.SkipWithError("the saved game was not continued");
    if (IGameplayCompatibility::NewGameplay() != !remoteConfig.empty())
      return state.SkipWithError("the saved game was not continued on the engine asked for");
    std::optional<Testing::BotMove> move = Testing::BotMove{.slot = 0, .row = 0, .col = 0};
    if (ending == Ending::kAfterRevive) {
      Drag(game.driver, 0, 0, 0);
      if (!game.driver.WaitUntil([&] { return game.driver.CanTap("Revive"); }))
        return state.SkipWithError("the lost game brought no offer to continue");
      game.driver.Tap("Revive");
      if (!game.driver.WaitUntil(IsAwaitingMove)) return state.SkipWithError("the revived game did not go on");
      drawSeconds(1);
      if (!(move = NextMove(game.driver))) return state.SkipWithError("no shape of the new bank fits");
    }
    celebrated = false;
    // The celebration comes a second after the drop and stays two more.
    const int seconds = ending == Ending::kTopScore ? 4 : 2;
    const double slowest = SlowestFrameOfMove(*move, drawn, seconds * Driver::kFramesPerSecond);
    if (ending == Ending::kAfterRevive && Outcome() != "going")
      return state.SkipWithError("the first move after the revive ended the game again");
    if (ending == Ending::kReviveOffer && !game.driver.CanTap("Revive"))
      return state.SkipWithError("the losing move brought no offer to continue");
    if (ending == Ending::kTopScore && !(celebrated && ScoreState::LastScoreType() == ScoreTypes::BestEver))
      return state.SkipWithError("the move beat no best score with a celebration");
    if (ending == Ending::kBoardClear && FilledCells(IGameplayCompatibility::Instance()->GetBaseLayerCellValues()))
      return state.SkipWithError("the move left blocks on the board");
    worst.push_back(slowest);
    state.SetIterationTime(slowest / 1000);
  }
  state.counters["median_ms"] = Percentile(worst, 0.5);
  state.counters["max_ms"] = Percentile(worst, 1);
  parts.Report(state);
}
const bool kEndingMovesRegistered = [] {
  constexpr std::pair<const char*, Ending> kEndings[] = {{"revive_offer", Ending::kReviveOffer},
                                                         {"after_revive", Ending::kAfterRevive},
                                                         {"top_score", Ending::kTopScore},
                                                         {"board_clear", Ending::kBoardClear}};
  for (const auto [name, ending] : kEndings) {
    RegisterFiveTimed(fmt::format("EndingMoveFrame/{}", name),
                      [ending](benchmark::State& state) { EndingMoveFrame(state, ending, {}); });
    RegisterFiveTimed(fmt::format("EndingMoveFrame/{}_layered", name),
                      [ending](benchmark::State& state) { EndingMoveFrame(state, ending, kLayeredEngine); });
  }
  return true;
}();

// The frame that follows a large write handed to the file worker, as the game on the real clock runs it (taking only
// what the worker has done) and as a run on a virtual clock does (waiting at its start for the write).
void FrameAfterQueuedWrite(benchmark::State& state, bool waits) {
  RunningGame game;
  Files::WaitForResultsEachFrame(waits);
  const auto file = game.temp.path / "large";
  const std::string bytes(48 << 20, 'x');
  std::vector<double> times;
  for (auto _ : state) {
    Files::WriteAsync(file, bytes);
    const auto start = Clock::now();
    game.driver.RunFrames();
    times.push_back(MillisecondsSince(start));
    state.SetIterationTime(times.back() / 1000);
    Files::Exists(file);  // Each write alone.
    game.driver.RunFrames();
  }
  state.counters["median_ms"] = Percentile(times, 0.5);
}
BENCHMARK_CAPTURE(FrameAfterQueuedWrite, real_clock, false)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FrameAfterQueuedWrite, virtual_clock, true)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Both analytics queues at their cap, as a long time offline leaves them.
void FillQueues(Driver& driver) {
  Http::Get().offline = true;
  auto& pipeline = *Corvane::SDKCore::GetModule<Corvane::IAnalytics>();
  const JsonObject payload{{"move_count", "12"}, {"score", "1480"}};
  for (int frame = 0; frame < 60; ++frame) {
    for (int i = 0; i < 100; ++i) {
      Corvane::SDK::Analytics().LogEvent("Offline_Event", payload);
      pipeline.SendEvent({.Name = "Offline_Event", .Categories = {"Global"}, .Payload = payload});
    }
    driver.RunFrames();
  }
  driver.RunFrames(10);
}

// From the start of the game's setup to its first frame drawn, on the real clock and in the order of the game's own
// start, on a fresh installation and on a later one (also with both analytics queues full); on a later one also to a
// lobby that takes a tap (a fresh one opens the tutorial instead). The process is already loaded.
void Launch(benchmark::State& state, bool later, bool fullQueues) {
  Testing::TempFolder temp;
  if (later) {
    Driver driver({.dataDirectory = temp.path});
    Reach(driver, Destination::Classic);
    Play(driver, 5);
    if (fullQueues) FillQueues(driver);
  }
  if (fullQueues)
    state.counters["queues_kib"] =
        double(
            std::filesystem::file_size(temp.path / "files" / Corvane::CorvaneAnalyticsTracker::QueueFileName) +
            std::filesystem::file_size(temp.path / "files" / Corvane::CorvaneAnalyticsTracker::PipelineQueueFileName)) /
        1024;
  std::vector<double> firstFrame, lobby;
  for (auto _ : state) {
    const Testing::TempFolder fresh;
    // Each launch finds the data as the preparation left it, so that all are the same start: a launch sends the queues
    // on and counts itself among the app's starts.
    if (later) std::filesystem::copy(temp.path, fresh.path, std::filesystem::copy_options::recursive);
    const auto start = Clock::now();
    {
      App app;
      StartGame({.dataDirectory = fresh.path});
      Platform::Offscreen offscreen(kPhonePixels);
      Audio::Get().OpenDevice();
      auto lap = Clock::now();
      const auto frame = [&] {
        const auto now = Clock::now();
        app.RunFrame(std::chrono::duration<double>(now - std::exchange(lap, now)).count());
        offscreen.Draw();
      };
      frame();
      firstFrame.push_back(MillisecondsSince(start));
      if (later) {
        const auto usable = [] { return std::ranges::count(ListTappable(), "Classic", &Tappable::name) > 0; };
        while (!usable() && MillisecondsSince(start) < 30000) frame();
        if (!usable()) return state.SkipWithError("the lobby never took a tap");
        lobby.push_back(MillisecondsSince(start));
      }
    }
    state.SetIterationTime((later ? lobby : firstFrame).back() / 1000);
  }
  state.counters["first_frame_ms"] = Percentile(firstFrame, 0.5);
  if (later) state.counters["lobby_ms"] = Percentile(lobby, 0.5);
}
BENCHMARK_CAPTURE(Launch, fresh, false, false)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Launch, later, true, false)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Launch, full_queues, true, true)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Kestrel
