/*
 * Shows a layout of block pictures cell by cell and takes it away again. BoardClearCtrl answers
 * the BoardCleared event by raising its own, with its grid; a run begins when RunConfig is given a
 * grid. RunConfig draws a config and a layout, sets the pictures and starts a routine that plays
 * the entry and then the exit, and RunPattern raises Enter or Exit on the cells of each step. The
 * grid's cells must have been collected first. Both halves read currentConfig_, which lets
 * StartTransitionConfigRunnerCtrl start the exit separately, on an event.
 */
#include "gameplay/scoring/board_clear_ctrls.h"

#include "gameplay/core/game_states.h"
#include "gameplay/scoring/board_clear_state.h"
#include "shared/data/block_looks.h"
#include "shared/data/config_providers.h"
#include "shared/services/logger.h"
#include "shared/shell/popup_sequence.h"

namespace Kestrel {

void GridLayoutDataModel::SetCellData(int index, int value) {
  if (index >= 0 && index < std::ssize(gridData)) gridData[index] = value;
}

void BoardClearItemAnimationCtrl::SetSpriteImage(Sprite sprite) {
  // The colour is chosen first because the next line moves the sprite away. An empty sprite makes
  // the cell transparent.
  cellImage->color = sprite ? kWhite : kClear;
  cellImage->sprite = std::move(sprite);
}

void BoardClearGridCtrl::InitialiseGrid() {
  // Inactive cells are included so that hidden ones keep their place: the order found here is the
  // index that layouts and patterns use.
  if (cells_.empty()) cells_ = blocksContainer->FindAll<BoardClearItemAnimationCtrl>(Search::IncludeInactive);
}

void BoardClearGridCtrl::SetGridImages(const GridLayoutDataModel& layout) {
  if (cells_.size() != layout.gridData.size()) {
    // The exception is logged, not thrown: the cells keep their earlier pictures and the caller
    // carries on.
    return ZentrioLogger::LogException(
        std::make_exception_ptr(std::invalid_argument("Grid layout data size does not match grid size")));
  }
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    const int value = layout.gridData[i];
    // The higher limit is tested first, since a value of 50 or more also passes the gem test. So
    // 57 shows picture 10, 23 shows picture 0, and 7 shows picture 7.
    const int picture = value >= EditorBlockStartIndex ? SpecialMechanicBlockIndex
                        : value >= GemBlockStartIndex  ? GemBlockIndex
                                                       : value;
    if (value == GridLayoutDataModel::kNoPicture)
      cells_[i]->ClearSpriteOpacity();
    else
      cells_[i]->SetSpriteImage(spriteLookup->GetSpriteByIndex(picture));
  }
}

BoardClearItemAnimationCtrl* BoardClearGridCtrl::GetGridDataForIndex(int index) const {
  return index >= 0 && index < std::ssize(cells_) ? cells_[index].Get() : nullptr;
}

void BoardClearConfigRunnerCtrl::Inject(Container& container) {
  // May be null where no pop-up sequence is registered; the entry then starts without waiting.
  popupSequence_ = container.TryResolve<IPopupSequenceCtrl>();
}

void BoardClearConfigRunnerCtrl::RunConfig(BoardClearGridCtrl& grid, Handle<Node> clickBlocker, Callback onComplete,
                                           Callback onEnterComplete) {
  grid_ = grid;
  clickBlocker_ = clickBlocker;
  currentConfig_ = Random::Shared().Pick(boardClearConfigs);
  // A copy, so the injected cells below change this run's layout and not the config's.
  GridLayoutDataModel layout = Random::Shared().Pick(currentConfig_->gridLayouts);
  for (int i = 0; i < std::ssize(cellsToInject_); ++i) {
    const int value = cellsToInject_[i];
    // A 0 leaves the layout's cell alone: a layout of 3, 3, 3 with 0, 5, -1 injected becomes 3, 5,
    // -1. Entries beyond the layout are ignored by SetCellData.
    if (value > 0 || value == GridLayoutDataModel::kNoPicture) layout.SetCellData(i, value);
  }
  grid.SetGridImages(layout);
  sequence_.Stop();
  sequence_ = RunSequence(std::move(onComplete), std::move(onEnterComplete));
}

Routine BoardClearConfigRunnerCtrl::RunSequence(Callback onComplete, Callback onEnterComplete) {
  co_await RunEnterSequence(std::move(onEnterComplete));
  co_await RunExitSequence(std::move(onComplete));
}

