// The words of the layered board. A board of W × H cells holds its tiles in layers, one per kind of tile: a cell is
// x + y × W with y = 0 the top row, and a tile slot is cell + W × H × layer. Positions, slots, ids and values are each
// a type of their own, so that one cannot be passed for another.
// It offers the systems the board's geometry helpers (MathHelper) whole; this game's systems call them in part, taking
// both coordinates of a cell at once and walking masks by their own loops.
#pragma once

#include <ranges>

#include "gameplay/core/gameplay_compatibility.h"
#include "prelude.h"
#include "shared/data/enums.h"

namespace Kestrel::Layered {

// A distinct type over an integer. `Tag` only tells the types apart.
template <class Tag, class T>
struct Scalar {
  using Value = T;
  T value{};

  constexpr auto operator<=>(const Scalar&) const = default;
  Json ToJson() const { return Json(value); }
  static Scalar FromJson(const Json& json) { return {json.As<T>()}; }
};

using CellPosition = Scalar<struct CellPositionTag, int>;
using TileIndex = Scalar<struct TileIndexTag, int>;
using TileLayer = Scalar<struct TileLayerTag, std::uint16_t>;
using CellValue = Scalar<struct CellValueTag, int>;  // A cell of the classic board (block_types.h).
using TileVariant = Scalar<struct TileVariantTag, int>;
using TileId = Scalar<struct TileIdTag, std::uint32_t>;  // For the tile's whole life on the board.
using TileHp = Scalar<struct TileHpTag, int>;
using TileShield = Scalar<struct TileShieldTag, int>;
using Kestrel::FigureId;  // A shape of the bank, as the engine interface names it.

inline constexpr TileId NoTile{0};
inline constexpr FigureId NoFigure = FigureId::None;
inline constexpr CellValue EmptyCell{0};
inline constexpr TileVariant DefaultVariant{0};

// A set of layers. Layer L is bit L + 1, as in the classic engine's layer flags, so bit 0 is never used.
struct TileLayerMask {
  std::uint16_t bits = 0;

  static constexpr TileLayerMask Of(TileLayer layer) { return {static_cast<std::uint16_t>(1u << (layer.value + 1))}; }
  constexpr bool Has(TileLayer layer) const { return (bits & Of(layer).bits) != 0; }
  constexpr bool Intersects(TileLayerMask other) const { return (bits & other.bits) != 0; }
  constexpr bool IsEmpty() const { return bits == 0; }
  constexpr void Set(TileLayer layer, bool on) { bits = on ? bits | Of(layer).bits : bits & ~Of(layer).bits; }
  constexpr TileLayerMask operator|(TileLayerMask other) const {
    return {static_cast<std::uint16_t>(bits | other.bits)};
  }
  constexpr TileLayerMask operator&(TileLayerMask other) const {
    return {static_cast<std::uint16_t>(bits & other.bits)};
  }
  constexpr TileLayerMask operator~() const { return {static_cast<std::uint16_t>(~bits)}; }
  constexpr auto operator<=>(const TileLayerMask&) const = default;
};

// The footprint of a tile in cells; its root cell is the top-left one.
struct TileSize {
  std::uint8_t Width = 1, Height = 1;

  static constexpr TileSize Base() { return {1, 1}; }
  constexpr bool IsBase() const { return Width == 1 && Height == 1; }
  constexpr bool operator==(const TileSize&) const = default;
  void Members(JsonMembers& m);
};

// A row (its y) or a column (its x) of the board.
enum class ClearType : std::uint8_t { Horizontal, Vertical };
ENUM_NAMES(ClearType, Horizontal, Vertical)

// One tile as the board stores it, in the slot of its root cell.
struct TileState {
  TileId Id;  // NoTile in an empty slot.
  TileVariant Variant;
  TileHp Hp;
  TileShield Shield;
  std::uint8_t MovementCooldownInMoves = 0, MovementCooldownInBanks = 0;
  TileSize Size;
  char16_t GroupId = 0;  // The group of the level data it was built from (curtains); 0 for none.

