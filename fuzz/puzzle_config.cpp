// The picture-puzzle configuration, as a download hands it over: installed, then asked for what a first chest and a
// journey win draw from it.
#include "meta/puzzles/config/puzzle_config.h"
#include "fuzz/fuzz_app.h"
#include "meta/puzzles/chests/gacha_rewards.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "meta/puzzles/progression/puzzle_progression.h"

using namespace Kestrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  InitIQPuzzleConfigCmd::OnDownloadCompleted(std::string(Fuzzing::TextOf(data, size)));
  const auto config = GetIQPuzzleConfigQry::Execute();
  if (!config || !config->gachaConfigDataModel) return 0;
  Random random(size);
  for (const auto& chest : config->gachaConfigDataModel->gachaDataModels) {
    IQPuzzleGachaResultsDataModel results{.gachaRarity = chest.rarity};
    GetGachaRewardsQry::Execute(results, random);
    // Whatever the configuration says, a chest pays only pieces that a puzzle has.
    for (const std::string& piece : results.piecesAwarded)
      Fuzzing::Require(GetPieceFromIdQry::Execute(piece) != nullptr);
    for (const auto& video : results.rewardedVideoPieces)
      Fuzzing::Require(GetPieceFromIdQry::Execute(video.piece) != nullptr);
  }
  GetAllLockedPuzzlePiecesQry::Execute(true);
  return 0;
}
