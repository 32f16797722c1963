// Previous and next on the puzzle screen open the neighbouring unlocked puzzle without going back to the collection,
// round the sorted puzzles or, from a grand prize, round the grand prizes won so far and the open one. A text tells
// the open puzzle's place, "3/10". The buttons rest from a request until the next puzzle is on screen.
#pragma once

#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "prelude.h"

namespace Kestrel {

// The index of the first puzzle after (or before) `currentId` in `list`, walking round, that `locked` does not
// refuse; none when `currentId` is not in the list or every other puzzle is locked.
std::optional<std::size_t> NeighbouringPuzzle(const PuzzleList& list, std::string_view currentId, bool forward,
                                              const std::function<bool(const IQPuzzleDataModel&)>& locked);

class PuzzleCyclingCtrl : public Component {
 public:
  // Null entries are skipped.
  std::vector<Handle<Node>> cyclingContainers;
  std::vector<Handle<Text>> puzzleAmountTexts;
  std::vector<Handle<Button>> cyclePreviousPuzzleButtons, cycleNextPuzzleButtons;

  bool currentPuzzleIsGrandPrize = false;
  std::string currentPuzzleID;
  int currentPuzzleIndex = -1;

  void CyclePreviousPuzzle() { Cycle(false); }
  void CycleNextPuzzle() { Cycle(true); }

 private:
  void OnCreate() override;
  void OnEnable() override;
  void PuzzleOpened(const std::string& puzzleId);
  PuzzleList CycleList() const;
  void Cycle(bool forward);
  void SetContainersActive(bool active);
  void SetButtonsInteractable(bool interactable);
};

}  // namespace Kestrel
