/*
 * Builds the table of tile archetypes and answers lookups in it by mechanic, goal and layer.
 * GetStandard has each mechanic's own function fill one reused builder, and the constructor sorts
 * the results by mechanic value and derives the type, layer and obscuring tables from them. The
 * queries then only read those tables. Most lookups go by position, so mechanic values must run
 * without gaps from 1, and layer numbers must stay below the number of archetypes.
 */
#include "gameplay/logic/layered/tile_archetypes.h"

#include "gameplay/logic/layered/tile_kind.h"
#include "shared/data/mechanic_configs.h"

namespace Kestrel::Layered {

namespace {

using enum MechanicBlockTypes;
namespace F {
using enum TileFlags;
}

}  // namespace

TileArchetypeBuilder& TileArchetypeBuilder::WithTypeAndLayer(MechanicBlockTypes type, TileLayer layer) {
  state_.Type = type;
  state_.Layer = layer;
  return *this;
}
// A second call replaces the flags of the first, so a kind has to give all of its flags at once.
TileArchetypeBuilder& TileArchetypeBuilder::WithFlags(TileFlags value) {
  state_.Flags = value;
  return *this;
}
TileArchetypeBuilder& TileArchetypeBuilder::WithDynamicSize() {
  state_.Size.reset();
  return *this;
}
// Each side is cut to eight bits: a width of 256 would become 0.
TileArchetypeBuilder& TileArchetypeBuilder::WithSize(int width, int height) {
  state_.Size = TileSize{static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height)};
  return *this;
}
TileArchetypeBuilder& TileArchetypeBuilder::WithGoalType(JourneyGoalType value) {
  state_.GoalType = value;
  return *this;
}
TileArchetypeBuilder& TileArchetypeBuilder::WithMovementSpeed(float value) {
  state_.MovementSpeed = value;
  return *this;
}
TileArchetypeBuilder& TileArchetypeBuilder::WithMovementScale(float value) {
  state_.MovementScale = value;
  return *this;
}
TileArchetypeBuilder& TileArchetypeBuilder::WithMovementCooldownInMoves(std::uint8_t value) {
  state_.MovementCooldownInMoves = value;
  return *this;
}
TileArchetypeBuilder& TileArchetypeBuilder::WithMovementCooldownInBanks(std::uint8_t value) {
  state_.MovementCooldownInBanks = value;
  return *this;
}
TileArchetypeBuilder& TileArchetypeBuilder::WithTransformationOnCellPlacement(int cellValueOffset) {
  state_.TransformOnCellPlacement.CellValueOffset = cellValueOffset;
  return *this;
}
// Appends where the other setters overwrite. Reserve applies the rules in the order they were
// added.
TileArchetypeBuilder& TileArchetypeBuilder::AddTileSpawnOnClear(TileSpawnFromClearConfig config) {
  state_.TileSpawnsFromClear.push_back(std::move(config));
  return *this;
}

TileLayer TileArchetypes::GetLayerOrder(MechanicBlockTypes type) {
  if (type == None) throw std::logic_error("None layer should never be used.");
  return {TileKindOf(type).layer};
}

std::vector<TileArchetype> TileArchetypes::GetStandard(const MechanicConfigs& configs) {
  std::vector<TileArchetype> archetypes;
  TileArchetypeBuilder builder;
  for (const TileKind* kind : AllTileKinds()) {
    // The builder is shared by all kinds, so without Reset the spawn rules, goal and cooldowns of
    // one kind would carry over into the next.
    builder.Reset().WithTypeAndLayer(kind->type, {kind->layer});
    kind->archetype(builder, configs);
    archetypes.push_back(builder.Build());
  }
  return archetypes;
}

TileArchetypes TileArchetypes::Standard(const MechanicConfigs& configs) { return TileArchetypes(GetStandard(configs)); }

