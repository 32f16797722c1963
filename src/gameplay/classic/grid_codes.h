// Levels and pre-seeded games describe their starting board as 64 short texts. A text holds codes joined by "|"; a code
// is a letter for the mechanic, a letter for the variant and, for some mechanics, a number: "aa|ga2" is a blue block
// under a two-hit box. A bad code is logged and reads as 0.
#pragma once

#include "prelude.h"
#include "shared/data/board.h"

namespace Kestrel {

struct IGameplayCompatibility;

// What the codes of every mechanic share, for the readers of each.
namespace CellCodes {
inline constexpr std::string_view kLogTag = "[JQ][GetCellIntValueFromStringCodeQry]";
// The variant's letter, from 0 for "a".
inline int Variant(std::string_view code) { return code[1] - 'a'; }
// Logs a code that is not two letters long where it must be; 0.
int LogBadLength(std::string_view where, std::string_view code);
// `first` plus `step` for each variant after "a"; 0, logged, for a code that is not two letters.
int TwoLetterValue(std::string_view code, int first, int step = 1);
// The number between the two letters and the last `suffix` characters; 1 for a code of just the two letters.
std::optional<int> NumberOf(std::string_view code, int suffix = 0);
}  // namespace CellCodes

struct GetMechanicBlockTypeFromCellStringValueQry {
  static MechanicBlockTypes Execute(std::string_view code);
};

struct GetCellIntValueFromStringCodeQry {
  static int Execute(std::string_view code);
};

struct HandleStringGridDataCmd {
  // Decodes the base grid and its layers, and hands them to the engine. Does nothing for a grid without any text, and
  // rejects one that does not have 64 cells.
  static void Execute(const std::vector<std::string>& grid, IGameplayCompatibility& engine, bool isNewGame,
                      const std::vector<int>& bankOverrideColors = {});
};

// Gives the plain blocks the first of the bank's three colours, in a journey level that asks for it.
struct OverrideStartingGridDataWithColorConfigCmd {
  static void Execute(std::vector<int>& grid, const std::vector<int>& bankOverrideColors);
};

}  // namespace Kestrel
