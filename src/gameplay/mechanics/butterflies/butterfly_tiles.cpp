/*
 * Describes the butterfly to the layered engine as a constant table with one tile kind: its flags,
 * and the functions that fetch its settings, build its archetype from them and decode its variant.
 * Decoding keeps only the kind: 1153 % 1000 is 153, divided by 10 is 15, times 10 is 150.
 */
#include "gameplay/core/mechanics_state.h"
#include "gameplay/logic/layered/tile_kind.h"

namespace Kestrel {

// Only the address is taken here, which lets kTiles be constexpr.
extern const TileViews ButterflyTileViews;

namespace {

using enum Layered::TileFlags;

// Negative values become 0, and values above 255 wrap round: 256 gives 0 and 300 gives 44.
std::uint8_t CooldownByte(int value) { return static_cast<std::uint8_t>(std::max(value, 0) & 0xFF); }

// A butterfly's tens within its hundreds are its kind; it flies to a landing spot as its settings say.
constexpr std::array kTiles{TileKind{
    .type = MechanicBlockTypes::Butterfly,
    .layer = 8,
    .shortName = "BUT",
    .debugKey = 'Y',
    .archetype =
        [](Layered::TileArchetypeBuilder& builder, const MechanicConfigs& configs) {
          // Without settings the model's own defaults fill the archetype.
          const auto butterfly = configs.butterflyConfig ? *configs.butterflyConfig : ButterflyMechanicDataModel{};
          builder
              .WithFlags(Damagable | ContributesToClears | BlocksTilePlacement | FliesToRandomTiles | BlocksLandingSpot)
              .WithGoalType(JourneyGoalType::Butterflies)
              .WithMovementSpeed(static_cast<float>(butterfly.butterflySpeed))
              .WithMovementScale(butterfly.flightScale)
              .WithMovementCooldownInMoves(CooldownByte(butterfly.butterflyMoveDelayInMoves))
              .WithMovementCooldownInBanks(CooldownByte(butterfly.butterflyMoveDelayInBanks));
        },
    .settings = [](MechanicConfigs& configs) { configs.butterflyConfig = MechanicsState::GetButterflyConfig(); },
    .decode = [](Layered::DecodedTileState& tile) { tile.Variant = {tile.Variant.value % 1000 / 10 * 10}; },
    .inBaseLayer = false,
    .views = &ButterflyTileViews,
}};

}  // namespace

// A const at namespace scope is local to its source file by default; extern lets other files refer
// to this one.
extern const TileKinds ButterfliesTiles{kTiles};

}  // namespace Kestrel
