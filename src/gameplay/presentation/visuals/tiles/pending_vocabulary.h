// Stand-ins for the layered engine's shared vocabulary until it lands.
#pragma once

#include "engine/core/enum_names.h"
#include "gameplay/logic/layered_ids.h"
#include "prelude.h"
#include "shared/data/enums.h"

namespace Kestrel {

using CellPosition = int;
using TileVariant = int;
using TileHp = int;
using TileShield = int;

// Each state has a bit of its own, so states combine: Entering with Flying is 1 + 8 = 9. Idle is
// the absence of all of them, so masking with it can never detect it.
enum class TileStateFlags : std::uint32_t {
  Idle = 0,
  Entering = 1,
  Exiting = 2,
  SpawningFromOtherTile = 4,
  Flying = 8,
  Dropping = 16,
  Wandering = 1 << 20,
  AboutToFly = 1 << 21,
  Gliding = 1 << 22,
  FinishedSpawningFromOtherTile = 1 << 23,
  LaunchingIntoAir = 1 << 24,
};
// The names are listed again by hand, so a new flag has to be added here as well.
ENUM_NAMES(TileStateFlags, Idle, Entering, Exiting, SpawningFromOtherTile, Flying, Dropping, Wandering, AboutToFly,
           Gliding, FinishedSpawningFromOtherTile, LaunchingIntoAir)
ENUM_FLAGS(TileStateFlags)

struct TileSize {
  // One byte a side, so neither can exceed 255; the default covers a single cell.
  std::uint8_t Width = 1, Height = 1;
};

struct TileArchetype {
  MechanicBlockTypes Type = MechanicBlockTypes::None;
  float MovementSpeed = 0, MovementScale = 1;
};

struct TileInitData {
  TileId Id;
  MechanicBlockTypes Type = MechanicBlockTypes::None;
  TileVariant Variant = 0;
  TileSize Size;
  TileHp Hp = 0;
  TileShield Shield = 0;
};

struct HpChange {
  TileHp NewHp = 0, Difference = 0;
};

using TrackId = TrackIdRef;

}  // namespace Kestrel
