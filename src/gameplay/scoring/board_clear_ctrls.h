// A picture of blocks that enters cell by cell and leaves again: the board-clear celebration, and the transitions and
// reveals that are made the same way. The runner keeps the time; what a cell does when its turn comes is up to the
// screen.
#pragma once

#include "gameplay/scoring/grid_animations.h"
#include "prelude.h"

namespace Kestrel {

struct IPopupSequenceCtrl;
struct ShapeImageLutDataModel;

struct GridLayoutDataModel {
  static constexpr int kNoPicture = -1;

  int gridSize = 0;
  std::vector<int> gridData;

  // Ignores an index outside the layout.
  void SetCellData(int index, int value);
};

struct BoardClearConfigDataModel {
  std::vector<GridLayoutDataModel> gridLayouts;  // Each run draws one.
  std::shared_ptr<const BaseGridAnimation> entryPattern, exitPattern;
  float preEntryDelay = 0, entryStepDelay = 0, preExitDelay = 0, exitStepDelay = 0, postExitDelay = 0;
};

class BoardClearItemAnimationCtrl : public Component {
 public:
  Handle<Image> cellImage;
  Event<> onEnter, onExit;

  void Enter() { onEnter.Raise(); }
  void Exit() { onExit.Raise(); }
  void SetSpriteImage(Sprite sprite);
  void ClearSpriteOpacity() { cellImage->color = kClear; }
};

class BoardClearGridCtrl : public Component {
 public:
  static constexpr int GemBlockStartIndex = 20, EditorBlockStartIndex = 50;
  static constexpr int GemBlockIndex = 0, SpecialMechanicBlockIndex = 10;

  Handle<Node> blocksContainer;
  std::shared_ptr<const ShapeImageLutDataModel> spriteLookup;

  // Collects the cells, once.
  void InitialiseGrid();
  void SetGridImages(const GridLayoutDataModel& layout);
  // Null outside the grid.
  BoardClearItemAnimationCtrl* GetGridDataForIndex(int index) const;

 private:
  std::vector<Handle<BoardClearItemAnimationCtrl>> cells_;
};

class BoardClearConfigRunnerCtrl : public Component {
 public:
  using Callback = std::function<void()>;

  std::vector<BoardClearConfigDataModel> boardClearConfigs;  // Each run draws one.
  Event<> onEnterStarted, onEnterCompleted, onExitStarted, onExitCompleted;

  // Replaces a run that is under way. The blocker is active from the entry to the end of the exit.
  void RunConfig(BoardClearGridCtrl& grid, Handle<Node> clickBlocker, Callback onComplete = {},
                 Callback onEnterComplete = {});
  // For the next run: a value above 0, or -1, replaces the layout's.
  void SetGridInjection(std::vector<int> cells) { cellsToInject_ = std::move(cells); }
  Routine RunEnterSequence(Callback onEnterComplete);
  Routine RunExitSequence(Callback onComplete);

 protected:
  virtual Routine RunSequence(Callback onComplete, Callback onEnterComplete);

  Routine sequence_;

 private:
  void Inject(Container& container) override;
  Routine RunPattern(std::shared_ptr<const BaseGridAnimation> pattern, void (BoardClearItemAnimationCtrl::*animate)(),
                     float stepDelay);

  std::shared_ptr<IPopupSequenceCtrl> popupSequence_;
  Handle<BoardClearGridCtrl> grid_;
  Handle<Node> clickBlocker_;
  std::optional<BoardClearConfigDataModel> currentConfig_;
  std::vector<int> cellsToInject_;
  Routine pattern_;
};

// In a journey level the picture stays until the goal pop-up has closed.
class StartTransitionConfigRunnerCtrl : public BoardClearConfigRunnerCtrl {
 public:
  static bool ExitViaEvent();

 private:
  void OnEnable() override;
  Routine RunSequence(Callback onComplete, Callback onEnterComplete) override;

  Callback onComplete_;
};

// Passes a board clear on to the screen, with the grid of its own node.
class BoardClearCtrl : public Component {
 public:
  Handle<Node> clickBlocker;
  Event<BoardClearGridCtrl&, Handle<Node>> onBoardCleared;

  void HandleBoardCleared() { onBoardCleared.Raise(*grid_, clickBlocker); }

 private:
  void OnCreate() override;
  void OnEnable() override;

  Handle<BoardClearGridCtrl> grid_;
};

}  // namespace Kestrel
