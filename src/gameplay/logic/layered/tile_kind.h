// A kind of tile of the layered engine, described once beside its mechanic's rules as a `Mechanic` describes its
// classic parts: its place among the board's layers, its archetype, how a cell value of its kind reads as tiles and
// how its tile writes back, and a developer's free block of it. Each mechanic's folder defines the kinds that it brings
// (`NAME_tiles.cpp`), and `blocks/` those of the board's own blocks; mechanic_table.cpp lists them, and the layered
// engine walks that list rather than naming a kind. A kind's views are defined beside its mechanic's (tile_views.h).
#pragma once

#include "gameplay/logic/layered/cell_value_codec.h"
#include "gameplay/logic/layered/tile_archetypes.h"
#include "prelude.h"

namespace Kestrel {

struct MechanicConfigs;
struct TileViews;
namespace Layered {
class GameGoals;
}

struct TileKind {
  MechanicBlockTypes type;
  std::uint16_t layer;         // Its layer of the layered board, from the bottom.
  std::string_view shortName;  // Three letters, for logs and the debug overlay.
  char debugKey = 0;           // The letter that picks it for a developer's free block; 0 for none.
  // Its flags, goal, size, flights and spawns, after the mechanics' settings in `configs` (their defaults where those
  // are null).
  void (*archetype)(Layered::TileArchetypeBuilder& builder, const MechanicConfigs& configs) = nullptr;
  // Copies the settings of the moment that its archetype reads into `configs`; null where it reads none.
  void (*settings)(MechanicConfigs& configs) = nullptr;

  // Reads a value of its kind into its tile, which holds the value as its variant and inner value; null where that
  // stands.
  void (*decode)(Layered::DecodedTileState& tile) = nullptr;
  // Its tile's value in its layer; null for the tile's variant.
  int (*encode)(const Layered::TileState& state) = nullptr;
  // A base-grid value of its kind holds the special block beneath its tile, and where it is the cell's top kind the
  // base grid shows that block.
  bool onSpecialBlock = false;
  // Otherwise the plain block that a value of its kind holds beneath its tile, or (`rest`) the rest of the value, read
  // again; null for neither.
  int (*blockBeneath)(int value) = nullptr;
  int (*rest)(int value) = nullptr;
  bool inBaseLayer = true;  // Its tiles give a cell its base-grid value.

  // The value of a developer's free block of its kind; none where it has none.
  std::optional<int> (*debugValue)(const Layered::GameGoals& goals, Random& random) = nullptr;

  const TileViews* views = nullptr;  // What it looks like (tile_views.h).
};

using TileKinds = std::span<const TileKind>;

// Every kind once, in the order of its type's number (None has none).
std::span<const TileKind* const> AllTileKinds();
// Throws for None and for a number beyond the kinds.
const TileKind& TileKindOf(MechanicBlockTypes type);

}  // namespace Kestrel
