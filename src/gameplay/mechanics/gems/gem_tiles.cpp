/*
 * Describes the gem to the layered board as a single tile kind on layer 1, with the flags that
 * make it damageable, let it count towards clears and block its spot, the goal type it serves, and
 * its views.
 */
#include "gameplay/logic/layered/tile_kind.h"

namespace Kestrel {

extern const TileViews GemTileViews;

namespace {

using enum Layered::TileFlags;

constexpr std::array kTiles{TileKind{
    .type = MechanicBlockTypes::Gem,
    .layer = 1,
    .shortName = "GEM",
    .debugKey = 'G',
    .archetype =
        [](Layered::TileArchetypeBuilder& builder, const MechanicConfigs&) {
          builder
              .WithFlags(Damagable | ContributesToClears | BlocksTilePlacement | BlocksDroppingTiles |
                         BlocksLandingSpot)
              .WithGoalType(JourneyGoalType::Gems);
        },
    .debugValue = [](const Layered::GameGoals&, Random& random) -> std::optional<int> { return random.Next(20, 27); },
    .views = &GemTileViews,
}};

}  // namespace

extern const TileKinds GemsTiles{kTiles};

}  // namespace Kestrel
