/*
 * Defines the layered engine's firework tile, a blocker on layer 3 whose clear counts toward the
 * fireworks goal. Decoding always sets the one variant FireworksIdx, and the debug value is the
 * same number.
 */
#include "gameplay/core/block_types.h"
#include "gameplay/logic/layered/tile_kind.h"

namespace Kestrel {

extern const TileViews FireworkTileViews;

namespace {

using enum Layered::TileFlags;

constexpr std::array kTiles{TileKind{
    .type = MechanicBlockTypes::Firework,
    .layer = 3,
    .shortName = "FIR",
    .debugKey = 'F',
    .archetype =
        [](Layered::TileArchetypeBuilder& builder, const MechanicConfigs&) {
          builder
              .WithFlags(ContributesToClears | BlocksTilePlacement | BlocksDroppingTiles | BlocksLandingSpot |
                         BlocksLowerLayerTiles)
              .WithGoalType(JourneyGoalType::Fireworks);
        },
    .decode = [](Layered::DecodedTileState& tile) { tile.Variant = {BlockTypes::FireworksIdx}; },
    .onSpecialBlock = true,
    .debugValue = [](const Layered::GameGoals&, Random&) -> std::optional<int> { return BlockTypes::FireworksIdx; },
    .views = &FireworkTileViews,
}};

}  // namespace

// A const at namespace scope is private to its own source file by default; extern makes it
// linkable from others.
extern const TileKinds FireworksTiles{kTiles};

}  // namespace Kestrel
