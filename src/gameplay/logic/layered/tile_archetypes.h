// What each kind of tile does is data, not code: an archetype per mechanic gives its layer, the flags that switch its
// behaviours on, its goal, footprint, flight settings, transformation and spawn rules. The systems that move, clear and
// spawn tiles ask the flags and never name a mechanic. The standard set is built from the mechanics configuration of
// the moment and then never changes; a game state holds it.
// It offers read-only views and queries of the set (GetTypeInfo, GetLayerInfo, CountArchetypesWithFlags, the lookup by
// goal, GetLayerOrder); this game's systems look archetypes up by type and layer, and take each kind's layer from the
// mechanic table.
#pragma once

#include "engine/anim/curve.h"
#include "gameplay/logic/layered/board_types.h"
#include "shared/data/enums.h"

namespace Kestrel {
struct MechanicConfigs;
}

namespace Kestrel::Layered {

enum class TileFlags : std::int32_t {
  None = 0,
  All = -1,                               // Matches any tile.
  Damagable = 1,                          // Collections take its hit points; at 0 it leaves the board.
  Scalable = 2,                           // One tile covers the cells over which the level data repeats its value.
  ContributesToClears = 16,               // Fills its cell for a full row or column.
  BlocksTilePlacement = 32,               // No figure cell may be placed on it.
  Drops = 64,                             // Falls toward the bottom row.
  BlocksDroppingTiles = 128,              // A falling tile comes to rest on it.
  FliesToRandomTiles = 256,               // Flies to a landing spot when its cooldowns run out.
  LandingSpot = 512,                      // A flying or spawned tile may land on it.
  BlocksLandingSpot = 1024,               // Nothing lands on it.
  SpawnsTilesOnClear = 2048,              // Its clear spawns tiles by its spawn rules; handled after the others.
  TransformsOnCellPlacement = 4096,       // A figure cell placed on it turns it into another tile.
  BlocksLowerLayerTiles = 8192,           // Collecting it keeps the layers beneath from that clear.
  CollectLowerLayerTilesOnClear = 16384,  // Its clear collects the tiles beneath it too.
  InstantCollectionTiming = 32768,        // Its goal collections are reported at once.
  ObscuresLowerLayerTiles = 65536,        // Hides the layers beneath from clears and from obscured-free walks.
  CullsLowerLayerTiles = 131072,          // The visuals beneath it are hidden while it lies on them.
};
ENUM_FLAGS(TileFlags)
constexpr bool HasAnyFlag(TileFlags flags, TileFlags any) { return (flags & any) != TileFlags::None; }

// A spawn rule that a clear of the tile applies.
struct TileSpawnFromClearConfig {
  bool CapTileDamageToSpawnedAmount = false;  // The clear damages the spawner by no more than it spawned.
  int TileVariantOffset = 0;                  // Added to the spawner's variant: the cell value of what spawns.
  int MaxCountOnBoard = 0;                    // Where the curves are read at their end.
  int MinSpawnPerClear = 0;
  std::optional<std::vector<Curve>> SpawnProbabilities;  // Curve i: the chance of i + 1 spawns against the fill.
  int PreferredRadius = 0;
  bool MustBeInRadius = false;
  bool AvoidBottomRow = false;
  bool AvoidDroppingTilesBeneath = false;  // Cells above one that would not hold a falling tile score lower.
};

struct TransformTileOnCellPlacementConfig {
  int CellValueOffset = 0;  // Added to the tile's variant when a figure cell is placed on it.
};

struct TileArchetype {
  MechanicBlockTypes Type = MechanicBlockTypes::None;
  TileLayer Layer;
  TileFlags Flags = TileFlags::None;
  std::optional<TileSize> Size;  // Absent where each tile carries its own size.
  JourneyGoalType GoalType = JourneyGoalType::None;
  std::uint8_t MovementCooldownInMoves = 0, MovementCooldownInBanks = 0;
  std::vector<TileSpawnFromClearConfig> TileSpawnsFromClear;
  TransformTileOnCellPlacementConfig TransformOnCellPlacement;
  float MovementSpeed = 0, MovementScale = 0;  // Of its flights, for the visual layer.

