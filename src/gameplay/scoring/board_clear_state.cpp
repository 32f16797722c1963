/*
 * Decides whether a placement counts as a board clear and answers from the current configuration
 * what that is worth. SetBoardClearedState combines the mode, the refresh count and the state of
 * the board into one flag, and a true result also raises the event that starts the celebration.
 * The numbers are read from the configuration at each call, whereas the lists of modes and goal
 * types are parsed once and kept.
 */
#include "gameplay/scoring/board_clear_state.h"

#include "gameplay/core/game_states.h"
#include "shared/data/config_providers.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

bool IsClear(const BoardAndLayersData& board) {
  for (int row = 0; row < kBoardSize; ++row) {
    for (int col = 0; col < kBoardSize; ++col) {
      const auto holds = [&](MechanicBlockTypes kind) { return board.GetMechanicLayerValue(kind, row, col) > 0; };
      // A crate blocks the clear even where the grid value is 0, because its layer is checked
      // separately.
      const bool isEmpty = board.gridData[row][col] == 0 && !holds(MechanicBlockTypes::AppleCrate);
      // An apple cell passes whatever its grid value is, but the same apple with a box on its cell
      // fails the whole board.
      const bool isLooseApple = holds(MechanicBlockTypes::Apple) && !holds(MechanicBlockTypes::Box);
      if (!isEmpty && !isLooseApple) return false;
    }
  }
  return true;
}

template <class Flags>
Flags ParseOnce(const std::vector<std::string>& names, std::optional<Flags>& kept) {
  try {
    // A throw leaves kept unset, so the handler stores None; later calls then return that without
    // parsing or logging again.
    if (!kept) kept = ConvertStringsToEnum<Flags>(names).value_or(Flags::None);
  } catch (const std::invalid_argument& error) {
    ZentrioLogger::LogError(fmt::format("boardClearConfig -> {}", error.what()), LogContext::Config);
    kept = Flags::None;
  }
  return *kept;
}

}  // namespace

void BoardClearState::SetBoardWasCleared(bool wasCleared) {
  Get().boardWasCleared_ = wasCleared;
  // Raised after the flag is stored, so a listener that asks BoardWasCleared already gets true.
  if (wasCleared) BoardClearEvents::Get().BoardCleared.Raise();
}

void BoardClearState::SetBoardClearedState(const BoardAndLayersData& board) {
  // The board is scanned last, and only if the mode and the refresh count allow a clear. Any
  // failed condition also resets the flag from an earlier placement.
  SetBoardWasCleared(BoardClearIsAvailableInCurrentGame() && BrcIsHighEnough() && IsClear(board));
}

bool BoardClearState::BoardClearIsAvailableInCurrentGame() {
  const auto config = BoardClearMechanicConfig();
  return config->enabled &&
         GameHelpers::IsAvailableInCurrentGameMode(BoardClearConfigExt::IsEnabledInGameModes(*config),
                                                   BoardClearConfigExt::IsEnabledInGoalTypes(*config));
}

// The minimum itself is enough: with minBrc at 3, a count of 3 passes and 2 does not.
bool BoardClearState::BrcIsHighEnough() { return GameStates::Get().BankRefreshCount >= MinBrc(); }

std::shared_ptr<const BoardClearConfig> BoardClearState::BoardClearMechanicConfig() {
  return CurrentConfig<BoardClearConfig>();
}

int BoardClearState::BoardClearMultiplierValue() { return BoardClearMechanicConfig()->scoreMultiplier; }
int BoardClearState::ScorePerBoardClear() { return BoardClearMechanicConfig()->scorePerBoardClear; }
bool BoardClearState::ShowComboText() { return BoardClearMechanicConfig()->showComboTextDuringClear; }
int BoardClearState::MinBrc() { return BoardClearMechanicConfig()->minBrc; }

GameModes BoardClearConfigExt::IsEnabledInGameModes(const BoardClearConfig& config) {
  return ParseOnce(config.enabledInGameModes, Get().modes_);
}

JourneyGoalType BoardClearConfigExt::IsEnabledInGoalTypes(const BoardClearConfig& config) {
  return ParseOnce(config.enabledInGoalTypes, Get().goals_);
}

}  // namespace Kestrel
