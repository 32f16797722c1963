#include "gameplay/logic/layered/tile_kind.h"

namespace Kestrel {

extern const TileViews BalloonTileViews;

namespace {

using enum Layered::TileFlags;

// The tens of a balloon's value are its type, the units its count less one.
constexpr std::array kTiles{TileKind{
    .type = MechanicBlockTypes::Balloon,
    .layer = 2,
    .shortName = "BAL",
    .debugKey = 'B',
    .archetype =
        [](Layered::TileArchetypeBuilder& builder, const MechanicConfigs&) {
          builder
              .WithFlags(Damagable | ContributesToClears | BlocksTilePlacement | BlocksDroppingTiles |
                         BlocksLandingSpot | BlocksLowerLayerTiles | CollectLowerLayerTilesOnClear)
              .WithGoalType(JourneyGoalType::Balloons);
        },
    .decode =
        [](Layered::DecodedTileState& tile) {
          const int value = tile.Variant.value;
          tile.Variant = {value / 10 * 10};
          tile.TileHp = {value % 10 + 1};
        },
    // The hit points less one first, so that the largest value that decodes encodes back without passing it.
    .encode = [](const Layered::TileState& state) { return state.Variant.value + (state.Hp.value - 1); },
    .onSpecialBlock = true,
    .debugValue = [](const Layered::GameGoals&, Random& random) -> std::optional<int> {
      return std::array{109, 119, 129}[random.Next(3)];
    },
    .views = &BalloonTileViews,
}};

}  // namespace

extern const TileKinds BalloonsTiles{kTiles};

}  // namespace Kestrel
