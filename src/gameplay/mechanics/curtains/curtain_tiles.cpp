/*
 * Registers the curtain as a tile kind on layer 11, outside the base layer, with its flags, size
 * rule and views. Decoding splits one packed cell value into block, goal and group, and encoding
 * packs the same three again, so the two must change together.
 */
#include "gameplay/logic/layered/tile_kind.h"
#include "gameplay/mechanics/curtains/curtains.h"

namespace Kestrel {

extern const TileViews CurtainTileViews;

namespace {

using enum Layered::TileFlags;

// A curtain covers the cells over which its group's letter repeats, and hides and culls what lies beneath it.
constexpr std::array kTiles{TileKind{
    .type = MechanicBlockTypes::Curtain,
    .layer = 11,
    .shortName = "CUR",
    .debugKey = 'C',
    .archetype =
        [](Layered::TileArchetypeBuilder& builder, const MechanicConfigs&) {
          builder
              .WithFlags(Scalable | BlocksTilePlacement | BlocksLandingSpot | BlocksLowerLayerTiles |
                         ObscuresLowerLayerTiles | CullsLowerLayerTiles)
              .WithDynamicSize();
        },
    .decode =
        [](Layered::DecodedTileState& tile) {
          // Unpacked in full before the next line overwrites Variant, which holds the packed value
          // on entry and only the block type afterwards.
          const CurtainCellValue curtain = DecodeCurtainCellValue::Execute(tile.Variant.value);
          tile.Variant = {curtain.blockType};
          tile.TileHp = {curtain.goalCount};
          tile.GroupId = static_cast<char16_t>(curtain.group);
        },
    .encode =
        [](const Layered::TileState& state) {
          return EncodeCurtainCellValue::Execute(static_cast<char>(state.GroupId), state.Hp.value, state.Variant.value);
        },
    .inBaseLayer = false,
    .views = &CurtainTileViews,
}};

}  // namespace

extern const TileKinds CurtainsTiles{kTiles};

}  // namespace Kestrel
