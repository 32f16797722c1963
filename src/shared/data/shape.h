// The pieces that the bank offers. ShapeData is a shape as the game holds it, with all that selection works out for it;
// ShapeDTO is its JSON form, and ShapeDatabase the catalogue. Selection decides the modifiers: they are only held and
// summed here.
// It offers each record's JSON form (its Members); this game builds the shape database's runtime record in code, and no
// program of this game reads or writes it.
#pragma once

#include "prelude.h"
#include "shared/data/board_mask.h"

namespace Kestrel {

using ShapeList = std::vector<std::shared_ptr<ShapeData>>;

struct PerfectFitDataModel {
  int CellsToCheckCount = 0, CellsOnEdgesCount = 0;
  float CellsOnEdgesPercentage = 0;
  int CellsOpenCount = 0, CellsFilledCount = 0;
  float CellsFilledPercentage = 0;
  int SumOfEdgedCellsAndFiled = 0;
  float PerfectFitPercentage = 0;
  bool IsPerfectFit = false;
};

// One position where a shape fits. There are thousands for each bank, so its boards are masks of the filled cells.
struct ShapePlaceableGroup {
  BoardMask Cells = 0;
  int StartRow = 0, StartCol = 0;
  Kestrel::PerfectFitDataModel PerfectFitDataModel;

  // These come from the clear simulation. A line that stays full after its clear counts again for each later block.
  int CellsThatCanCreateClears = 0, rowsThatCanBeCleared = 0, colsThatCanBeCleared = 0;
  BoardMask gridData = 0, gridDataWithoutClears = 0;
  std::shared_ptr<const MechanicMap<BoardGrid>> gridLayers;  // Null on a board without mechanics.

  bool CanCreateClear() const { return CellsThatCanCreateClears > 0; }
  int HowManyRowsAndColsCanThisClear() const { return rowsThatCanBeCleared + colsThatCanBeCleared; }
};

// The board on which a shape's placements were found, and the rules by which they were rated: placement sets and
// reads these alone, so that a second question about the same board takes the placements as they are.
struct PlacementsFoundOn {
  BoardMask blocks = 0, board = 0;
  int corner = 0;
  bool simulated = false;
  bool operator==(const PlacementsFoundOn&) const = default;
};
struct PlacementsRatedOn {
  BoardMask board = 0;
  bool ignoreSameCells = false;
  float minimumFit = 0, minimumFilled = 0;
  bool operator==(const PlacementsRatedOn&) const = default;
};

// What selection works out for a shape. It is never stored, and is cleared in three phases: before and after a game,
// before a round (one bank), and before each evaluation of the shape.
struct ShapeSelectionValues {
  int UsedCount = 0, UsedCountRotated = 0;
  bool DidUseRotatedShape = false, SelectedThisRound = false;
  int SelectedThisRoundCount = 0;
  float DynamicScore = 0, DynamicScoreWhenSelected = 0;
  int TerminatorScore = 0, MercyMod = 0;
  float EmptyBoardMod = 0, BigShapeMod = 0, ComplexShapeMod = 0, ComplimentaryFitMod = 0;
  float SeenBeforeMod = 0, SeenBeforeRotateMod = 0, InBankMod = 0, CanBePlacedMod = 0;
  float PerfectFitMod = 0;  // Not part of the dynamic score.
  int PerfectFitStartRowIdx = 0, PerfectFitStartColIdx = 0;
  int ClearSeenBeforeModValueAfterBanks = -1, ClearSeenBeforeRotModValueAfterBanks = -1;
  int CanShapeBePlacedChecks = 0, PossiblePlacementLocations = 0;
  bool CanBePlaced = false, IsAlreadyInBank = false, ForceExcludeFromSelection = false;
  std::vector<ShapePlaceableGroup> ShapePlaceableGroups;
  // Unset while nobody knows what the placements above were found on or rated by.
  std::optional<PlacementsFoundOn> placementsFoundOn;
  std::optional<PlacementsRatedOn> placementsRatedOn;
  // Worked out with the ratings, so that a second question about them needs no second look: the highest rating and
  // the first placement that has it.
  float bestRating = 0;
  std::size_t bestRated = 0;

