#include "gameplay/logic/layered/tile_archetypes.h"

#include "shared/data/mechanic_configs.h"

namespace Kestrel::Layered {

namespace {

using enum MechanicBlockTypes;
namespace F {
using enum TileFlags;
}

constexpr int kTypeCount = static_cast<int>(AppleCrate) + 1;

[[noreturn]] void Unhandled(MechanicBlockTypes type) {
  throw std::logic_error(fmt::format("Unhandled mechanic type {}", static_cast<int>(type)));
}

std::uint8_t CooldownByte(int value) { return static_cast<std::uint8_t>(std::max(value, 0) & 0xFF); }

void Fill(TileArchetypeBuilder& builder, MechanicBlockTypes type, const MechanicConfigs& configs) {
  switch (type) {
    case Normal:
      builder.WithFlags(F::Damagable | F::ContributesToClears | F::BlocksTilePlacement | F::BlocksDroppingTiles |
                        F::LandingSpot | F::InstantCollectionTiming);
      return;
    case Gem:
      builder
          .WithFlags(F::Damagable | F::ContributesToClears | F::BlocksTilePlacement | F::BlocksDroppingTiles |
                     F::BlocksLandingSpot)
          .WithGoalType(JourneyGoalType::Gems);
      return;
    case Balloon:
      builder
          .WithFlags(F::Damagable | F::ContributesToClears | F::BlocksTilePlacement | F::BlocksDroppingTiles |
                     F::BlocksLandingSpot | F::BlocksLowerLayerTiles | F::CollectLowerLayerTilesOnClear)
          .WithGoalType(JourneyGoalType::Balloons);
      return;
    case Firework:
      builder
          .WithFlags(F::ContributesToClears | F::BlocksTilePlacement | F::BlocksDroppingTiles | F::BlocksLandingSpot |
                     F::BlocksLowerLayerTiles)
          .WithGoalType(JourneyGoalType::Fireworks);
      return;
    case Multiplier:
      builder.WithFlags(F::Damagable | F::ContributesToClears | F::BlocksTilePlacement | F::BlocksLandingSpot);
      return;
    case Box:
      builder
          .WithFlags(F::Damagable | F::ContributesToClears | F::BlocksTilePlacement | F::BlocksDroppingTiles |
                     F::BlocksLandingSpot | F::BlocksLowerLayerTiles | F::ObscuresLowerLayerTiles)
          .WithGoalType(JourneyGoalType::Boxes);
      return;
    case Butterfly: {
      const ButterflyMechanicDataModel& butterfly = *configs.butterflyConfig;
      builder
          .WithFlags(F::Damagable | F::ContributesToClears | F::BlocksTilePlacement | F::FliesToRandomTiles |
                     F::BlocksLandingSpot)
          .WithGoalType(JourneyGoalType::Butterflies)
          .WithMovementSpeed(static_cast<float>(butterfly.butterflySpeed))
          .WithMovementScale(butterfly.flightScale)
          .WithMovementCooldownInMoves(CooldownByte(butterfly.butterflyMoveDelayInMoves))
          .WithMovementCooldownInBanks(CooldownByte(butterfly.butterflyMoveDelayInBanks));
      return;
    }
    case Vine:
      builder.WithFlags(F::BlocksLandingSpot | F::TransformsOnCellPlacement).WithTransformationOnCellPlacement(10);
      return;
    case Flower: {
      const FlowerConfigDataModel& flower = *configs.flowerConfig;
      builder.WithFlags(F::Damagable | F::ContributesToClears | F::LandingSpot | F::SpawnsTilesOnClear)
          .WithGoalType(JourneyGoalType::Flowers)
          .AddTileSpawnOnClear({
              .TileVariantOffset = -10,
              .MaxCountOnBoard = flower.maxOnScreen,
              .SpawnProbabilities = flower.enabled ? std::optional(flower.vineSpawnProbabilities) : std::nullopt,
              .PreferredRadius = flower.vineSpawnRadius,
              .MustBeInRadius = true,
          });
      return;
    }
    case Apple:
      builder
          .WithFlags(F::ContributesToClears | F::BlocksTilePlacement | F::Drops | F::BlocksDroppingTiles |
                     F::BlocksLandingSpot | F::InstantCollectionTiming)
          .WithGoalType(JourneyGoalType::Apple);
      return;
    case Curtain:
      builder
          .WithFlags(F::Scalable | F::BlocksTilePlacement | F::BlocksLandingSpot | F::BlocksLowerLayerTiles |
                     F::ObscuresLowerLayerTiles | F::CullsLowerLayerTiles)
          .WithDynamicSize();
      return;
    case AppleCrate:
      builder
          .WithFlags(F::Damagable | F::Scalable | F::ContributesToClears | F::BlocksTilePlacement |
                     F::BlocksDroppingTiles | F::BlocksLandingSpot | F::SpawnsTilesOnClear)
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
      return;
    case None: return;
  }
  Unhandled(type);
}

}  // namespace

TileArchetypeBuilder& TileArchetypeBuilder::WithTypeAndLayer(MechanicBlockTypes type, TileLayer layer) {
  state_.Type = type;
  state_.Layer = layer;
  return *this;
}
TileArchetypeBuilder& TileArchetypeBuilder::WithFlags(TileFlags value) {
  state_.Flags = value;
  return *this;
}
TileArchetypeBuilder& TileArchetypeBuilder::WithDynamicSize() {
  state_.Size.reset();
  return *this;
}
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
TileArchetypeBuilder& TileArchetypeBuilder::AddTileSpawnOnClear(TileSpawnFromClearConfig config) {
  state_.TileSpawnsFromClear.push_back(std::move(config));
  return *this;
}

TileLayer TileArchetypes::GetLayerOrder(MechanicBlockTypes type) {
  switch (type) {
    case None: throw std::logic_error("None layer should never be used.");
    case Normal: return {0};
    case Gem: return {1};
    case Balloon: return {2};
    case Firework: return {3};
    case Multiplier: return {4};
    case Apple: return {5};
    case Flower: return {6};
    case Vine: return {7};
    case Butterfly: return {8};
    case Box: return {9};
    case AppleCrate: return {10};
    case Curtain: return {11};
  }
  Unhandled(type);
}

std::vector<TileArchetype> TileArchetypes::GetStandard(const MechanicConfigs& configs) {
  std::vector<TileArchetype> archetypes;
  TileArchetypeBuilder builder;
  for (int value = static_cast<int>(Normal); value < kTypeCount; ++value) {
    const auto type = static_cast<MechanicBlockTypes>(value);
    builder.Reset().WithTypeAndLayer(type, GetLayerOrder(type));
    Fill(builder, type, configs);
    archetypes.push_back(builder.Build());
  }
  return archetypes;
}

TileArchetypes TileArchetypes::Standard(const MechanicConfigs& configs) { return TileArchetypes(GetStandard(configs)); }

TileArchetypes::TileArchetypes(std::vector<TileArchetype> archetypes) : archetypes_(std::move(archetypes)) {
  std::ranges::stable_sort(archetypes_, {}, [](const TileArchetype& a) { return static_cast<int>(a.Type); });
  typeInfo_.assign(kTypeCount, {None, TileLayer{0}});
  layerInfo_.assign(archetypes_.size(), {TileLayer{0}, None});
  for (const TileArchetype& archetype : archetypes_) {
    typeInfo_.at(static_cast<int>(archetype.Type)) = {archetype.Type, archetype.Layer};
    layerInfo_.at(archetype.Layer.value) = {archetype.Layer, archetype.Type};
    if (archetype.HasFlags(F::ContributesToClears)) layersWhichContributeToClears_.Set(archetype.Layer, true);
    if (archetype.HasFlags(F::ObscuresLowerLayerTiles)) layersWhichObscure_.push_back(archetype.Layer);
  }
  obscuringRanges_.assign(archetypes_.size() + 1, {});
  for (const TileArchetype& archetype : archetypes_) {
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

const TileArchetype* TileArchetypes::Get(JourneyGoalType goalType) const {
  const auto found = std::ranges::find(archetypes_, goalType, &TileArchetype::GoalType);
  return found == archetypes_.end() ? nullptr : &*found;
}

int TileArchetypes::GetObscuringLayerIndex(TileLayer layer) const {
  const auto found = std::ranges::find(layersWhichObscure_, layer);
  return found == layersWhichObscure_.end() ? -1 : static_cast<int>(found - layersWhichObscure_.begin());
}

TileLayerMask TileArchetypes::GetLayersWhichAreObscuredByObscuringLayerIndex(int index) const {
  TileLayerMask mask;
  for (int layer = 0; layer < layersWhichObscure_.at(index).value; ++layer)
    mask.Set(TileLayer{static_cast<std::uint16_t>(layer)}, true);
  return mask;
}

int TileArchetypes::CountArchetypesWithFlags(TileFlags mask) const {
  return static_cast<int>(std::ranges::count_if(archetypes_, [mask](const auto& a) { return a.HasFlags(mask); }));
}

std::string_view TileUtils::GetLayerShort(MechanicBlockTypes type) {
  switch (type) {
    case None: return "NON";
    case Normal: return "NOR";
    case Gem: return "GEM";
    case Balloon: return "BAL";
    case Firework: return "FIR";
    case Multiplier: return "MUL";
    case Box: return "BOX";
    case Butterfly: return "BUT";
    case Vine: return "VIN";
    case Flower: return "FLO";
    case Apple: return "APL";
    case Curtain: return "CUR";
    case AppleCrate: return "ACR";
  }
  Unhandled(type);
}

}  // namespace Kestrel::Layered
