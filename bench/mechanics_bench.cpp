// What frames cost in a journey level whose board is full of mechanics: while the player thinks, and during the
// heaviest kind of move.
#include <benchmark/benchmark.h>

#include <chrono>
#include <set>

#include "bench/running_game.h"
#include "bench/statistics.h"
#include "engine/core/strings.h"
#include "engine/io/files.h"
#include "engine/ui/input.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/block_types.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/mechanics/apples/apple_crates.h"
#include "gameplay/mechanics/apples/apple_views.h"
#include "gameplay/mechanics/balloons/balloon_views.h"
#include "gameplay/mechanics/butterflies/butterfly_ctrl.h"
#include "gameplay/mechanics/curtains/curtain_views.h"
#include "meta/journey/core/journey_files.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"

namespace Kestrel {
namespace {

using Clock = std::chrono::steady_clock;

// A journey of one level with these goals on this board (rows from the top, cell codes apart by spaces), in play and
// drawn as a window of a phone's size would draw it. Its goals ask for more than it holds, so it goes on.
// `remoteConfig` as `BenchOptions` takes it; `settings`, the level's other fields, each led by a comma.
struct MechanicsGame : RunningGame {
  MechanicsGame(std::string_view goals, const std::vector<std::string>& rows, std::string_view remoteConfig = {},
                std::string_view settings = {})
      : RunningGame({}, remoteConfig) {
    std::vector<std::string> grid;
    for (const std::string& row : rows)
      for (const std::string& cell : Split(row, " ")) grid.push_back(cell == "." ? "0" : cell);
    if (grid.size() != kBoardCells) throw std::runtime_error("a board has 64 cells");
    // A fresh installation plays its tutorial first.
    Reach(driver, Destination::Classic);
    JourneyGameServerState::SetGameServerActivationEventsDataModelFromDownload(
        JourneyFiles::ReadActivationEvents(R"({"events":[{"id":3,"sequence_number":1}]})"));
    JourneyGameServerState::ClearAndSetOnlineJourney();
    JourneyState::SetGameServerJourneyDataModelFromDownload(
        JourneyFiles::ReadLevels(
            fmt::format(R"({{"levels":[{{"id":"mechanics","goals":{{"targets":{},"grid":["{}"]}}{}}}]}})", goals,
                        Join(grid, R"(",")"), settings)),
        3, true);
    Reach(driver, Destination::Journey);
    offscreen.Draw();  // The first drawing uploads the textures.
    // The frames take what the file worker has done and wait for none of it, as the game's do on the real clock.
    Files::WaitForResultsEachFrame(false);
  }

  // One frame as the window's loop runs it: its update and its drawing in real milliseconds, and the update's own
  // milliseconds, the main thread's processor time, which leave out the file worker and any other program on the core.
  struct FrameTimes {
    double update = 0, draw = 0, ownUpdate = 0;
    double Whole() const { return update + draw; }
  };
  FrameTimes Timed() {
    const auto start = Clock::now();
    const double startOwn = ThreadMilliseconds();
    driver.RunFrames();
    const double ownUpdate = ThreadMilliseconds() - startOwn;
    const auto updated = Clock::now();
    offscreen.Draw();
    const auto drawn = Clock::now();
    return {std::chrono::duration<double, std::milli>(updated - start).count(),
            std::chrono::duration<double, std::milli>(drawn - updated).count(), ownUpdate};
  }
  double Frame() { return Timed().Whole(); }
  template <class Ctrl>
  static int Count() {
    return static_cast<int>(Scenes::Get().FindAll<Ctrl>().size());
  }

