// The whole state of one game of the layered board: the tiles in flat arrays of slots, the derived per-cell layer
// masks, the redirection of multi-cell tiles to their root slot, the obscured cells, the figures of the bank, score
// and streak. It is a value: the systems change it only through the board facade, which keeps the derived parts
// consistent with the tiles.
// It offers reads of the streak's counters (EnoughMovesContributed, IsStreakStarted); this game's scoring reads the
// counters themselves.
#pragma once

#include "engine/anim/curve.h"
#include "gameplay/logic/layered/board_types.h"
#include "gameplay/logic/layered/messages.h"
#include "gameplay/logic/layered/tile_archetypes.h"
#include "shared/data/configs.h"

namespace Kestrel {
struct IScoreStrategy;
}

namespace Kestrel::Layered {

struct GameConfig {
  bool CheckMode = false;              // No visual layer: the shadow of the ground-truth checker.
  bool ShowTargetScorePoints = false;  // A journey level with a score goal.
  bool AllowCameraShake = false;
  int MinClearsForCameraShake = 0;
  int MinBankRefreshCountForBoardClearBonus = 0;
};

struct StreakData {
  int CurrentStreak = 0;
  int StreakResetCounter = 0;  // Placements without a clear since the streak last rose.
  int MaxNonClearPlacementsForStreakReset = 0;
  int MovesContributingToStreakCount = 0;  // Clearing moves since the streak last ended.
  // From the score-streak configuration.
  int StreakEnabledAfterClears = 0;
  int ResetStreakAfterNonClearPlacements = 0;
  bool PointsNumberPopupShowsClearScoreOnly = false;
  bool DisableStreakMultiplierCap = false;
  int PostFullClearResetStreakAfterNonClearPlacements = 0;

  static StreakData Make(int currentStreak, int streakResetCounter, int maxNonClearPlacementsForStreakReset,
                         int movesContributingToStreakCount, const ScoreStreakConfig& config) {
    return {currentStreak,
            streakResetCounter,
            maxNonClearPlacementsForStreakReset,
            movesContributingToStreakCount,
            config.streakEnabledAfterClears,
            config.resetStreakAfterNonClearPlacements,
            config.pointsNumberPopupShowsClearScoreOnly,
            config.disableStreakMultiplierCap,
            config.postFullClearResetStreakAfterNonClearPlacements};
  }
  int NonClearPlacementsUntilStreakReset() const { return MaxNonClearPlacementsForStreakReset - StreakResetCounter; }
  bool EnoughMovesContributed() const { return StreakEnabledAfterClears < MovesContributingToStreakCount; }
  bool IsStreakStarted() const { return CurrentStreak >= 1 && MovesContributingToStreakCount > 0; }
  StreakData Reset() const {
    StreakData reset = *this;
    reset.CurrentStreak = reset.StreakResetCounter = reset.MovesContributingToStreakCount = 0;
    reset.MaxNonClearPlacementsForStreakReset = ResetStreakAfterNonClearPlacements;
    return reset;
  }
  bool operator==(const StreakData&) const = default;
};

// A shape of the bank: Width × Height cells row by row, each 0 for a hole or a classic cell value.
struct FigureData {
  Layered::FigureId FigureId;
  int Width = 0, Height = 0;
  ShapeColor Color = ShapeColor::None;
  std::vector<CellValue> Cells;

  std::span<const CellValue> GetCellValues() const { return Cells; }
};

// A tile (a curtain) that takes placed cells of a colour.
struct TileAbsorptionGoal {
  Layered::TileId TileId;
  ShapeColor ColorTarget = ShapeColor::Open;

  bool SupportsColor(ShapeColor incoming) const { return ColorTarget == ShapeColor::Open || ColorTarget == incoming; }
};

// Tiles that enter the board after a move.
struct DynamicSpawnConfig {
  MechanicBlockTypes TileType = MechanicBlockTypes::None;
  std::vector<Curve> ProbabilityCurves;
  bool ClampToGoal = false;  // Never more on the board than the goal still needs.
  int MaxCellsOnBoard = 0;
  TileFlags WithFlags = TileFlags::None;     // A landing cell holds a tile with one of these…
  TileFlags WithoutFlags = TileFlags::None;  // …and none with one of these.
  TileEntryType EntryType = TileEntryType::Normal;
};

// One bit per cell.
class CellBits {
 public:
  explicit CellBits(int cells = 0) : words_((cells + 63) / 64) {}
  bool Test(CellPosition cell) const { return (words_[cell.value / 64] >> (cell.value % 64) & 1) != 0; }
  void Set(CellPosition cell, bool on) {
    const std::uint64_t bit = std::uint64_t{1} << (cell.value % 64);
    words_[cell.value / 64] = on ? words_[cell.value / 64] | bit : words_[cell.value / 64] & ~bit;
  }
  bool operator==(const CellBits&) const = default;

 private:
  std::vector<std::uint64_t> words_;
};

struct GameState {
  GameConfig Config;
  int Width = 8, Height = 8;
  int TotalCells = 0;
  int TotalTiles = 0;  // Slots: TotalCells × the number of archetypes.
  TileId NextTileId{1};
  std::shared_ptr<const TileArchetypes> TileArchetypes;
  const IScoreStrategy* ScoreStrategy = nullptr;  // Holds no state.
  int Score = 0;
  Layered::StreakData StreakData;
  int TotalClears = 0;  // Rows and columns cleared in this game.

  std::vector<TileLayerMask> FilledCells;  // Per cell: the layers in which a tile covers it, root or not.
  std::vector<TileState> TileStates;       // Per slot: the tile whose root is there.
  std::vector<TileIndex> RedirectionMap;   // Per slot: the root slot of the tile that covers it, else itself.
  std::vector<CellBits> ObscuredCells;     // Per obscuring layer: the cells it covers.
  std::vector<TileAbsorptionGoal> TileAbsorptionGoals;
  std::unordered_map<TileId, TileIndex> TileIdToTileIndexLookup;
  std::vector<MechanicBlockTypes> PresentMechanics;  // Normal among them, lowest layer first.
  std::vector<DynamicSpawnConfig> DynamicSpawnData;
  std::vector<FigureData> Figures;
  FigureId ActiveFigureId = NoFigure;  // Being dragged.
  std::pair<int, int> LastFigurePlacementCoords;
};

}  // namespace Kestrel::Layered