Routine BoardClearConfigRunnerCtrl::RunEnterSequence(Callback onEnterComplete) {
  co_await While([this] { return popupSequence_ && popupSequence_->PopupSequenceShowing; });
  // Copied because the routine spans many frames, in which RunConfig may replace currentConfig_;
  // this run keeps its own delays and patterns. The copy is taken after the wait for pop-ups.
  const BoardClearConfigDataModel config = currentConfig_.value();
  if (clickBlocker_) clickBlocker_->SetActive(true);
  if (config.preEntryDelay > 0) co_await Seconds(config.preEntryDelay);
  pattern_.Stop();
  onEnterStarted.Raise();
  pattern_ = RunPattern(config.entryPattern, &BoardClearItemAnimationCtrl::Enter, config.entryStepDelay);
  // Awaits a copy of the handle, so pattern_ remains for a later sequence to stop.
  co_await Routine(pattern_);
  if (onEnterComplete) onEnterComplete();
  onEnterCompleted.Raise();
}

Routine BoardClearConfigRunnerCtrl::RunExitSequence(Callback onComplete) {
  // The exit can be started on its own, so there may have been no run to set a config.
  if (!currentConfig_) {
    Log::Error("[JQ][BoardClearConfigRunnerCtrl][RunExitSequence] -> _currentConfig is null");
    co_return;
  }
  const BoardClearConfigDataModel config = *currentConfig_;
  co_await Seconds(config.preExitDelay);
  onExitStarted.Raise();
  pattern_.Stop();
  pattern_ = RunPattern(config.exitPattern, &BoardClearItemAnimationCtrl::Exit, config.exitStepDelay);
  co_await Routine(pattern_);
  onExitCompleted.Raise();
  co_await Seconds(config.postExitDelay);
  if (onComplete) onComplete();
  // The blocker is still active while onComplete runs. The injected cells are dropped last, so
  // those of a finished run do not show up in the next.
  if (clickBlocker_) clickBlocker_->SetActive(false);
  cellsToInject_.clear();
}

Routine BoardClearConfigRunnerCtrl::RunPattern(std::shared_ptr<const BaseGridAnimation> pattern,
                                               void (BoardClearItemAnimationCtrl::*animate)(), float stepDelay) {
  if (!pattern) co_return;
  // The side comes from the first layout's cell count, 64 cells giving 8, whichever layout was
  // drawn. A config therefore needs at least one layout, and all of its layouts must be the same
  // size.
  const int size = RoundToInt(std::sqrt(currentConfig_->gridLayouts.front().gridData.size()));
  for (const std::vector<int>& step : pattern->ApplyPattern(size)) {
    for (const int index : step)
      if (BoardClearItemAnimationCtrl* cell = grid_->GetGridDataForIndex(index)) (cell->*animate)();
    // Waits after the last step too: 8 steps of 0.05 seconds take 0.4 seconds before the pattern
    // counts as finished.
    co_await Seconds(stepDelay);
  }
}

bool StartTransitionConfigRunnerCtrl::ExitViaEvent() {
  return GameStates::Get().GameMode() == GameModes::Journey &&
         CurrentConfig<JourneyConfig>()->enableBlockTransitionIntro;
}

void StartTransitionConfigRunnerCtrl::OnEnable() {
  if (!ExitViaEvent()) return;
  Listen(this, BoardClearEvents::Get().BoardClearExitReady, [this] { RunExitSequence(onComplete_); });
}

Routine StartTransitionConfigRunnerCtrl::RunSequence(Callback onComplete, Callback onEnterComplete) {
  // Kept before the entry starts, because the event handler passes it to the exit. It is copied,
  // not moved, as the direct exit below still needs it.
  onComplete_ = onComplete;
  co_await RunEnterSequence(std::move(onEnterComplete));
  if (!ExitViaEvent()) co_await RunExitSequence(std::move(onComplete));
}

void BoardClearCtrl::OnCreate() {
  // HandleBoardCleared dereferences grid_, so it has to be set here, before OnEnable starts
  // listening.
  grid_ = GetNode().Get<BoardClearGridCtrl>();
  grid_->InitialiseGrid();
  if (clickBlocker) clickBlocker->SetActive(false);
}

void BoardClearCtrl::OnEnable() {
  Listen(this, BoardClearEvents::Get().BoardCleared, &BoardClearCtrl::HandleBoardCleared);
}

}  // namespace Kestrel