  Platform::Offscreen offscreen{kPhonePixels};
};

// A frame some moves into a level with eight butterflies, two bunches of balloons, two curtains on their ropes and a
// crate, while the player thinks: the butterflies rest and hop, the balloons bob and the ropes sway.
void JourneyFrame(benchmark::State& state, std::string_view remoteConfig) {
  MechanicsGame game(R"([{"enabled":true,"targetType":"butterfly_yellow","targetValue":90},)"
                     R"({"enabled":true,"targetType":"balloon_red","targetValue":90},)"
                     R"({"enabled":true,"targetType":"apple_red","targetValue":90}])",
                     {"na9 na9 . . . . nb9 nb9", "na9 na9 . . . . nb9 nb9", ". . . oa4 oa4 . . .",
                      ". . . oa4 oa4 . . .", ". ca2 . . . . ca3 .", "ab|fb . ab|fb . . ab|fb . ab|fb",
                      "ab|fb ab . . . ab . ab|fb", "ab ab|fb . ab . ab|fb ab ."},
                     remoteConfig);
  game.driver.Wait(5);
  for (auto _ : state) game.Frame();
  state.counters["filled_screens"] = FilledScreens();
  state.counters["butterflies"] = MechanicsGame::Count<ButterflyCtrl>();
  state.counters["bunches"] = MechanicsGame::Count<BalloonGroupCtrl>();
  state.counters["ropes"] = MechanicsGame::Count<CurtainChainCtrl>();
  state.counters["crates"] = MechanicsGame::Count<AppleCrateAnimationCtrl>();
}
void JourneyFrame(benchmark::State& state) { JourneyFrame(state, {}); }
BENCHMARK(JourneyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(JourneyFrame, layered, kLayeredEngine)->Unit(benchmark::kMillisecond);

// The cells that this move would clear.
BoardMask ClearedBy(const Testing::BotMove& move) {
  const DraggableShapeCtrl& shape = *Scenes::Get().Find<ShapeBankCtrl>()->GetCurrentShapes()[move.slot];
  const BoardMask placed = ShapeMask(shape.Data, shape.Rows, shape.Cols) << (move.row * kBoardSize + move.col);
  const auto board = IGameplayCompatibility::Instance()->GetBoardAndLayersData();
  BoardMask held = 0, filled = placed;
  for (int row = 0; row < kBoardSize; ++row)
    for (int col = 0; col < kBoardSize; ++col) {
      if (board.GetMechanicLayerValue(MechanicBlockTypes::Curtain, row, col) > 0) held |= CellMask(row, col);
      if (board.gridData[row][col] != 0 || board.GetMechanicLayerValue(MechanicBlockTypes::AppleCrate, row, col) > 0)
        filled |= CellMask(row, col);
    }
  return Testing::BotPosition{.filled = filled | held, .held = held}.Clearing(filled | held);
}

// Whether the cell holds the mechanic, in its base or in the mechanic's layer.
bool Holds(const auto& board, MechanicBlockTypes mechanic, int row, int col) {
  return BlockTypes::GetHighestLayerBlockTypeInCellValue(board.gridData[row][col]) == mechanic ||
         board.GetMechanicLayerValue(mechanic, row, col) > 0;
}

// Whether the move clears a line through both a box and a bunch of balloons.
bool ClearsBoxesAndBalloons(const Testing::BotMove& move) {
  const BoardMask cleared = ClearedBy(move);
  const auto board = IGameplayCompatibility::Instance()->GetBoardAndLayersData();
  bool boxes = false, balloons = false;
  ForEachCell(cleared, [&](int row, int col) {
    boxes |= BlockTypes::IsBoxCell(board.gridData[row][col]) ||
             board.GetMechanicLayerValue(MechanicBlockTypes::Box, row, col) > 0;
    balloons |= board.GetMechanicLayerValue(MechanicBlockTypes::Balloon, row, col) > 0;
  });
  return boxes && balloons;
}

// Whether the move clears a line through three of the mechanics whose clears set off effects of their own: a firework
// (its rockets), a gem (its flight to the goal), a butterfly, a vine or flower (its growth), an x2 block (its two
// hits).
bool ClearsThreeEffects(const Testing::BotMove& move) {
  using enum MechanicBlockTypes;
  const auto board = IGameplayCompatibility::Instance()->GetBoardAndLayersData();
  std::set<MechanicBlockTypes> kinds;
  ForEachCell(ClearedBy(move), [&](int row, int col) {
    for (const MechanicBlockTypes mechanic : {Firework, Gem, Butterfly, Vine, Flower, Multiplier})
      if (Holds(board, mechanic, row, col)) kinds.insert(mechanic == Flower ? Vine : mechanic);
  });
  return kinds.size() >= 3;
}

// A level whose moves are timed, and which of its moves are.
struct TimedLevel {
  std::string_view goals;
  std::vector<std::string> rows;
  std::string_view settings;
  bool (*timed)(const Testing::BotMove&);
};

// Boxes and balloons, whose blocks fly to a curtain, beside a crate that the clear shakes and apples that fall.
const TimedLevel kBoxesAndBalloons{
    R"([{"enabled":true,"targetType":"box","targetValue":99},)"
    R"({"enabled":true,"targetType":"balloon_red","targetValue":99},)"
    R"({"enabled":true,"targetType":"apple_red","targetValue":99}])",
    {". ma . ma . ma . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . na6 na6", ". . oa4 oa4 . . na6 na6",
     ". . oa4 oa4 . . . .", "ab|ga2 ca2 . ab|ga3 ca1 . ab|ga1 .", "ab ab|ga1 ca2 . ab|ga2 ca3 . ab"},
    {},
    ClearsBoxesAndBalloons};

// Fireworks, gems, butterflies, flowers with their vines, and x2 blocks.
const TimedLevel kEffects{
    R"([{"enabled":true,"targetType":"fireworks","targetValue":99},)"
    R"({"enabled":true,"targetType":"gem_red","targetValue":99},)"
    R"({"enabled":true,"targetType":"butterfly_yellow","targetValue":99},)"
    R"({"enabled":true,"targetType":"flower_daisy","targetValue":99}])",
    {". . . . . . . .", "da . . . . . . da", ". . . . . . . .", ". . hb hb . . hb .", ". . . . . . . .",
     "ag|fb bg . ag|ea da bg ag|fb .", "ad|ib ag da bg ag . ad|ib ag", "ag aa|ea bg . ag|fb ag da ad|ib"},
    R"(,"x2Config":{"enabled":true})",
    ClearsThreeEffects};

// The slowest frame of a move of the level's timed kind that saves the game: from the press until the board has
// settled. Each iteration is one such move; a game that ends gives way to a new one.
void WorstMechanicsMoveFrame(benchmark::State& state, const TimedLevel& level, std::string_view remoteConfig) {
  constexpr int kFramesAfterRelease = 150;
  const auto start = [&] {
    return std::make_unique<MechanicsGame>(level.goals, level.rows, remoteConfig, level.settings);
  };
  std::unique_ptr<MechanicsGame> game = start();
  const auto save = [&] {
    return Files::Read(game->temp.path / "files/game-session-data/journey-game-session-data.json");
  };
  // The slowest whole frame of each move, and apart the slowest update (its own time) and the slowest drawing, which
  // may come from different frames: they show where a slow move goes.
  std::vector<double> worst, worstUpdate, worstDraw;
  int games = 1;
  for (auto _ : state) {
    std::optional<Testing::BotMove> move;
    while (true) {
      move = NextMove(game->driver);
      if (!move) {
        if (++games > 20) return state.SkipWithError("twenty games had too few such moves");
        game.reset();  // One app at a time.
        game = start();
        continue;
      }
      if (level.timed(*move)) break;
      Drag(game->driver, move->slot, move->row, move->col);
    }
    const auto saved = save();

    const auto [from, to] = DragPath(move->slot, move->row, move->col);
    Input& input = Input::Get();
    input.QueuePointerDown(from);
    MechanicsGame::FrameTimes slowest;
    double slowestUpdate = 0, slowestDraw = 0;
    const auto frame = [&] {
      const MechanicsGame::FrameTimes times = game->Timed();
      if (times.Whole() > slowest.Whole()) slowest = times;
      slowestUpdate = std::max(slowestUpdate, times.ownUpdate);
      slowestDraw = std::max(slowestDraw, times.draw);
    };
    frame();
    frame();
    constexpr int kDragFrames = 8;
    for (int step = 1; step <= kDragFrames; ++step) {
      input.QueuePointerMove(Lerp(from, to, static_cast<float>(step) / kDragFrames));
      frame();
    }
    input.QueuePointerUp(to);
    for (int step = 0; step < kFramesAfterRelease; ++step) frame();
    if (save() == saved) return state.SkipWithError("the move was not saved");
    worst.push_back(slowest.Whole());
    worstUpdate.push_back(slowestUpdate);
    worstDraw.push_back(slowestDraw);
    state.SetIterationTime(slowest.Whole() / 1000);
  }
  state.counters["median_ms"] = Percentile(worst, 0.5);
  state.counters["max_ms"] = Percentile(worst, 1);
  state.counters["own_max_ms"] = Percentile(worstUpdate, 1);
  state.counters["max_draw_ms"] = Percentile(worstDraw, 1);
  state.counters["games"] = games;
}
void WorstMechanicsMoveFrame(benchmark::State& state) { WorstMechanicsMoveFrame(state, kBoxesAndBalloons, {}); }
BENCHMARK(WorstMechanicsMoveFrame)->Iterations(12)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstMechanicsMoveFrame, layered, kBoxesAndBalloons, kLayeredEngine)
    ->Iterations(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstMechanicsMoveFrame, effects, kEffects, std::string_view{})
    ->Iterations(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstMechanicsMoveFrame, effects_layered, kEffects, kLayeredEngine)
    ->Iterations(12)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Kestrel