// A kind without a settings function is passed over and leaves `configs` as it was.
TileArchetypes TileArchetypes::Standard() {
  MechanicConfigs configs;
  for (const TileKind* kind : AllTileKinds())
    if (kind->settings) kind->settings(configs);
  return Standard(configs);
}

TileArchetypes::TileArchetypes(std::vector<TileArchetype> archetypes) : archetypes_(std::move(archetypes)) {
  std::ranges::stable_sort(archetypes_, {}, [](const TileArchetype& a) { return static_cast<int>(a.Type); });
  // Index 0 belongs to None. A type missing from the set also keeps None in its entry, which is
  // how Holds tells that it is absent.
  typeInfo_.assign(AllTileKinds().size() + 1, {None, TileLayer{0}});
  layerInfo_.assign(archetypes_.size(), {TileLayer{0}, None});
  for (const TileArchetype& archetype : archetypes_) {
    typeInfo_.at(static_cast<int>(archetype.Type)) = {archetype.Type, archetype.Layer};
    // Raises when a layer number is not below the number of archetypes. Of two archetypes on one
    // layer, the later one in mechanic order stays.
    layerInfo_.at(archetype.Layer.value) = {archetype.Layer, archetype.Type};
    if (archetype.HasFlags(F::ContributesToClears)) layersWhichContributeToClears_.Set(archetype.Layer, true);
    if (archetype.HasFlags(F::ObscuresLowerLayerTiles)) layersWhichObscure_.push_back(archetype.Layer);
  }
  obscuringRanges_.assign(archetypes_.size() + 1, {});
  for (const TileArchetype& archetype : archetypes_) {
    // With obscuring layers 3, 5 and 8 in the list, layer 4 gets start 1 and length 2, and layer 8
    // keeps the empty range. A start and a length can describe the layers above only while these
    // stand next to each other in the list, which is in mechanic order.
    IndexRange& range = obscuringRanges_.at(archetype.Layer.value);
    for (int i = 0; i < std::ssize(layersWhichObscure_); ++i) {
      if (layersWhichObscure_[i].value <= archetype.Layer.value) continue;
      if (range.Length == 0) range.Start = i;
      ++range.Length;
    }
  }
}

const TileArchetype& TileArchetypes::Get(MechanicBlockTypes type) const {
  if (type == None) throw std::logic_error("None has no archetype");
  return archetypes_.at(static_cast<int>(type) - 1);
}

// The search runs in mechanic order. Asking for the goal None finds the first archetype without a
// goal, not null.
const TileArchetype* TileArchetypes::Get(JourneyGoalType goalType) const {
  const auto found = std::ranges::find(archetypes_, goalType, &TileArchetype::GoalType);
  return found == archetypes_.end() ? nullptr : &*found;
}

// Check for -1 before passing the result on as an obscuring index, since the list access there
// raises on it.
int TileArchetypes::GetObscuringLayerIndex(TileLayer layer) const {
  const auto found = std::ranges::find(layersWhichObscure_, layer);
  return found == layersWhichObscure_.end() ? -1 : static_cast<int>(found - layersWhichObscure_.begin());
}

// The obscuring layer itself is not in the mask: for layer 3 it holds 0, 1 and 2.
TileLayerMask TileArchetypes::GetLayersWhichAreObscuredByObscuringLayerIndex(int index) const {
  TileLayerMask mask;
  for (int layer = 0; layer < layersWhichObscure_.at(index).value; ++layer)
    mask.Set(TileLayer{static_cast<std::uint16_t>(layer)}, true);
  return mask;
}

// One shared flag is enough: a mask of Drops and Damagable counts archetypes that have either. An
// empty mask counts none.
int TileArchetypes::CountArchetypesWithFlags(TileFlags mask) const {
  return static_cast<int>(std::ranges::count_if(archetypes_, [mask](const auto& a) { return a.HasFlags(mask); }));
}

std::string_view TileUtils::GetLayerShort(MechanicBlockTypes type) {
  return type == None ? "NON" : TileKindOf(type).shortName;
}

}  // namespace Kestrel::Layered
