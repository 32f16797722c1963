// The board's own blocks on the layered engine: the plain block, which every mechanic's line clear counts, and the x2
// block, whose mark lies over a plain block of its colour.
#include "gameplay/core/block_types.h"
#include "gameplay/logic/layered/tile_kind.h"

namespace Kestrel {

extern const TileViews NormalTileViews;
extern const TileViews MultiplierTileViews;

namespace {

using enum Layered::TileFlags;

constexpr std::array kTiles{
    TileKind{
        .type = MechanicBlockTypes::Normal,
        .layer = 0,
        .shortName = "NOR",
        .debugKey = 'N',
        .archetype =
            [](Layered::TileArchetypeBuilder& builder, const MechanicConfigs&) {
              builder.WithFlags(Damagable | ContributesToClears | BlocksTilePlacement | BlocksDroppingTiles |
                                LandingSpot | InstantCollectionTiming);
            },
        .debugValue = [](const Layered::GameGoals&, Random& random) -> std::optional<int> { return random.Next(1, 8); },
        .views = &NormalTileViews,
    },
    TileKind{
        .type = MechanicBlockTypes::Multiplier,
        .layer = 4,
        .shortName = "MUL",
        .debugKey = 'M',
        .archetype =
            [](Layered::TileArchetypeBuilder& builder, const MechanicConfigs&) {
              builder.WithFlags(Damagable | ContributesToClears | BlocksTilePlacement | BlocksLandingSpot);
            },
        .blockBeneath = [](int value) { return value - BlockTypes::MultiplierIdxMin; },
        .inBaseLayer = false,
        .debugValue = [](const Layered::GameGoals&, Random&) -> std::optional<int> { return 69; },
        .views = &MultiplierTileViews,
    },
};

}  // namespace

extern const TileKinds BlocksTiles{kTiles};

}  // namespace Kestrel
