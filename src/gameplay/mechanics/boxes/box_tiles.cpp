/*
 * Describes the box to the layered engine as a tile kind. A cell value is split in two: decode
 * takes the thousands as hit points, while rest leaves the remainder for what lies beneath. Encode
 * turns the hit points back into thousands.
 */
#include "gameplay/core/block_types.h"
#include "gameplay/logic/layered/tile_kind.h"

namespace Kestrel {

extern const TileViews BoxTileViews;

namespace {

using enum Layered::TileFlags;

// A box's thousands are its layers, and what it holds is the rest of its value.
constexpr std::array kTiles{TileKind{
    .type = MechanicBlockTypes::Box,
    .layer = 9,
    .shortName = "BOX",
    .debugKey = 'X',
    .archetype =
        [](Layered::TileArchetypeBuilder& builder, const MechanicConfigs&) {
          builder
              .WithFlags(Damagable | ContributesToClears | BlocksTilePlacement | BlocksDroppingTiles |
                         BlocksLandingSpot | BlocksLowerLayerTiles | ObscuresLowerLayerTiles)
              .WithGoalType(JourneyGoalType::Boxes);
        },
    .decode =
        [](Layered::DecodedTileState& tile) {
          // Read before Variant is overwritten. From 2005 the box gets 2000 as its inner value and
          // 2 hit points, and rest returns 5.
          const int value = tile.Variant.value;
          tile.Variant = Layered::DefaultVariant;
          tile.InnerCellValue = {value / 1000 * 1000};
          tile.TileHp = {value / 1000};
        },
    .encode =
        [](const Layered::TileState& state) {
          // The clamp keeps the result a box value: 2 hit points give 2000, and 0 still gives the
          // lowest one.
          return std::clamp(state.Hp.value * 1000, BlockTypes::BoxIdxMin, BlockTypes::BoxIdxMax);
        },
    .rest = [](int value) { return value - value / 1000 * 1000; },
    .inBaseLayer = false,
    .debugValue = [](const Layered::GameGoals&, Random& random) -> std::optional<int> {
      return 3000 + random.Next(1, 8);
    },
    .views = &BoxTileViews,
}};

}  // namespace

extern const TileKinds BoxesTiles{kTiles};

}  // namespace Kestrel
