// What a frame of the puzzle screen costs while a finger drags a piece over a half-done 10 x 10 picture, and while the
// finished picture is revealed, drawn as a window of a phone's size would draw it.
#include <benchmark/benchmark.h>

#include "bench/running_game.h"
#include "bench/statistics.h"
#include "engine/assets/asset_bundle.h"
#include "engine/io/files.h"
#include "engine/render/bitmap.h"
#include "engine/ui/input.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/images/puzzle_reveal.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/screen/puzzle_board.h"
#include "meta/puzzles/screen/puzzle_piece.h"
#include "shared/content/visual_data_bundles.h"
#include "tests/driver/puzzles.h"

namespace Kestrel {
namespace {

// Sixteen rectangles of the picture, in four bands each way, the blocks' colours alternating.
IQPuzzleDataModel Tiles() {
  IQPuzzleDataModel puzzle;
  puzzle.id = "tiles";
  puzzle.rarity = "common";
  puzzle.assetBundleId = "puzzle-tiles";
  puzzle.gridSize = {10, 10};
  for (int cell = 0; cell < 100; ++cell) puzzle.grid.push_back(std::string("a") + static_cast<char>('b' + cell % 7));
  constexpr std::array kBands{0, 3, 5, 8, 10};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      IQPuzzlePieceDataModel piece;
      piece.id = fmt::format("t{}", row * 4 + col);
      for (int r = kBands[row]; r < kBands[row + 1]; ++r)
        for (int c = kBands[col]; c < kBands[col + 1]; ++c) piece.cells.push_back(r * 10 + c);
      puzzle.pieces.push_back(piece);
    }
  return puzzle;
}

struct DrawnPuzzle : DrawnRunningGame {
  DrawnPuzzle() {
    Reach(driver, Destination::Lobby);
    const auto shipped = IQPuzzleConfigState::GetIQPuzzleData();
    auto config =
        shipped ? std::make_shared<IQPuzzleConfigDataModel>(*shipped) : std::make_shared<IQPuzzleConfigDataModel>();
    auto puzzles = config->puzzleConfigDataModel
                       ? std::make_shared<IQPuzzlePuzzleConfigDataModel>(*config->puzzleConfigDataModel)
                       : std::make_shared<IQPuzzlePuzzleConfigDataModel>();
    puzzles->puzzles.push_back(Tiles());
    config->puzzleConfigDataModel = puzzles;
    SetIQPuzzleConfigCmd::Execute(config);
    for (const auto& piece : Tiles().pieces) IQPuzzleProgressionState::UnlockPuzzlePiece("tiles", piece.id);
    const std::string mask = Bitmap({640, 640}, kWhite).EncodePng();
    VisualDataAssetBundleState::AddBundle(
        "puzzle-tiles", AssetBundle::Open(AssetBundle::Pack(
                            "puzzle-tiles", {{"puzzle-image.png", mask}, {"puzzle-reveal-image.png", mask}})));
    LoadAndShowPuzzleCmd::Execute(GetPuzzleQry::Execute("tiles"));
    if (!driver.WaitUntil(InPuzzle, 120)) throw std::runtime_error("the puzzle did not open");
    // Half of it done: every other piece on its own cells.
    const IQPuzzleDataModel tiles = Tiles();
    for (int i = 0; i < 16; i += 2) {
      const auto& piece = tiles.pieces[i];
      const int first = piece.cells.front();
      driver.Execute(fmt::format("place {} {} {}", piece.id, first / 10, first % 10));
    }
    driver.Wait(1);
    offscreen.Draw();
  }
};

// A finger put down at `from`, then moved to `at(step)` for each step from 1 to `steps`, one frame each, timed into
// `times`; gives the slowest of those frames.
double Drag(DrawnPuzzle& puzzle, FrameTimes& times, int& drawCalls, Vec2 from, int steps, const auto& at) {
  Input& input = Input::Get();
  input.QueuePointerDown(from);
  puzzle.Frame();
  double slowest = 0;
  for (int step = 1; step <= steps; ++step) {
    input.QueuePointerMove(at(step));
    slowest = std::max(slowest, times.Time([&] { drawCalls = std::max(drawCalls, puzzle.Frame()); }));
  }
  return slowest;
}

// Each iteration picks up a piece from the bank and drags it over the board and back; its time is the drag's slowest
// frame.
void PuzzleDragFrame(benchmark::State& state) {
  DrawnPuzzle puzzle;
  const auto* board = Scenes::Get().Find<PuzzleGameGridCtrl>();
  const Vec2 from = board->GetPuzzlePieceDraggableCtrl("t1")->GetRectTransform().WorldRect().Center();
  FrameTimes frames;
  int drawCalls = 0;
  for (auto _ : state) {
    const double slowest = Drag(puzzle, frames, drawCalls, from, 120, [&](int step) {
      const float t = static_cast<float>(step < 60 ? step : 120 - step) / 60.f;
      return from + Vec2(t * 300 - 150, t * 700);
    });
    Input::Get().QueuePointerUp(from);
    for (int frame = 0; frame < 10; ++frame) puzzle.Frame();
    state.SetIterationTime(slowest / 1000);
  }
  state.counters["draw_calls"] = drawCalls;
  frames.Report(state);
}
BENCHMARK(PuzzleDragFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The last piece dropped by a finger, and the reveal of the 10 x 10 picture: a burst on each of its cells, then its
// blocks flying off; its time is the slowest frame from the drop until the picture is shown. The frame after the drop
// saves the placements and the progress image, whose PNG the file worker encodes. On the real clock the frames go on
// without it, as the game's do; on the virtual clock each frame first waits for it, as the driver's repeatable runs
// do. Run pinned to one core, as every row of the table and its floor are: the software rasterizer then draws in the
// main thread and the file worker shares that core, so a frame's wall-clock time on the real clock holds whatever share
// of the core the worker takes during it (the progress image's encoding, after the save), and its own time, the main
// thread's processor time, leaves that out, as it leaves out any wait for the worker.
void PuzzleRevealFrame(benchmark::State& state, bool waits) {
  DrawnPuzzle puzzle;
  const IQPuzzleDataModel tiles = Tiles();
  for (int i = 1; i < 15; i += 2) {
    const int first = tiles.pieces[i].cells.front();
    puzzle.driver.Execute(fmt::format("place {} {} {}", tiles.pieces[i].id, first / 10, first % 10));
  }
  puzzle.driver.Wait(1);
  Files::WaitForResultsEachFrame(waits);
  const auto* board = Scenes::Get().Find<PuzzleGameGridCtrl>();
  const auto* reveal = Scenes::Get().Find<PuzzleRevealAnimationCtrl>(Search::IncludeInactive);
  const auto [from, to] = PuzzlePlacementPath(*board, *board->GetPuzzlePieceDraggableCtrl("t15"), 8, 8);
  FrameTimes drag, frames;
  int drawCalls = 0;
  double updateMax = 0;  // The main thread's own time in the update alone, without the drawing.
  for (auto _ : state) {
    Drag(puzzle, drag, drawCalls, from, 8, [&](int step) { return Lerp(from, to, step / 8.f); });
    Input::Get().QueuePointerUp(to);
    double slowest = 0;
    for (int frame = 0; frame < 600 && (frame < 2 || reveal->IsRevealing()); ++frame)
      slowest = std::max(slowest, frames.Time([&] {
        const double start = ThreadMilliseconds();
        puzzle.driver.RunFrames();
        updateMax = std::max(updateMax, ThreadMilliseconds() - start);
        drawCalls = std::max(drawCalls, puzzle.offscreen.Draw());
      }));
    state.SetIterationTime(slowest / 1000);
  }
  state.counters["update_max_ms"] = updateMax;
  state.counters["frames"] = static_cast<double>(frames.wall.size());
  state.counters["draw_calls"] = drawCalls;
  frames.Report(state);
  // The frame of the drop, the one that saves it, and the reveal's slowest after them.
  state.counters["drop_ms"] = frames.wall.at(0);
  state.counters["save_ms"] = frames.wall.at(1);
  state.counters["save_own_ms"] = frames.own.at(1);
  state.counters["reveal_max_ms"] = *std::max_element(frames.wall.begin() + 2, frames.wall.end());
  state.counters["reveal_own_max_ms"] = *std::max_element(frames.own.begin() + 2, frames.own.end());
}
// A picture is finished once.
BENCHMARK_CAPTURE(PuzzleRevealFrame, real_clock, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PuzzleRevealFrame, virtual_clock, true)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Kestrel
