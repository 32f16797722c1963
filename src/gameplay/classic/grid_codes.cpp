/*
 * Turns the 64 texts of a starting board into a base grid and a table of mechanic layers. A code
 * is looked up in the same tables twice: by its first letter to find its layer, then by that layer
 * to find the reader of its value. Each cell's base value is then derived from what its codes put
 * into the layers. Last, empty layers are added for what may appear later, plain blocks may be
 * recoloured, and the engine gets everything in one call.
 */
#include "gameplay/classic/grid_codes.h"

#include "gameplay/classic/grid.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/core/mechanics_state.h"
#include "shared/data/journey.h"

namespace Kestrel {
namespace {

using namespace BlockTypes;
using enum MechanicBlockTypes;

using namespace CellCodes;

// The codes of the board's own layers; the mechanics bring theirs.
constexpr std::array<CellCode, 2> kOwnCodes{{
    {'a', Normal, [](std::string_view code) { return TwoLetterValue(code, StandardIdxMin); }},
    {'e', Multiplier, [](std::string_view) { return MultiplierIdxMin; }},
}};

// Null for a letter that no layer's codes begin with.
const CellCode* CodeOf(auto matches) {
  // The board's own codes come first, so a letter or layer found here hides the same one in a
  // mechanic's table. A search by layer gives the first entry for that layer.
  for (const CellCode& code : kOwnCodes)
    if (matches(code)) return &code;
  for (const Mechanic* mechanic : AllMechanics())
    for (const CellCode& code : mechanic->cellCodes)
      if (matches(code)) return &code;
  return nullptr;
}

// Expects trimmed, lower-case text, because the readers count variants from 'a'. "ab" finds the
// layer Normal and gives StandardIdxMin + 1.
int ValueOf(std::string_view code) {
  const MechanicBlockTypes layer = GetMechanicBlockTypeFromCellStringValueQry::Execute(code);
  if (const CellCode* codec = CodeOf([layer](const CellCode& c) { return c.layer == layer; }))
    return codec->value(code);
  // An unknown code is an empty cell; the log names the code.
  Log::Info("{} -> Unknown cellStrValue, read as an empty cell: {}", kLogTag, code);
  return 0;
}

// An existing layer keeps its values; only an absent one is created, with 64 zeros. Asking again
// for a goal's layer therefore does not wipe decoded cells.
std::vector<int>& EnsureLayer(GridCtrl::Layers& layers, MechanicBlockTypes mechanic) {
  return layers.try_emplace(mechanic, std::vector<int>(kBoardCells)).first->second;
}

std::span<const MechanicBlockTypes> LayersOfGoal(JourneyGoalType goal) {
  const Mechanic* mechanic = MechanicOfGoal(goal);
  return mechanic ? mechanic->goalLayers : std::span<const MechanicBlockTypes>();
}

// A mechanic whose base is Value shows its own number, even over a plain block. Then comes the
// plain block, and last a mechanic whose base is Special, which leaves just the marker SpecialIdx
// here while its real value stays in its layer.
int BaseValueAt(const GridCtrl::Layers& layers, int index) {
  const auto valueOf = [&](MechanicBlockTypes mechanic) {
    const std::vector<int>* layer = layers.Find(mechanic);
    return layer ? (*layer)[index] : 0;
  };
  // A cell's code fills one layer, so at most one of them holds a value here.
  const auto shown = [&](CellBase base) {
    for (const Mechanic* mechanic : AllMechanics())
      if (mechanic->base == base && valueOf(mechanic->layer) > 0) return valueOf(mechanic->layer);
    return 0;
  };
  if (const int value = shown(CellBase::Value)) return value;
  if (valueOf(Normal) > 0) return valueOf(Normal);
  return shown(CellBase::Special) > 0 ? SpecialIdx : EmptyIdx;
}

}  // namespace

namespace CellCodes {

int LogBadLength(std::string_view where, std::string_view code) {
  Log::Error("{}{} cellStrValue: {} has a length of {} instead of 2", kLogTag, where, code, code.size());
  return 0;
}

// With `first` 1 and `step` 10, a code ending in "c" is variant 2 and gives 1 + 2 * 10 = 21.
int TwoLetterValue(std::string_view code, int first, int step) {
  return code.size() == 2 ? first + Variant(code) * step : LogBadLength("[GetAsciiValueFromSecCode] ->", code);
}

// The code needs at least two characters, as substr throws for a shorter one. "ga12x" with a
// suffix of 1 reads the two characters "12". Text that is no number gives an empty optional, so
// the caller chooses the fallback.
std::optional<int> NumberOf(std::string_view code, int suffix) {
  if (code.size() == 2) return 1;
  const std::optional<int> number = ParseInt(code.substr(2, code.size() - 2 - suffix));
  if (!number) Log::Error("{}[GetAsciiValueFromSecCode] -> cellStrValue: {} -> not a number", kLogTag, code);
  return number;
}

}  // namespace CellCodes

// Looks at the first letter alone, so a known letter gives its layer even if the rest of the code
// is bad. Blank text gives None without a log.
MechanicBlockTypes GetMechanicBlockTypeFromCellStringValueQry::Execute(std::string_view code) {
  const std::string text = ToLower(Trim(code));
  if (text.empty()) return None;
  const CellCode* codec = CodeOf([letter = text[0]](const CellCode& c) { return c.letter == letter; });
  const MechanicBlockTypes mechanic = codec ? codec->layer : None;
  if (mechanic == None) Log::Info("[JQ][GetMechanicTypeNameFromStrQry] -> cellStrValue names no mechanic: {}", text);
  return mechanic;
}

// A negative result becomes 0, so no layer receives a value below empty.
int GetCellIntValueFromStringCodeQry::Execute(std::string_view code) {
  return IsBlank(code) ? 0 : std::max(ValueOf(ToLower(Trim(code))), 0);
}

void HandleStringGridDataCmd::Execute(const std::vector<std::string>& grid, IGameplayCompatibility& engine,
                                      bool isNewGame, const std::vector<int>& bankOverrideColors) {
  // The test for text comes first, so an empty list returns here before its size is checked.
  if (Join(grid, "").empty() || !BoardUtils::HasBoardSize(grid.size(), "a grid of cell codes")) return;

  std::vector<int> base(kBoardCells);
  GridCtrl::Layers layers;
  for (int i = 0; i < kBoardCells; ++i) {
    if (grid[i] == "0" || grid[i] == "null" || grid[i] == "empty") continue;
    for (const std::string& code : Split(grid[i], "|", EmptyParts::Skip)) {
      std::vector<int>& layer = EnsureLayer(layers, GetMechanicBlockTypeFromCellStringValueQry::Execute(code));
      layer[i] = GetCellIntValueFromStringCodeQry::Execute(code);
    }
    // Runs after all codes of the cell are in their layers, since the choice depends on which of
    // them hold a value.
    base[i] = BaseValueAt(layers, i);
  }

  // A goal's layers exist even where no code asks for them, so that its mechanic can appear on the board later, planted
  // by another cell or dropped from a bank shape. A pre-seeded classic board takes none from the journey.
  if (GameStates::Get().GameMode() == GameModes::Journey)
    for (const JourneyGoalTargetDataModel& goal : GetEnabledLevelGoalsQry::Execute().value_or(LevelGoals{}))
      for (const MechanicBlockTypes mechanic : LayersOfGoal(GetJourneyGoalsTypeQry::Execute(goal.targetType)))
        EnsureLayer(layers, mechanic);
  // This applies in every game mode. Without the layer, a multiplier written later would be
  // ignored.
  if (const auto x2 = MechanicsState::GetX2Config(); x2 && x2->enabled) EnsureLayer(layers, Multiplier);

  // Plain colours stand both in the base grid and in the layer Normal, so both are recoloured or
  // they would disagree.
  OverrideStartingGridDataWithColorConfigCmd::Execute(base, bankOverrideColors);
  if (std::vector<int>* normal = layers.Find(Normal))
    OverrideStartingGridDataWithColorConfigCmd::Execute(*normal, bankOverrideColors);
  engine.SetGridData(base, layers, isNewGame);
}

void OverrideStartingGridDataWithColorConfigCmd::Execute(std::vector<int>& grid,
                                                         const std::vector<int>& bankOverrideColors) {
  // Exactly three colours are required, which also makes the read of the first one below valid.
  if (bankOverrideColors.size() != 3 || GameStates::Get().GameMode() != GameModes::Journey) return;
  if (const auto colours = MechanicsState::GetColorConfig(); !colours || !colours->enabled) return;
  const auto level = JourneyLevel::Get().level;
  const auto* levelColours = level ? level->colourConfig.get() : nullptr;
  if (levelColours && levelColours->enabled && levelColours->setStartingGridToBankColor)
    std::replace_if(grid.begin(), grid.end(), IsStandardCell, bankOverrideColors[0]);
}

}  // namespace Kestrel
