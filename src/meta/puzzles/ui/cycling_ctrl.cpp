/*
 * Steps from the open puzzle to its nearest unlocked neighbour and keeps the buttons and the place
 * text in line with it. PuzzleOpened records the id and whether it is a grand prize, and that flag
 * picks the list that CycleList returns. Cycle walks a freshly fetched list from the recorded id
 * and asks for the found puzzle to be loaded; the events of the puzzle screen then free the
 * buttons again.
 */
#include "meta/puzzles/ui/cycling_ctrl.h"

#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/images/puzzle_game_events.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/puzzle_events.h"

namespace Kestrel {
namespace {

// Until the guided first opening has happened, the player sees only the puzzle the guide points at.
bool GuideStillToOpenAPuzzle() {
  const auto ftue = GetFtueConfigQry::Execute();
  if (!ftue || !ftue->enabled) return false;
  const IQPuzzleProgressionDataModel* progression = IQPuzzleProgressionState::IQPuzzleProgressionDataModel();
  // A missing save counts as a first opening still to come, so the cycling controls stay hidden.
  return !progression || !progression->ftueProgression.puzzleOpenedFirstTime;
}

}  // namespace

std::optional<std::size_t> NeighbouringPuzzle(const PuzzleList& list, std::string_view currentId, bool forward,
                                              const std::function<bool(const IQPuzzleDataModel&)>& locked) {
  const std::size_t count = list.size();
  // The first entry of that id from the walk's own end.
  std::optional<std::size_t> current;
  // The search runs in the walk's direction, which matters when an id is listed twice: in A, B, A
  // a forward walk starts at index 0 and a backward one at 2, and both reach B.
  for (std::size_t step = 0; step < count && !current; ++step) {
    const std::size_t index = forward ? step : count - 1 - step;
    if (list[index] && list[index]->id == currentId) current = index;
  }
  if (!current) return std::nullopt;
  for (std::size_t step = 1; step < count; ++step) {
    // Adding count before subtracting keeps the unsigned index from wrapping below zero: from
    // index 0 of 5, one step back is (0 + 5 - 1) % 5 = 4.
    const std::size_t index = forward ? (*current + step) % count : (*current + count - step) % count;
    // A second entry of the current id ends the walk, so the open puzzle is not offered as its own
    // neighbour.
    if (list[index] && list[index]->id == currentId) return std::nullopt;
    if (list[index] && !locked(*list[index])) return index;
  }
  return std::nullopt;
}

void PuzzleCyclingCtrl::OnCreate() {
  for (const auto& button : cyclePreviousPuzzleButtons)
    if (button) button->OnClick(*this, &PuzzleCyclingCtrl::CyclePreviousPuzzle);
  for (const auto& button : cycleNextPuzzleButtons)
    if (button) button->OnClick(*this, &PuzzleCyclingCtrl::CycleNextPuzzle);
}

void PuzzleCyclingCtrl::OnEnable() {
  Listen(this, IQPuzzleEvents::Get().PuzzleOpened, &PuzzleCyclingCtrl::PuzzleOpened);
  Listen(this, PuzzleEvents::Get().PuzzleFinishedDisplaying,
         [this](const std::string& /*puzzleId*/) { SetButtonsInteractable(true); });
  Listen(this, PuzzleEvents::Get().PuzzleCompleted,
         [this](const std::string& /*puzzleId*/) { SetContainersActive(false); });
}

void PuzzleCyclingCtrl::PuzzleOpened(const std::string& puzzleId) {
  if (GuideStillToOpenAPuzzle()) {
    currentPuzzleID.clear();
    return SetContainersActive(false);
  }
  currentPuzzleID = puzzleId;
  SetContainersActive(true);
  // Set before CycleList is called, since the list depends on it.
  currentPuzzleIsGrandPrize = IsPuzzleGrandPrizeQry::Execute(puzzleId);
  const PuzzleList list = CycleList();
  if (list.size() < 2) return SetContainersActive(false);
  if (const auto found = std::ranges::find(list, puzzleId, [](const PuzzlePtr& p) { return p ? p->id : ""; });
      found != list.end())
    currentPuzzleIndex = static_cast<int>(found - list.begin());
  for (const auto& text : puzzleAmountTexts)
    if (text) text->text = fmt::format("{0}/{1}", currentPuzzleIndex + 1, list.size());
}

PuzzleList PuzzleCyclingCtrl::CycleList() const {
  return currentPuzzleIsGrandPrize ? GetAvailableGrandPrizePuzzlesQry::Execute() : GetAllPuzzlesQry::Execute(true);
}

void PuzzleCyclingCtrl::Cycle(bool forward) {
  const PuzzleList list = CycleList();
  const auto next = NeighbouringPuzzle(list, currentPuzzleID, forward, [](const IQPuzzleDataModel& puzzle) {
    return IsPuzzleLockedQry::Execute(&puzzle, 0);
  });
  if (!next) return;
  // The buttons rest before the load is requested, so that a second tap cannot ask for another
  // puzzle meanwhile; PuzzleFinishedDisplaying frees them.
  SetButtonsInteractable(false);
  LoadAndShowPuzzleCmd::Execute(list[*next]);
}

void PuzzleCyclingCtrl::SetContainersActive(bool active) {
  for (const auto& container : cyclingContainers)
    if (container) container->SetActive(active);
}

void PuzzleCyclingCtrl::SetButtonsInteractable(bool interactable) {
  for (const auto* buttons : {&cyclePreviousPuzzleButtons, &cycleNextPuzzleButtons})
    for (const auto& button : *buttons)
      if (button) button->interactable = interactable;
}

}  // namespace Kestrel
