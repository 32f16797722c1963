// The manifest kept beside a puzzle's pieces, as the puzzle's board reads it to decide whether to cut the pieces again,
// beside each shipped puzzle in turn. Whatever it holds, the read ends, failing only with an error that the board and
// the cutting both handle, and it finds no difference only where it names the puzzle's own grid and cells.
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "fuzz/fuzz_app.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/images/puzzle_image_files.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"

using namespace Kestrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine::App& app = Fuzzing::StartApp();
  static const PuzzleList puzzles = [] {
    InitIQPuzzleConfigCmd::OnDownloadCompleted(Resources::Text("OfflineData/IQPuzzle").value_or(""));
    PuzzleList all = GetAllPuzzlesQry::Execute(true);
    std::ranges::copy(GetAllGrandPrizePuzzlesQry::Execute(true), std::back_inserter(all));
    return all;
  }();
  Fuzzing::Require(!puzzles.empty());
  const auto manifest = [](const PuzzlePtr& puzzle) {
    return GetPuzzleManifestDirectoryQry::Execute(puzzle->id) / GetFileNameForPuzzlePieceQry::GetManifest();
  };
  for (const PuzzlePtr& puzzle : puzzles) Files::Write(manifest(puzzle), Fuzzing::TextOf(data, size));

  std::vector<Task<PuzzleManifestDifferences>> differences;
  for (const PuzzlePtr& puzzle : puzzles) differences.push_back(GetPuzzleManifestDifferenceQry::Execute(puzzle));
  while (!std::ranges::all_of(differences, &Task<PuzzleManifestDifferences>::IsDone)) app.RunFrame(0);
  for (std::size_t at = 0; at < puzzles.size(); ++at) {
    try {
      if (differences[at].Result() != PuzzleManifestDifferences::None) continue;
    } catch (const std::exception&) {
      continue;
    }
    const std::string text = Files::ReadText(manifest(puzzles[at])).value_or("");
    if (text.empty()) continue;  // None: the pieces are cut afresh.
    const auto stored = ParseJson<PuzzleManifestDataModel>(text, JsonFlags::Fields);
    const IQPuzzleDataModel& puzzle = *puzzles[at];
    Fuzzing::Require(stored.gridSize == puzzle.gridSize && stored.pieces.size() == puzzle.pieces.size());
    for (std::size_t i = 0; i < stored.pieces.size(); ++i)
      Fuzzing::Require(stored.pieces[i] && stored.pieces[i]->cells == puzzle.pieces[i].cells);
  }
  return 0;
}
