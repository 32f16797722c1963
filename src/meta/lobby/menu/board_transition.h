// When a game opens, blocks can sweep over the board, passing over the cells that already hold blocks; a classic game
// can end with such a sweep too. Each game mode's configuration says whether the opening one plays.
#pragma once

#include "prelude.h"

namespace Kestrel {

class BoardClearConfigRunnerCtrl;
class BoardClearGridCtrl;

class BoardTransitionCtrl : public Component {
 public:
  Handle<BoardClearConfigRunnerCtrl> configRunner;
  Handle<BoardClearConfigRunnerCtrl> endGameConfigRunner;  // Optional.
  Handle<BoardClearGridCtrl> boardClearGridCtrl;
  Handle<Node> canvas;  // Takes the taps while a sweep plays.

  void PlayGameStartTransition();
  void PlayGameEndTransition();

  void InjectStartingCellsToConfigRunner(BoardClearConfigRunnerCtrl* runner);
  // One value a cell, row by row; a cell under a curtain counts as empty. None outside a game.
  static std::optional<std::vector<int>> GetCellData();
  void OnStateChanged();

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override { PlayGameStartTransition(); }
  void Run(BoardClearConfigRunnerCtrl& runner);
};

}  // namespace Kestrel
