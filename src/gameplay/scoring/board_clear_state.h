// A placement whose lines leave the board empty earns a bonus and a celebration. The grid decides it once for each
// evaluation, and scoring and the pop-ups then read the flag.
#pragma once

#include "prelude.h"
#include "shared/data/board.h"
#include "shared/shell/event_hubs.h"

namespace Kestrel {

struct BoardClearConfig;

class BoardClearState : public StaticState<BoardClearState> {
 public:
  static bool BoardWasCleared() { return Get().boardWasCleared_; }
  // True raises BoardCleared, every time.
  static void SetBoardWasCleared(bool wasCleared);
  // For a placement that cleared lines, with the board as they left it. Apples outside boxes may remain.
  static void SetBoardClearedState(const BoardAndLayersData& board);
  static void ClearBoardClearedState() { SetBoardWasCleared(false); }

  static bool BoardClearIsAvailableInCurrentGame();
  static bool BrcIsHighEnough();

  static std::shared_ptr<const BoardClearConfig> BoardClearMechanicConfig();
  static int BoardClearMultiplierValue();
  static int ScorePerBoardClear();
  static bool ShowComboText();
  static int MinBrc();

 private:
  bool boardWasCleared_ = false;
};

// The configuration's two lists as flags. The first answer holds for the run; a list that names something unknown is
// logged and counts as empty.
class BoardClearConfigExt : public StaticState<BoardClearConfigExt> {
 public:
  static GameModes IsEnabledInGameModes(const BoardClearConfig& config);
  static JourneyGoalType IsEnabledInGoalTypes(const BoardClearConfig& config);

 private:
  std::optional<GameModes> modes_;
  std::optional<JourneyGoalType> goals_;
};

}  // namespace Kestrel
