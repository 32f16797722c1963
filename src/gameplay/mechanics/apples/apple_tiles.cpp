/*
 * Describes the apple and the apple crate to the layered engine as two entries of a constant
 * table. Their lambdas build the archetypes; the apple's also picks a debug value, and the crate's
 * translate between the stored cell value and variant, hit points and shield. ApplesTiles exposes
 * the table, whose entries point to the views that draw them.
 */
#include "engine/anim/curve.h"
#include "gameplay/core/block_types.h"
#include "gameplay/logic/layered/game_goals.h"
#include "gameplay/logic/layered/tile_kind.h"
#include "gameplay/mechanics/apples/apple_crates.h"

namespace Kestrel {

// A declaration is enough, because kTiles takes just the addresses of these two. Such an address
// is a constant expression, so the table can be constexpr.
extern const TileViews AppleTileViews;
extern const TileViews AppleCrateTileViews;

namespace {

using enum Layered::TileFlags;

// An apple falls to the bottom row; a crate covers four cells and lets an apple out at each clear through it, onto a
// cell above one that holds a falling tile, until it is empty. Its lid shields it from the first clear.
constexpr std::array kTiles{
    TileKind{
        .type = MechanicBlockTypes::Apple,
        .layer = 5,
        .shortName = "APL",
        .debugKey = 'A',
        .archetype =
            [](Layered::TileArchetypeBuilder& builder, const MechanicConfigs&) {
              // Of the two kinds, this one alone has Drops: the crate blocks falling tiles but
              // stays put.
              builder
                  .WithFlags(ContributesToClears | BlocksTilePlacement | Drops | BlocksDroppingTiles |
                             BlocksLandingSpot | InstantCollectionTiming)
                  .WithGoalType(JourneyGoalType::Apple);
            },
        // An apple of a kind still wanted.
        .debugValue = [](const Layered::GameGoals& goals, Random& random) -> std::optional<int> {
          // With no unmet apple goal the result is empty rather than an arbitrary kind.
          std::vector<std::pair<Layered::TileVariant, int>> unachieved;
          goals.GetUnachievedGoalsOfTargetType(JourneyGoalType::Apple, unachieved);
          if (unachieved.empty()) return std::nullopt;
          return random.Pick(unachieved).first.value;
        },
        .views = &AppleTileViews,
    },
    TileKind{
        .type = MechanicBlockTypes::AppleCrate,
        .layer = 10,
        .shortName = "ACR",
        .debugKey = 'T',
        .archetype =
            [](Layered::TileArchetypeBuilder& builder, const MechanicConfigs&) {
              builder
                  .WithFlags(Damagable | Scalable | ContributesToClears | BlocksTilePlacement | BlocksDroppingTiles |
                             BlocksLandingSpot | SpawnsTilesOnClear)
                  .WithSize(2, 2)
                  .AddTileSpawnOnClear({
                      .CapTileDamageToSpawnedAmount = true,
                      .MaxCountOnBoard = 15,
                      .MinSpawnPerClear = 1,
                      .SpawnProbabilities = std::vector{Curve::Smooth(1, 0)},
                      .PreferredRadius = 5,
                      .AvoidBottomRow = true,
                      .AvoidDroppingTilesBeneath = true,
                  });
            },
        .decode =
            [](Layered::DecodedTileState& tile) {
              // The stored crate type is an offset from AppleIdxMin, while the variant is the full
              // value, so decoding adds it and encoding subtracts it. A lid becomes a shield of 2;
              // a shield of 1 is still encoded as a lid, so decoding that again gives 2.
              const AppleCrateCellValue crate = DecodeAppleCrateCellValue::Execute(tile.Variant.value);
              tile.Variant = {crate.type + BlockTypes::AppleIdxMin};
              tile.TileHp = {crate.count};
              tile.TileShield = {crate.hasLid ? 2 : 0};
            },
        .encode =
            [](const Layered::TileState& state) {
              return EncodeAppleCrateCellValue::Execute(state.Variant.value - BlockTypes::AppleIdxMin, state.Hp.value,
                                                        state.Shield.value > 0);
            },
        .inBaseLayer = false,
        .views = &AppleCrateTileViews,
    },
};

}  // namespace

extern const TileKinds ApplesTiles{kTiles};

}  // namespace Kestrel
