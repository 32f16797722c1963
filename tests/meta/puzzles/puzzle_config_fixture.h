// A fresh app with a picture-puzzle configuration that is switched on and holds one common puzzle, "fox", of the
// pieces the test names, and chests still to be filled in. The test applies it once it is complete.
#pragma once

#include "gameplay/core/game_states.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_commands.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "tests/support/app_test.h"

namespace Testing {

struct PuzzleConfigTest : AppTest {
  std::shared_ptr<Kestrel::IQPuzzleConfigDataModel> config = std::make_shared<Kestrel::IQPuzzleConfigDataModel>();

  explicit PuzzleConfigTest(std::initializer_list<const char*> pieces) {
    config->enabled = true;
    config->puzzleConfigDataModel = std::make_shared<Kestrel::IQPuzzlePuzzleConfigDataModel>();
    Kestrel::IQPuzzleDataModel fox;
    fox.id = "fox";
    fox.rarity = "common";
    for (const char* piece : pieces) fox.pieces.push_back({{piece}});
    config->puzzleConfigDataModel->puzzles = {fox};
    config->gachaConfigDataModel = std::make_shared<Kestrel::IQPuzzleGachaConfigDataModel>();
  }
  // Applies the configuration, with the initial assets on the device and the chests' progress bar on and revealed
  // already, to games of `mode`.
  void ApplyWithTheBarRevealed(Kestrel::GameModes mode) {
    using State = Kestrel::IQPuzzleProgressionState;
    config->ftueConfigDataModel = std::make_shared<Kestrel::IQPuzzleFtueConfigDataModel>();
    config->ftueConfigDataModel->enabled = config->ftueConfigDataModel->ftueShowProgressBar = true;
    Kestrel::SetIQPuzzleConfigCmd::Execute(config);
    Kestrel::SetPuzzleInitialAssetsDownloadedCmd::Execute();
    State::SetPuzzleUnlockValue(1);
    State::IQPuzzleProgressionDataModel()->ftueProgression.progressBarRevealed = true;
    Kestrel::GameStates::Get().SetGameMode(mode);
  }
};

}  // namespace Testing
