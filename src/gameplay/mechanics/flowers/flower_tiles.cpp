/*
 * Defines the layered engine's vine and flower tiles, which turn into each other by a shift of ten
 * in the variant: a block placed on vine 201 makes flower 211, and clearing flower 211 can plant
 * vine 201 nearby. The limits on planting come from the flower config, which settings stores in
 * MechanicConfigs and the archetype reads.
 */
#include "gameplay/core/mechanics_state.h"
#include "gameplay/logic/layered/tile_kind.h"

namespace Kestrel {

extern const TileViews VineTileViews;
extern const TileViews FlowerTileViews;

namespace {

using enum Layered::TileFlags;

// A flower's clear plants vines near it (a vine's value is ten below its flower's); a block placed on a vine turns it
// into a flower.
constexpr std::array kTiles{
    TileKind{
        .type = MechanicBlockTypes::Vine,
        .layer = 7,
        .shortName = "VIN",
        .debugKey = 'V',
        .archetype =
            [](Layered::TileArchetypeBuilder& builder, const MechanicConfigs&) {
              // This 10 and the flower's TileVariantOffset of -10 have to stay opposite, or a kind
              // would drift with each round of growing and clearing.
              builder.WithFlags(BlocksLandingSpot | TransformsOnCellPlacement).WithTransformationOnCellPlacement(10);
            },
        .inBaseLayer = false,
        .debugValue = [](const Layered::GameGoals&, Random& random) -> std::optional<int> {
          return 200 + random.Next(2);
        },
        .views = &VineTileViews,
    },
    TileKind{
        .type = MechanicBlockTypes::Flower,
        .layer = 6,
        .shortName = "FLO",
        .debugKey = 'W',
        .archetype =
            [](Layered::TileArchetypeBuilder& builder, const MechanicConfigs& configs) {
              // Works on a copy, and falls back to the default values when no flower config was
              // stored.
              const auto flower = configs.flowerConfig ? *configs.flowerConfig : FlowerConfigDataModel{};
              builder.WithFlags(Damagable | ContributesToClears | LandingSpot | SpawnsTilesOnClear)
                  .WithGoalType(JourneyGoalType::Flowers)
                  .AddTileSpawnOnClear({
                      .TileVariantOffset = -10,
                      .MaxCountOnBoard = flower.maxOnScreen,
                      .SpawnProbabilities =
                          flower.enabled ? std::optional(flower.vineSpawnProbabilities) : std::nullopt,
                      .PreferredRadius = flower.vineSpawnRadius,
                      .MustBeInRadius = true,
                  });
            },
        .settings = [](MechanicConfigs& configs) { configs.flowerConfig = MechanicsState::GetFlowerConfig(); },
        .inBaseLayer = false,
        .debugValue = [](const Layered::GameGoals&, Random& random) -> std::optional<int> {
          // Ten above the vine's 200, so that debug tiles of both kinds belong together.
          return 210 + random.Next(2);
        },
        .views = &FlowerTileViews,
    },
};

}  // namespace

extern const TileKinds FlowersTiles{kTiles};

}  // namespace Kestrel
