/*
 * Turns the current board into a grid of markers and hands it to a runner that plays the sweep.
 * The opening and closing sweeps share Run, which injects the cells before RunConfig starts.
 * OnStart asks for the opening sweep, and a change of the GameFailed state can bring the closing
 * one. When the cells cannot be read, the reason is logged and the runner still starts, without a
 * fresh injection.
 */
#include "meta/lobby/menu/board_transition.h"

#include "gameplay/core/game_states.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/scoring/board_clear_ctrls.h"
#include "shared/data/config_providers.h"
#include "shared/services/logger.h"
#include "shared/shell/app_state.h"

namespace Kestrel {
namespace {

constexpr std::string_view kTag = "[JQ][BoardTransitionCtrl][InjectStartingCellsToConfigRunner] -> ";

bool IntroEnabled() {
  switch (GameStates::Get().GameMode()) {
    case GameModes::Tutorial: return CurrentConfig<OnboardingConfig>()->enableBlockTransitionIntro;
    case GameModes::Classic: return CurrentConfig<ClassicConfig>()->enableBlockTransitionIntro;
    case GameModes::Journey: return CurrentConfig<JourneyConfig>()->enableBlockTransitionIntro;
    // A mode without a setting of its own here plays the opening sweep.
    default: return true;
  }
}

}  // namespace

void BoardTransitionCtrl::OnCreate() {
  // The grid is prepared on creation so that it is ready when OnStart asks for the opening sweep.
  if (boardClearGridCtrl) boardClearGridCtrl->InitialiseGrid();
  if (canvas) canvas->SetActive(false);
}

void BoardTransitionCtrl::OnEnable() {
  if (endGameConfigRunner)
    Listen(this, AppState::Context(AppStateConstants::GameFailed).StateChanged, &BoardTransitionCtrl::OnStateChanged);
}

void BoardTransitionCtrl::PlayGameStartTransition() {
  if (!IntroEnabled() || !configRunner || !boardClearGridCtrl) return;
  Run(*configRunner);
}

void BoardTransitionCtrl::PlayGameEndTransition() {
  if (endGameConfigRunner && boardClearGridCtrl) Run(*endGameConfigRunner);
}

void BoardTransitionCtrl::Run(BoardClearConfigRunnerCtrl& runner) {
  InjectStartingCellsToConfigRunner(&runner);
  runner.RunConfig(*boardClearGridCtrl, canvas);
}

std::optional<std::vector<int>> BoardTransitionCtrl::GetCellData() {
  const auto& engine = IGameplayCompatibility::Instance();
  if (!engine) return std::nullopt;
  const BoardAndLayersData board = engine->GetBoardAndLayersData();
  std::vector<int> cells = FlattenGrid(board.gridData);
  // Both grids are flattened in the same order and read with one index, so the curtain grid needs
  // at least as many cells as the board. Cells 3, 0, 5 under curtains 0, 0, 2 become 3, 0, 0.
  if (const BoardGrid* curtains = board.GetMechanicGridData(MechanicBlockTypes::Curtain)) {
    const std::vector<int> covered = FlattenGrid(*curtains);
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (covered[i] > 0) cells[i] = 0;
  }
  return cells;
}

void BoardTransitionCtrl::InjectStartingCellsToConfigRunner(BoardClearConfigRunnerCtrl* runner) {
  if (!UiManager::Instance()) return ZentrioLogger::LogError(fmt::format("{}UiManager.Instance is null", kTag));
  std::optional<std::vector<int>> cells = GetCellData();
  if (!cells) return ZentrioLogger::LogError(fmt::format("{}cellData is null", kTag));
  if (cells->empty()) return ZentrioLogger::LogError(fmt::format("{}cellData is empty", kTag));
  // The runner is told only whether a cell is filled, not with what: 3, 0, 5 becomes -1, 0, -1.
  for (int& cell : *cells) cell = cell > 0 ? -1 : 0;
  if (!runner) return ZentrioLogger::LogError(fmt::format("{}configRunner is null", kTag));
  runner->SetGridInjection(std::move(*cells));
}

void BoardTransitionCtrl::OnStateChanged() {
  // The subscription does not depend on the mode, so games other than classic ones are turned away
  // here.
  if (GameStates::Get().GameMode() != GameModes::Classic) return;
  const std::string state = AppState::GetState(AppStateConstants::GameFailed);
  if (state == AppStateConstants::Results || state == AppStateConstants::GameOver) PlayGameEndTransition();
}

}  // namespace Kestrel
