// Curtains. A curtain covers a rectangle of cells, all holding one code in the curtain layer: its group letter, the
// blocks it still needs and the colour it takes (0 for any). Covered cells take no shape and, unless the configuration
// says otherwise, keep their lines from clearing. Every cleared line turns its cells into blocks, and each block goes
// to the first curtain in letter order that still needs one of its colour. A curtain whose last block has landed on
// its sign rises, uncovering its rows from the bottom up, and the board is evaluated again.
#pragma once

#include "prelude.h"
#include "shared/data/board.h"
#include "shared/data/saved_game.h"

namespace Kestrel {

class CurtainAnimationCtrl;
class CurtainChainCtrl;
class CurtainCtrl;
class CurtainGoalCtrl;
class CurtainViewCtrl;
class GridCtrl;
class GridTileUiCtrl;

// The group, from 'a', in bits 21 to 25; the blocks still needed in bits 5 to 20; the block type in bits 0 to 3.
// Anything out of range is warned of and gives 0, as does group 'a' with nothing needed and any colour.
struct EncodeCurtainCellValue {
  static int Execute(char group, int goalCount, int blockType);
};

struct CurtainCellValue {
  char group = 'a';
  int goalCount = 0, blockType = 0;

  bool operator==(const CurtainCellValue&) const = default;
};

// Unchecked.
struct DecodeCurtainCellValue {
  static CurtainCellValue Execute(int value);
};

struct CurtainBlockIndicatorDto {
  Vec2 Origin{};
  int BlockValue = 0;  // The block's colour.
};

struct CurtainEvents : StaticState<CurtainEvents> {
  // The cells of one cleared line, before the clear, with the line's colour.
  Event<const std::vector<Cell>&, ShapeColor> CurtainContributingCellsCleared;
  // A block was routed into the curtain; its flight to the sign starts here.
  Event<const CurtainBlockIndicatorDto&, CurtainCtrl&> CurtainBlockCollected;
  Event<CurtainCtrl&, int> CurtainRowCleared;  // A row that a rising curtain uncovered.
  Event<> CurtainBreakAnimComplete;
  Event<int> CurtainGoalTextUpdated;  // With the block type of the curtain whose sign changed.
};

// The level's curtains as a whole: the blocks they needed when built, those routed since, and by block type (0 for
// any colour) the blocks still needed.
class CurtainState : public StaticState<CurtainState> {
 public:
  static void AddCurtainColourCount(int colour, int count);
  static void DecrementCurtainColourCount(int colour);
  // -1 for a colour without an entry.
  static int GetCurtainCountForColour(int colour);
  static void ResetValues();
  static CurtainGoalStateDTO GetGoalProgress();
  static void SetGoalProgress(const std::optional<CurtainGoalStateDTO>& saved);

  int TotalRequired = 0, TotalCollected = 0;

 private:
  std::map<int, int> countsByColour_;
};

// One curtain. Its rules work without views; a curtain without an opening animation rises at once.
class CurtainCtrl : public Component {
 public:
  std::vector<Handle<GridTileUiCtrl>> CurtainTiles;  // Row by row.
  char Group = 'a';
  int Goal = 0, BlockType = 0;
  Handle<GridCtrl> Board;
  Handle<Node> Container;  // Where its views lie.
  // Found on its object unless set.
  Handle<CurtainViewCtrl> ViewCtrl;
  Handle<CurtainGoalCtrl> GoalCtrl;
  Handle<CurtainAnimationCtrl> AnimationCtrl;
  Handle<CurtainChainCtrl> ChainCtrl;

  int GoalTextValue() const { return goalTextValue_; }
  // The number that the sign shows until the first block lands: what this curtain and those of its colour before it
  // still need.
  int CumulativeGoal() const { return cumulativeGoal_; }
  bool IsRising() const { return rising_; }
  Vec2 Size() const;
  // The middle of its cells in its container.
  Vec2 Position() const;

  void Init(int cumulativeGoal);
  void DecrementGoal();
  void UpdateCurtainCellsToGoal();
  // A routed block has landed on the sign.
  void UpdateGoalVisuals(Vec2 impactVelocity);
  void SetRowAsRevealed(int row);
  // The rows still covered, from the bottom up: how a rise that cannot be shown ends.
  void RevealAllRows();
  void CascadeHiddenCells();

 private:
  void Open();

  int goalTextValue_ = 0, cumulativeGoal_ = 0;
  bool rising_ = false;
};

using CurtainsByGroup = std::map<char, Handle<CurtainCtrl>>;

// Turns cleared cells into blocks, as the interactions of the configuration allow, and routes them into curtains.
class CurtainsGridManagerCtrl : public Component {
 public:
  void Init(GridCtrl& board, CurtainsByGroup curtains);
  void OnCellsCleared(const std::vector<Cell>& cells, ShapeColor lineClearColor);

 private:
  void OnEnable() override;
  void SetMechanicConfigs();
  int BlocksOf(const GridTileUiCtrl& tile, int value) const;
  void FlyBlocksToCurtains(const std::vector<CurtainBlockIndicatorDto>& blocks);

  Handle<GridCtrl> board_;
  CurtainsByGroup curtains_;
  std::set<std::string> enabled_;
};

// Builds the curtains from the curtain layer whenever the board is loaded, in every mode.
class CurtainSpawnCtrl : public Component {
 public:
  Handle<GridCtrl> gridCtrl;
  Handle<Node> curtainContainer;  // Its own node unless set.
  Template curtainTemplate;       // The curtain's views; without one a curtain has none.
  Handle<CurtainsGridManagerCtrl> gridManager;

  const CurtainsByGroup& Curtains() const { return curtains_; }

 private:
  void OnEnable() override;
  void OnGridDataSet();

  CurtainsByGroup curtains_;
};

}  // namespace Kestrel
