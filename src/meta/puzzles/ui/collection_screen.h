// The collection of picture puzzles: the grand prizes in a row that snaps to one card at a time, the puzzles in a grid
// under it. Its cards are built once, when the screen starts, and live as long as it. The row shows every completed
// grand prize and then the open one, and starts on the open one; after a newly completed grand prize is closed, its
// card plays its completion, then the row scrolls on to the next and plays its unlock, with input blocked meanwhile.
// Closing the screen clears the puzzles' breadcrumbs as the configuration asks. The controller is never disabled
// while the screen lives: disabling it de-configures the cards for good.
#pragma once

#include "engine/ui/layout.h"
#include "meta/puzzles/ui/collection_card.h"
#include "prelude.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {

class SnappingScrollCtrl;

// The app state context that the collection shows in.
inline constexpr const char* kPuzzleCollectionContext = "iq-puzzle-collection";

class IQPuzzleCollectionScreenCtrl : public Component {
 public:
  Handle<Node> grandPrizeCollectionContainer;
  Template grandPrizeCardTemplate;
  Handle<SnappingScrollCtrl> grandPrizeSnappingScrollCtrl;
  Handle<Row> grandPrizeLayoutGroup;
  Handle<Node> grandPrizeLayoutView;
  float grandPrizeCardWidth = 0;  // The template's.
  Handle<Node> puzzleCollectionContainer;
  Template puzzleCardTemplate;

  const std::vector<Handle<GrandPrizePuzzleCollectionInstanceCtrl>>& GrandPrizeInstances() const {
    return grandPrizeInstances_;
  }
  const std::vector<Handle<PuzzleCollectionInstanceCtrl>>& PuzzleInstances() const { return puzzleInstances_; }
  int ActiveGrandPrizeSlotIndex() const { return activeGrandPrizeSlotIndex_; }

  void OnShowComplete();
  void OnHideComplete();
  // The first puzzle's card with that id, else the first grand prize's; null for none.
  PuzzleCollectionInstanceCtrl* GetPuzzleInstance(std::string_view puzzleId) const;

 protected:
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void CreateCards();
  void RefreshActiveGrandPrize();
  void CentreGrandPrizes();
  Routine ScrollToActiveGrandPrize();
  void ClearBreadcrumbs();
  void OnPuzzleProgressionUpdated(const std::string& puzzleId);
  void OnGrandPrizePieceLanded();
  void OnNewlyCompletedPuzzleClosed(const std::string& puzzleId);
  void ContinueGrandPrizeReveal();
  void EndGrandPrizeReveal();

  std::vector<Handle<GrandPrizePuzzleCollectionInstanceCtrl>> grandPrizeInstances_;
  std::vector<Handle<PuzzleCollectionInstanceCtrl>> puzzleInstances_;
  int activeGrandPrizeSlotIndex_ = -1;
  bool started_ = false;
  Routine show_, reveal_;
  Object revealWait_;  // Owns the wait for a grand prize's completion to end.
};

// A developer's button that unlocks every puzzle and every piece. It works only when debug mode is on as the
// collection is built; its button shows only then.
class PuzzleCollectionScreenDebugCtrl : public Component {
 public:
  Handle<Button> btnUnlockAllPuzzles;

 protected:
  void OnCreate() override;

 private:
  void UnlockAllPuzzles();
};

// The dot on the lobby's button that opens the collection: some puzzle has news.
class IQPuzzleCollectionNotificationCtrl : public Component {
 public:
  Handle<Node> notificationObject;

  virtual bool GetShouldNotificationBeActive() const;
  void Refresh();

 protected:
  void OnStart() override;
  void OnEnable() override;
};

}  // namespace Kestrel
