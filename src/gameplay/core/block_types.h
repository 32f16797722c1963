// What the integers on the board mean. Every cell of the base grid and of each mechanic layer is one value: 0 is empty,
// and each mechanic has a range whose digits pack a variant and a count. A box adds its hit points as thousands to
// whatever lies beneath it.
#pragma once

#include "prelude.h"
#include "shared/data/enums.h"

namespace Kestrel {

namespace BlockTypes {

inline constexpr int EmptyIdx = 0;
inline constexpr int StandardIdxMin = 1, StandardIdxMax = 8;  // The value is the ShapeColor.
inline constexpr int SpecialIdx = 10;                         // The base value under a balloon or a firework.
inline constexpr int ClearPreviewBlockIdx = 11;               // Only a sprite.
inline constexpr int GemIdxMin = 20, GemIdxRealMax = 27, GemIdxMax = 49, GemHighlightOffset = 15;
inline constexpr int FireworksIdx = 50;
inline constexpr int MultiplierIdxMin = 60, MultiplierIdxMax = 69;  // The units are the colour.
inline constexpr int BalloonIdxMin = 100, BalloonIdxMax = 149;      // The tens are the type, the units the count - 1.
inline constexpr int ButterflyIdxMin = 150, ButterflyIdxMax = 189;  // The tens are the kind, the units the colour.
inline constexpr int VineIdxMin = 200, VineIdxMax = 209, VineToFlowerOffset = 10;
inline constexpr int FlowerIdxMin = 210, FlowerIdxMax = 219;
inline constexpr int AppleIdxMin = 220, AppleIdxMax = 224;
inline constexpr int CurtainIdxMin = 225, CurtainIdxMax = 229;  // Reserved: curtains are packed into their own layer.
inline constexpr int BoxIdxMin = 1000, Box2Hp = 2000, Box3Hp = 3000, BoxIdxMax = 3999;
inline constexpr int MaxIndex = 3999;

constexpr bool IsBetween(int value, int min, int max) { return min <= value && value <= max; }
constexpr int GetUnderlyingBoxCell(int value) { return value % BoxIdxMin; }

// These see through a box.
constexpr bool IsStandardCell(int v) { return IsBetween(GetUnderlyingBoxCell(v), StandardIdxMin, StandardIdxMax); }
constexpr bool IsGemCell(int v) { return IsBetween(GetUnderlyingBoxCell(v), GemIdxMin, GemIdxMax); }
constexpr bool IsFireworksCell(int v) { return GetUnderlyingBoxCell(v) == FireworksIdx; }
constexpr bool IsBalloonCell(int v) { return IsBetween(GetUnderlyingBoxCell(v), BalloonIdxMin, BalloonIdxMax); }
constexpr bool IsButterflyCell(int v) { return IsBetween(GetUnderlyingBoxCell(v), ButterflyIdxMin, ButterflyIdxMax); }
constexpr bool IsAppleCell(int v) { return IsBetween(GetUnderlyingBoxCell(v), AppleIdxMin, AppleIdxMax); }

// These do not.
constexpr bool IsEmptyCell(int v) { return v == EmptyIdx; }
constexpr bool IsMultiplierCell(int v) { return IsBetween(v, MultiplierIdxMin, MultiplierIdxMax); }
constexpr bool IsBoxCell(int v) { return IsBetween(v, BoxIdxMin, BoxIdxMax); }
constexpr bool IsVineCell(int v) { return IsBetween(v, VineIdxMin, VineIdxMax); }
constexpr bool IsFlowerCell(int v) { return IsBetween(v, FlowerIdxMin, FlowerIdxMax); }
constexpr bool IsVineOrFlowerCell(int v) { return IsVineCell(v) || IsFlowerCell(v); }

// What the value shows on top. Never a curtain or a crate, which live only in their layers.
constexpr MechanicBlockTypes GetHighestLayerBlockTypeInCellValue(int value) {
  using enum MechanicBlockTypes;
  if (IsBoxCell(value)) return Box;
  if (IsStandardCell(value)) return Normal;
  if (IsGemCell(value)) return Gem;
  if (IsMultiplierCell(value)) return Multiplier;
  if (IsFireworksCell(value)) return Firework;
  if (IsBalloonCell(value)) return Balloon;
  if (IsButterflyCell(value)) return Butterfly;
  if (IsVineCell(value)) return Vine;
  if (IsFlowerCell(value)) return Flower;
  return IsAppleCell(value) ? Apple : None;
}

// A tile layer's flag is one bit higher: TileLayerMask::Of.
constexpr std::uint16_t LayerToFlag(MechanicBlockTypes mechanic) { return (1 << static_cast<int>(mechanic)) >> 1; }

}  // namespace BlockTypes

namespace MechanicsConstants {
// A value in one of these layers fills its cell for line clears, even over an empty base.
inline constexpr std::array ContributesToLineClears{MechanicBlockTypes::AppleCrate};
}  // namespace MechanicsConstants

}  // namespace Kestrel
