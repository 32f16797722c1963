/*
 * Appends the board picture to the caller's string, keeping whatever text is already there. One
 * column width is chosen per picture and shared by the header, the borders and the values, which
 * is what keeps the columns aligned. Both log functions end in GetGridString with a fresh string.
 */
#include "gameplay/classic/debug_grid.h"

#include "gameplay/core/gameplay_compatibility.h"
#include "shared/services/logger.h"

namespace Kestrel::DebugGrid {
namespace {

void AppendBorder(int width, int cols, std::string& builder) {
  builder.append(width, ' ').append("|");
  for (int column = 0; column < cols; ++column) builder.append(width, '-').append("|");
  builder.append("\n");
}

}  // namespace

void GetGridString(const CellValueIterator& iterator, std::string& builder) {
  // The widest values are those of curtains and crates, which pack several numbers into one.
  const bool wide = iterator.HasType(MechanicBlockTypes::Curtain) || iterator.HasType(MechanicBlockTypes::AppleCrate);
  // This is a minimum width: a longer value is printed in full and pushes the rest of its line to
  // the right.
  const int width = wide ? 10 : 4;
  builder.append("\n").append(width, ' ').append("[");
  for (int column = 0; column < iterator.Cols; ++column)
    builder.append(column ? "|" : "").append(fmt::format("{:>{}}", column, width));
  builder.append("]\n");
  AppendBorder(width, iterator.Cols, builder);
  for (int row = 0; row < iterator.Rows; ++row) {
    for (int layer = iterator.Layers - 1; layer >= 0; --layer) {
      // Only the first line of a row carries its number, padded to the column width: for row 7 at
      // width 4, "[", one space and "7]". The number may have at most width - 2 digits, or the
      // padding count would be negative.
      if (layer == iterator.Layers - 1)
        builder.append("[").append(width - CountDigits(row) - 2, ' ').append(fmt::format("{}]", row));
      else
        builder.append(width, ' ');
      builder.append("|");
      int filled = 0;
      for (int column = 0; column < iterator.Cols; ++column) {
        const int value = iterator.GetCellValue(layer, row * iterator.Cols + column);
        filled += value != 0;
        builder.append(value ? fmt::format("{:<{}}", value, width) : std::string(width, ' ')).append("|");
      }
      builder.append(fmt::format(" [{}] {}\n", filled, MechanicTypeToString(iterator.GetType(layer))));
    }
    AppendBorder(width, iterator.Cols, builder);
  }
}

void LogGrid(const CellValueIterator& iterator) {
  std::string builder;
  GetGridString(iterator, builder);
  ZentrioLogger::Log(builder);
}

void LogCurrentGrid() {
  if (const Handle<IGameplayCompatibility>& engine = IGameplayCompatibility::Instance())
    LogGrid(engine->GetCellValueIterator());
}

std::string MechanicTypeToString(MechanicBlockTypes type) {
  return type == MechanicBlockTypes::None ? "Simple" : EnumName(type);
}

int CountDigits(int value) {
  int digits = 1;
  // Widened before the sign is dropped, as the lowest int has no positive counterpart in an int.
  // For -120 the rest goes 120, 12, 1, giving 3.
  for (long long rest = std::llabs(value); rest >= 10; rest /= 10) ++digits;
  return digits;
}

}  // namespace Kestrel::DebugGrid