  bool operator==(const TileState&) const = default;
};

template <class R, class T>
constexpr bool Contains(const R& range, const T& value) {
  return std::ranges::find(range, value) != std::ranges::end(range);
}

// Cells, rows and columns of a board `width` cells wide.
namespace MathHelper {

constexpr CellPosition GetCellPosition(int width, int x, int y) { return {x + width * y}; }
constexpr std::pair<int, int> GetCoordinates(int width, CellPosition cell) {
  return {cell.value % width, cell.value / width};
}
constexpr int GetXCoordinate(int width, CellPosition cell) { return cell.value % width; }
constexpr int GetYCoordinate(int width, CellPosition cell) { return cell.value / width; }
// King moves between the two cells.
constexpr int GetCellDistance(int width, CellPosition lhs, CellPosition rhs) {
  const auto [x1, y1] = GetCoordinates(width, lhs);
  const auto [x2, y2] = GetCoordinates(width, rhs);
  return std::max(std::abs(x1 - x2), std::abs(y1 - y2));
}
constexpr std::pair<int, int> GetSize(int minX, int minY, int maxX, int maxY) {
  return {maxX - minX + 1, maxY - minY + 1};
}
constexpr std::pair<int, int> CalculateTotalCellsAndTotalTiles(int width, int height, int layers) {
  return {width * height, width * height * layers};
}

// input[start + i × stride] for i below length, read lazily.
template <class T>
auto EnumerateSequence(std::span<const T> input, int start, int length, int stride) {
  return std::views::iota(0, length) | std::views::transform([=](int i) { return input[start + i * stride]; });
}
template <class T>
auto EnumerateHorizontalSequence(std::span<const T> input, int y, int width) {
  return EnumerateSequence(input, y * width, width, 1);
}
template <class T>
auto EnumerateVerticalSequence(std::span<const T> input, int x, int width, int height) {
  return EnumerateSequence(input, x, height, width);
}

constexpr void FillSpanWithSequenceIndices(int start, int stride, std::span<int> output) {
  for (int i = 0; i < std::ssize(output); ++i) output[i] = start + i * stride;
}
constexpr void FillSpanWithHorizontalSequenceIndices(int y, int width, std::span<int> output) {
  FillSpanWithSequenceIndices(y * width, 1, output);
}
constexpr void FillSpanWithVerticalSequenceIndices(int x, int width, std::span<int> output) {
  FillSpanWithSequenceIndices(x, width, output);
}
// Stops when the output is full or the input ends.
template <class T>
constexpr void FillSpanWithSequenceValues(std::span<const T> input, int start, int stride, std::span<T> output) {
  for (std::size_t k = 0, at = start; k < output.size() && at < input.size(); ++k, at += stride) output[k] = input[at];
}
template <class T>
constexpr void FillSpanWithHorizontalSequence(std::span<const T> input, int y, int width, std::span<T> output) {
  FillSpanWithSequenceValues(input, y * width, 1, output);
}
template <class T>
constexpr void FillSpanWithVerticalSequence(std::span<const T> input, int x, int width, std::span<T> output) {
  FillSpanWithSequenceValues(input, x, width, output);
}
// The first and last cell of a row or a column.
constexpr std::pair<int, int> GetHorizontalSequenceStartAndEndIndex(int origin, int width) {
  return {origin * width, origin * width + width - 1};
}
constexpr std::pair<int, int> GetVerticalSequenceStartAndEndIndex(int origin, int width, int height) {
  return {origin, origin + width * (height - 1)};
}

constexpr int PopCount(std::uint32_t value) { return std::popcount(value); }
// The bit number of the index-th set bit from bit 0, or -1 when there are fewer.
constexpr int GetSetBitIndex(std::uint32_t value, int index) {
  for (; value != 0; value &= value - 1)
    if (index-- == 0) return std::countr_zero(value);
  return -1;
}

// Row by row: [r][c] goes to r × columns + c, and back.
template <class T>
std::vector<T> FlattenArray(const std::vector<std::vector<T>>& grid) {
  std::vector<T> flat;
  for (const auto& row : grid) flat.insert(flat.end(), row.begin(), row.end());
  return flat;
}
template <class T>
std::vector<std::vector<T>> SpreadToArray(std::span<const T> span, int width, int height) {
  std::vector<std::vector<T>> grid(height);
  for (int r = 0; r < height; ++r) grid[r].assign(span.begin() + r * width, span.begin() + (r + 1) * width);
  return grid;
}

}  // namespace MathHelper

}  // namespace Kestrel::Layered

namespace Kestrel {

// A track of one of the visual layer's sequences, as what flies to the goals names the one that waits for its landing.
struct TrackIdRef {
  int SequenceIndex = -1;
  int Track = -1;

  bool operator==(const TrackIdRef&) const = default;
};

using Layered::TileId;

}  // namespace Kestrel

template <class Tag, class T>
struct std::hash<Kestrel::Layered::Scalar<Tag, T>> {
  std::size_t operator()(Kestrel::Layered::Scalar<Tag, T> scalar) const { return std::hash<T>{}(scalar.value); }
};