 protected:
  void ResetGameValues();
  void ResetRoundValues();
  void ResetIterationValues();
};

struct ShapeDTO {
  std::string shapeGuid;
  ShapeColor shapeColor = ShapeColor::Open;
  int edges = 0, rows = 0, cols = 0, onlyShowShapeAfterBrcValue = 0;
  bool onlyPerfectFit = false;
  float modifier = 0;
  bool excludeFromNormalGeneration = false, excludeFromBankTornado = false;
  std::optional<std::vector<int>> shapeData;
  std::optional<MechanicMap<std::vector<int>>> shapeMechanicsData;
  float shapeScore = 0;  // Overrides the computed score when above 0.
  float bankTornadoMod = 0;
  bool isSavedShape = false, isPowerupShape = false;
  std::optional<bool> canBePlacedForced;
  std::vector<std::string> debugList;
  ShapeTypes shapeType = ShapeTypes::None;
  std::vector<ShapeTypes> shapeTypeList;

  void SetShapeType(ShapeTypes type, bool shouldAddToList);
  // Lists each type once.
  void AddToShapeTypeList(ShapeTypes type);
  void Members(JsonMembers& m);
};

struct ShapeBankDTO {
  std::vector<std::shared_ptr<ShapeDTO>> shapes;  // Null for an empty slot.
  bool isSavedBank = false, isPowerupBank = false;

  void Members(JsonMembers& m);
};

struct ShapeDatabaseDTO {
  std::vector<ShapeDTO> shapes;

  void Members(JsonMembers& m);
};

struct ShapeRTO : ShapeDTO, ShapeSelectionValues {
  std::string DebugInfo;
  std::optional<bool> CanBePlacedForced;
};

struct ShapeDatabaseRTO {
  std::vector<ShapeRTO> shapes;

  void Members(JsonMembers& m);
};

struct ShapeData : ShapeSelectionValues {
  static constexpr int MaxRows = 8, MaxCols = 8;

  std::string name;  // Of the asset; this is what a DTO carries as its guid.
  std::string Guid;
  int Rows = 1, Cols = 1;
  std::vector<int> Parts;  // Row by row; 1 or more is a block.
  ShapeColor Color = ShapeColor::Open;
  int Edges = 0;
  float Modifier = 0;
  int OnlyShowShapeAfterBrcValue = 0;
  bool OnlyPerfectFit = false, IsUnlocked = false;
  bool excludeFromNormalGeneration = false, excludeFromBankTornado = false;
  float BankTornadoMod = 0;
  MechanicMap<std::vector<int>> MechanicData;  // One value for each cell of Parts.

  bool IsAvailable = false;  // The loaded database file lists it.
  bool isSavedShape = false, isPowerupShape = false;
  ShapeTypes ShapeType = ShapeTypes::None;
  std::vector<ShapeTypes> ShapeTypeList;  // Every reason recorded this round, with repeats.
  std::vector<std::string> DebugList;

  int Size() const { return Rows * Cols; }
  int NumberOfBlocks() const;

  // Fixed from the first time that it is positive.
  float Score() const;
  // The bank tornado's modifier counts while that power-up is active.
  void SumModValuesAndSetDynamicScore(bool bankTornado);

  ShapeDTO ToDto() const;
  // Never takes the guid. A DTO with a score overrides the score instead of the description.
  void LoadDataFromShapeDto(const ShapeDTO& dto);
  // Only what says when the shape may be dealt.
  void LoadSwitches(const ShapeDTO& dto);

  void SetShapeType(ShapeTypes type, bool shouldAddToList);
  void AddToShapeTypeList(ShapeTypes type);
  void RemoveLastAddedDebugInfo();

  // Before and after a game.
  void ResetAll();
  void ResetBeforeRound();
  void ResetBeforeIteration();

 private:
  mutable float score_ = 0;
};

ShapeBankDTO ToDto(const ShapeList& bank);
void ResetBeforeRound(const ShapeList& shapes);

struct ShapeWithClearableCells {
  std::string shapeName;
  int totalCellsThatCanCreateClears = 0;
  int howManyRowsAndColsCanThisClear = 0, howManyRowsCanThisClear = 0, howManyColsCanThisClear = 0;
};

struct PlaceableClearableShapeDataModel {
  ShapeList CurrentPlaceableShapes;  // Each holds its placements.
  OrderedMap<std::string, ShapeWithClearableCells> ShapesWithClearableCells;
};

}  // namespace Kestrel
