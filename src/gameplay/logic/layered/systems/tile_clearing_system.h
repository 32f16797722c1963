// Full rows and columns become collections: higher layers are hit first, tiles that spawn tiles last; shields and hit
// points take the hits, a tile that protects what lies beneath keeps it from the rest of the clear, used-up tiles
// leave the board (some collecting what lies beneath them), and every collection counts for the level's goals.
#pragma once

#include "gameplay/logic/layered/systems/gameplay_system.h"

namespace Kestrel::Layered {

class TileSpawnFromClearsCommandBuffer;

// A cleared cell whose colour an absorber may take.
struct PendingAbsorption {
  CellPosition Position;
  ShapeColor Color = ShapeColor::None;
};

class TileClearingSystem : public BaseGameplaySystem {
 public:
  struct TileClear {
    Layered::TileId TileId;
    int CollectionTimes = 0;  // How many cleared line cells the tile lies on.
  };
  struct CollectionRequest {
    Layered::TileId TileId;
    int CollectionTimes = 0;
    bool FactorCollectionLocking = false;  // Skipped on a cell that a protecting tile has locked.
    bool AllowGoalCollections = false;
    bool FromClear = false;  // Else it comes from the tile above.
  };
  struct ClearProcessingResult {
    int TotalTileCollections = 0, MultiplierTileCollections = 0;
  };
  struct Resolution {
    int Collections = 0;
    std::optional<HpChange> Change;
  };

  using BaseGameplaySystem::BaseGameplaySystem;

  // Sorts `tileClears` in the order of the hits.
  ClearProcessingResult ProcessClears(std::vector<TileClear>& tileClears, TileSpawnFromClearsCommandBuffer& buffer,
                                      std::vector<PendingAbsorption>& pendingTileAbsorptions, ShapeColor clearColor);
  // Whether x is hit before y.
  bool SortClear(const TileClear& x, const TileClear& y) const;
  // A tile that drops is not affected; a damagable one loses at most its hit points, capped; any other counts every
  // hit.
  static Resolution ResolveTileCollectionsAndHpChange(bool tileDrops, bool tileDamagable, TileHp currentHp,
                                                      int collectionTimes, int damageCap);

 private:
  std::vector<CollectionRequest> queue_;  // Reused, to rent nothing in steady state.
  std::vector<std::uint8_t> locked_;
};

class TileDroppingSystem : public BaseGameplaySystem {
 public:
  struct TileDropState {
    Layered::TileId TileId;
    JourneyGoalType GoalType = JourneyGoalType::None;
    TileVariant Variant;
    CellPosition OriginPosition;
    int Distance = 0;  // Rows fallen in this step.
    CellPosition FinalPosition;
    bool ReachedBottom = false;  // Fell out at the bottom and left the board.
  };

  using BaseGameplaySystem::BaseGameplaySystem;

  // Whether any tile fell or fell out.
  bool SimulateTilesDropping();
  // Moves the falling tiles down a row at a time, lowest first, until a line will clear; answers whether one will.
  bool SimulateTilesDroppingInternal(std::vector<TileDropState>& states);
  // Takes one occurrence of each cell of the row or column out of `cells`.
  void RemoveCellsInSequence(ClearType type, int origin, std::vector<CellPosition>& cells) const;

 private:
  std::vector<TileDropState> states_;
  std::vector<TileDropTarget> targets_;
};

}  // namespace Kestrel::Layered
