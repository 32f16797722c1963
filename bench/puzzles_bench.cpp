// What the picture puzzles cost: cutting the largest piece of a 10 x 10 puzzle (which the file worker does a row at a
// time as it encodes the piece), and the main thread's frame of a drop, in which its placements are saved and its
// 1280 x 1280 progress image is brought up to date (the files are made and written on the file worker).
#include <benchmark/benchmark.h>

#include "bench/statistics.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "engine/render/texture.h"
#include "engine/scene/app.h"
#include "meta/puzzles/images/puzzle_image_files.h"
#include "meta/puzzles/images/puzzle_piece_generation.h"
#include "meta/puzzles/images/puzzle_placements.h"
#include "meta/puzzles/images/puzzle_progress_image.h"
#include "meta/puzzles/images/puzzle_ui_cache.h"
#include "tests/support/temp_folder.h"

namespace Kestrel {
namespace {

constexpr int kSide = 10, kBox = 5;

// A 10 x 10 picture of eight-colour blocks cut into four 5 x 5 pieces, and the outline under a piece's box at 128
// pixels a cell, as a 1280 x 1280 outline gives.
struct Puzzle {
  Puzzle() {
    DataDirectory::Open(temp.path);
    Resources::Override("Data/ShapeImagesLut", R"({"sprites": ["blocks/empty", "blocks/blue", "blocks/green",
      "blocks/violet", "blocks/yellow", "blocks/orange", "blocks/indigo", "blocks/red", "blocks/gold"]})");
    puzzle.id = "bench";
    puzzle.gridSize = {kSide, kSide};
    for (int cell = 0; cell < kSide * kSide; ++cell) puzzle.grid.push_back(fmt::format("a{}", char('a' + cell % 8)));
    for (int piece = 0; piece < 4; ++piece) {
      IQPuzzlePieceDataModel& added = puzzle.pieces.emplace_back();
      added.id = fmt::format("p{}", piece);
      const int top = piece / 2 * kBox, left = piece % 2 * kBox;
      for (int row = top; row < top + kBox; ++row)
        for (int column = left; column < left + kBox; ++column) added.cells.push_back(row * kSide + column);
    }
    for (int x = 0; x < kBox * 128; x += 7) outline.Set({x, x}, kClear);
  }

  Testing::TempFolder temp;
  App app;
  IQPuzzleDataModel puzzle;
  Bitmap outline{Vec2i(kBox * 128), kWhite};
};

void CutPiece(benchmark::State& state) {
  Puzzle bench;
  CreatePuzzlePiecesCmd::CutPiece(bench.puzzle, bench.puzzle.pieces[0], bench.outline);  // Reads the blocks.
  for (auto _ : state) {
    Bitmap cut = CreatePuzzlePiecesCmd::CutPiece(bench.puzzle, bench.puzzle.pieces[0], bench.outline);
    benchmark::DoNotOptimize(cut.Bytes().data());
  }
}
BENCHMARK(CutPiece)->Unit(benchmark::kMillisecond);

// Three pieces on the board and the fourth dropped beside them: the frame that saves them all and brings the progress
// image up to date. The placements and the PNG are written on the file worker, which on the real clock the frame does
// not wait for, as in the game; on the virtual clock the frame waits for it. The own time, the main thread's processor
// time, leaves out any wait for the worker.
void PuzzleDropFrame(benchmark::State& state, bool waits) {
  Puzzle bench;
  Files::WaitForResultsEachFrame(waits);
  auto art = std::make_shared<PuzzleVisualDataRuntimeAssets>();
  std::vector<PuzzlePieceOnBoard> pieces;
  for (int index = 0; index < 4; ++index) {
    const auto& piece = bench.puzzle.pieces[index];
    Bitmap cut = CreatePuzzlePiecesCmd::CutPiece(bench.puzzle, piece, bench.outline);
    art->AddSprite(piece.id, Sprite::Of(std::make_shared<Texture>(std::move(cut))));
    const Vec2 at(index % 2 * 640.f, (1 - index / 2) * 640.f);
    pieces.push_back({std::make_shared<PuzzlePieceProgressDTO>(PuzzlePieceProgressDTO{
                          .pieceId = piece.id, .puzzlePiecePlacementState = PuzzlePiecePlacementStates::OnBoard}),
                      at,
                      piece.cells,
                      {at, at + Vec2(640)}});
  }
  PuzzleProgressImageState::GenerateEmptyImage(bench.puzzle);
  auto& dropped = pieces.back().PieceProgressDTO->puzzlePiecePlacementState;
  const auto save = [&] {
    PuzzlePiecesPersistentDataState::Save("bench", pieces);
    return PuzzleProgressImageState::UpdateProgressImgAsync("bench", pieces, {{0, 0}, {1280, 1280}}, art);
  };
  // The worker's write, which the next drop would wait for. A direct operation waits for the worker, so that these
  // frames, which are not timed, leave it the core.
  const auto written = [&](const Task<>& write) {
    while (!write.IsDone()) {
      Files::Exists(".");
      bench.app.RunFrame(1.0 / 60);
    }
  };
  FrameTimes frames;
  for (auto _ : state) {
    dropped = PuzzlePiecePlacementStates::InBank;
    written(save());
    dropped = PuzzlePiecePlacementStates::OnBoard;
    Task<> write;
    state.SetIterationTime(frames.Time([&] {
      write = save();
      bench.app.RunFrame(1.0 / 60);
    }) / 1000);
    written(write);
  }
  frames.Report(state);
}
// As many drops as the frames took when each waited for its placements' write, now that none does: the slowest of them
// is the figure, and a frame of a few hundredths of a millisecond would otherwise run some ten thousand.
BENCHMARK_CAPTURE(PuzzleDropFrame, real_clock, false)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PuzzleDropFrame, virtual_clock, true)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Kestrel
