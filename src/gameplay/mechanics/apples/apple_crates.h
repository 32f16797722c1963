// Apple crates. A crate fills a 2x2 block of the crate layer with one value: 1000 while it has its lid, plus 100 times
// its apple type, plus the apples left. Its cells take no shape and count as full for line clears. The first line
// cleared through a lidded crate only knocks the lid off; every later one releases apples onto free cells near it,
// where they become board apples and fall. A crate whose last apple has gone breaks and frees its cells, whatever its
// views are still showing.
#pragma once

#include "prelude.h"
#include "shared/data/board.h"

namespace Kestrel {

class GridCtrl;
class GridTileUiCtrl;
struct AppleCrateSpawningConfigDataModel;
struct AppleDataModel;

// Anything out of range is warned of and limited.
struct EncodeAppleCrateCellValue {
  static int Execute(int appleType, int appleCount, bool hasLid);
};

struct AppleCrateCellValue {
  int type = 0, count = 0;
  bool hasLid = false;

  bool operator==(const AppleCrateCellValue&) const = default;
};

struct DecodeAppleCrateCellValue {
  static AppleCrateCellValue Execute(int value);
};

struct AppleCrateEvents : StaticState<AppleCrateEvents> {
  Event<GridTileUiCtrl&> SpawnNewAppleOnCell;  // A released apple reached its tile.
};

// The apples still inside the game's crates, by apple value.
struct IApplesFromCratesModel {
  virtual ~IApplesFromCratesModel() = default;
  virtual void AddApple(int value, int count) = 0;
  virtual void RemoveApple(int value, int count) = 0;
  virtual int GetAppleCount(int value) const = 0;
  virtual int AppleCount() const = 0;
};

class ApplesFromCratesModel : public IApplesFromCratesModel {
 public:
  void AddApple(int value, int count) override { appleTypeCounts_[value] += count; }
  void RemoveApple(int value, int count) override;
  int GetAppleCount(int value) const override { return appleTypeCounts_.ValueOr(value, 0); }
  int AppleCount() const override;

 private:
  OrderedMap<int, int> appleTypeCounts_;
};

// The game scene's; null outside one.
std::shared_ptr<IApplesFromCratesModel> GetApplesFromCratesModel();

// The crate settings in force, or the defaults.
std::shared_ptr<AppleCrateSpawningConfigDataModel> CrateSpawningConfig();

// How many apples a clear releases with that many apples on the board: from 1, 0 when the draw reaches the curves'
// sum, -1 without curves.
struct GetAppleCrateSpawnCountFromProbabilitiesQry {
  static int Execute(int applesOnBoard);
};

// Whether the tile lies under the first placement that selection found for a shape of this round's bank.
struct IsCellForPlaceableShapeQry {
  static bool Execute(const GridTileUiCtrl& tile);
};

// What shows a crate: its apples, counter and lid, its shake, the apples that fly out of it and its break. A crate
// without one releases its apples onto their cells at once.
class AppleCrateAnimationCtrl : public Component {
 public:
  virtual bool IsShaking() const = 0;
  // Moves that many of the apples shown as the crate shakes; none for 0.
  virtual void Shake(int applesLeft) = 0;
  // False when no apple picture can fly; otherwise `landed` is called once it is on the tile. The apple that leaves
  // is the one numbered with the count before it left.
  virtual bool FlyApple(GridTileUiCtrl& tile, int flightIndex, int releaseNumber, std::function<void()> landed) = 0;
  virtual void Show(const std::shared_ptr<AppleDataModel>& /*type*/, int /*count*/, bool /*hasLid*/) {}
  virtual void ShowCount(int /*applesLeft*/) {}
  // The lid bursts off, and the crate shakes without moving its apples.
  virtual void KnockLid() { Shake(0); }
  // Pieces of the crate fly apart where it was, and outlast it.
  virtual void Break() {}
};

class AppleCrateCtrl : public Component {
 public:
  static constexpr int DefaultSpawnRadius = 10;

  Handle<AppleCrateAnimationCtrl> animationCtrl;

  int AppleCount() const { return appleCount_; }
  bool HasLid() const { return hasLid_; }
  // For its views; none of this game's views asks them.
  const std::vector<Handle<GridTileUiCtrl>>& CrateTiles() const { return crateTiles_; }

  // `kind` is the stored one, which the crate keeps even when no apple of that kind is known (`type` is then null).
  void Init(GridCtrl& board, std::shared_ptr<AppleDataModel> type, int kind, int count, int row, int col, bool hasLid);
  void OnLineCleared(const std::vector<Handle<GridTileUiCtrl>>& tiles, ShapeColor colour);
  int GetNumberOfApplesToSpawn() const;
  std::vector<Handle<GridTileUiCtrl>> GetTargetCellsForNewApples(int amount) const;
  void UpdateCrateCellValues();
  void CheckForEmptyCrate();
  void SetCrateCellValues(int value);

 private:
  void OnEnable() override;
  Routine CollectCrate();
  int AppleValue() const;
  void WriteAppleToGrids(GridTileUiCtrl& tile) const;

  Handle<GridCtrl> board_;
  std::vector<Handle<GridTileUiCtrl>> crateTiles_;  // Top left, top right, bottom left, bottom right.
  std::shared_ptr<AppleDataModel> appleType_;
  std::shared_ptr<AppleCrateSpawningConfigDataModel> spawnConfig_;
  std::shared_ptr<IApplesFromCratesModel> crates_;
  Vec2 cellPosition_{};  // The centre, as (row, column).
  int kind_ = 0;
  int appleCount_ = 0;
  bool hasLid_ = false;
};

// Makes the crates of the crate layer whenever the board is loaded.
class AppleCrateSpawnCtrl : public Component {
 public:
  Handle<GridCtrl> gridCtrl;
  // Its own node unless set. One that is set holds only what the crates show, and is emptied with each new board.
  Handle<Node> crateContainer;
  Template crateTemplate;  // Carries an AppleCrateCtrl and its views; a bare crate unless set.
  // Entry t holds the apples of value 220 + t.
  std::vector<std::shared_ptr<AppleDataModel>> appleDataModels;

  const std::vector<Handle<AppleCrateCtrl>>& Crates() const { return crates_; }

 private:
  void OnEnable() override;
  void OnGridDataSet();

  std::vector<Handle<AppleCrateCtrl>> crates_;
};

// Once released apples have landed, evaluates the board until it clears no more, then lets the apples fall.
class AppleCrateGridRefreshCtrl : public Component {
 public:
  Handle<GridCtrl> gridCtrl;

  // From a landing until the apples that it lets fall have been sent on their way.
  bool IsEvaluating() const { return evaluating_; }

 private:
  void OnEnable() override;
  void OnNewAppleSpawnedOnCell(GridTileUiCtrl& tile);
  Routine Evaluate();

  bool evaluating_ = false;
};

}  // namespace Kestrel