  bool HasFlags(TileFlags any) const { return HasAnyFlag(Flags, any); }
};

class TileArchetypeBuilder {
 public:
  TileArchetypeBuilder& Reset() {
    state_ = {.Size = TileSize::Base()};
    return *this;
  }
  TileArchetypeBuilder& WithTypeAndLayer(MechanicBlockTypes type, TileLayer layer);
  TileArchetypeBuilder& WithFlags(TileFlags value);
  TileArchetypeBuilder& WithDynamicSize();
  TileArchetypeBuilder& WithSize(int width, int height);
  TileArchetypeBuilder& WithGoalType(JourneyGoalType value);
  TileArchetypeBuilder& WithMovementSpeed(float value);
  TileArchetypeBuilder& WithMovementScale(float value);
  TileArchetypeBuilder& WithMovementCooldownInMoves(std::uint8_t value);
  TileArchetypeBuilder& WithMovementCooldownInBanks(std::uint8_t value);
  TileArchetypeBuilder& WithTransformationOnCellPlacement(int cellValueOffset);
  TileArchetypeBuilder& AddTileSpawnOnClear(TileSpawnFromClearConfig config);
  TileArchetype Build() const { return state_; }

 private:
  TileArchetype state_{.Size = TileSize::Base()};
};

// A start and a count into a list.
struct IndexRange {
  int Start = 0, Length = 0;

  bool operator==(const IndexRange&) const = default;
};

class TileArchetypes {
 public:
  // Orders them by mechanic value: the archetype of type t at t - 1.
  explicit TileArchetypes(std::vector<TileArchetype> archetypes);
  // The set that every game plays with, from the settings in `configs` that the kinds read.
  static TileArchetypes Standard(const MechanicConfigs& configs);
  // Under the mechanics' settings of the moment, as each kind takes them.
  static TileArchetypes Standard();
  static std::vector<TileArchetype> GetStandard(const MechanicConfigs& configs);
  // The layer of each mechanic, indexed by its value; None raises.
  static TileLayer GetLayerOrder(MechanicBlockTypes type);

  std::span<const TileArchetype> GetAll() const { return archetypes_; }
  const TileArchetype& Get(MechanicBlockTypes type) const;
  const TileArchetype& Get(TileLayer layer) const { return Get(GetType(layer)); }
  // The first with that goal.
  const TileArchetype* Get(JourneyGoalType goalType) const;
  int Count() const { return static_cast<int>(archetypes_.size()); }

  // Whether the set has an archetype of that type: None never, and no number past the mechanic table's kinds.
  bool Holds(MechanicBlockTypes type) const {
    const auto number = static_cast<std::size_t>(type);
    return type != MechanicBlockTypes::None && number < typeInfo_.size() && typeInfo_[number].first == type;
  }
  TileLayer GetLayer(MechanicBlockTypes type) const { return typeInfo_.at(static_cast<int>(type)).second; }
  MechanicBlockTypes GetType(TileLayer layer) const { return layerInfo_.at(layer.value).second; }
  std::span<const std::pair<MechanicBlockTypes, TileLayer>> GetTypeInfo() const { return typeInfo_; }
  std::span<const std::pair<TileLayer, MechanicBlockTypes>> GetLayerInfo() const { return layerInfo_; }

  TileLayerMask GetLayersWhichContributeToClears() const { return layersWhichContributeToClears_; }
  std::span<const TileLayer> GetLayersWhichObscure() const { return layersWhichObscure_; }
  // Which of GetLayersWhichObscure lie above the layer.
  IndexRange GetObscuringRangesForLayer(TileLayer layer) const { return obscuringRanges_.at(layer.value); }
  int GetObscuringLayerIndex(TileLayer layer) const;
  // Every layer below the obscuring layer at that index.
  TileLayerMask GetLayersWhichAreObscuredByObscuringLayerIndex(int index) const;
  int CountArchetypesWithFlags(TileFlags mask) const;

 private:
  std::vector<TileArchetype> archetypes_;
  std::vector<std::pair<MechanicBlockTypes, TileLayer>> typeInfo_;
  std::vector<std::pair<TileLayer, MechanicBlockTypes>> layerInfo_;
  TileLayerMask layersWhichContributeToClears_;
  std::vector<TileLayer> layersWhichObscure_;
  std::vector<IndexRange> obscuringRanges_;
};

namespace TileUtils {
// Three letters for logs and the debug overlay: "NOR", "GEM", …
std::string_view GetLayerShort(MechanicBlockTypes type);
}  // namespace TileUtils

}  // namespace Kestrel::Layered
