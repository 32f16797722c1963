#include "gameplay/classic/grid_codes.h"

#include "gameplay/classic/grid.h"
#include "gameplay/logic/gameplay_compatibility.h"
#include "gameplay/mechanics/apples/apple_crates.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "gameplay/mechanics/level_goal_queries.h"
#include "gameplay/mechanics/level_goals.h"
#include "gameplay/mechanics/mechanics_state.h"
#include "gameplay/session/game_states.h"
#include "gameplay/session/journey_level.h"
#include "shared/data/journey.h"

namespace Kestrel {
namespace {

using namespace BlockTypes;
using enum MechanicBlockTypes;

constexpr std::string_view kLogTag = "[JQ][GetCellIntValueFromStringCodeQry]";

// By first letter, from "a".
constexpr std::array kMechanicOfLetter{Normal, Gem,  Balloon, Firework, Multiplier, Butterfly, Box,       Vine,
                                       Flower, None, None,    None,     Apple,      Curtain,   AppleCrate};

int Variant(std::string_view code) { return code[1] - 'a'; }

int LogBadLength(std::string_view where, std::string_view code) {
  Log::Error("{}{} cellStrValue: {} has a length of {} instead of 2", kLogTag, where, code, code.size());
  return 0;
}

int TwoLetterValue(std::string_view code, int first, int step = 1) {
  return code.size() == 2 ? first + Variant(code) * step : LogBadLength("[GetAsciiValueFromSecCode] ->", code);
}

// The number between the two letters and the last `suffix` characters; 1 for a code of just the two letters.
std::optional<int> NumberOf(std::string_view code, int suffix = 0) {
  if (code.size() == 2) return 1;
  const std::optional<int> number = ParseInt(code.substr(2, code.size() - 2 - suffix));
  if (!number) Log::Error("{}[GetAsciiValueFromSecCode] -> cellStrValue: {} -> not a number", kLogTag, code);
  return number;
}

int BalloonsValue(std::string_view code) {
  if (code.size() < 2) return LogBadLength("[HandleBalloonsBlocksValue] ->", code);
  const auto count = NumberOf(code);
  return count ? TruncateToInt(BalloonIdxMin + Variant(code) * 10 + std::max(*count - 1.0, 0.0)) : 0;
}

int BoxValue(std::string_view code) {
  if (code.size() < 2) return LogBadLength("[HandleBoxBlocksValue] ->", code);
  const std::int64_t value = std::int64_t{BoxIdxMin} * std::max(NumberOf(code).value_or(0), 0);
  if (value <= Box3Hp) return value;
  Log::Error("{0}[HandleBoxBlocksValue] -> boxValue: {1} is greater than boxMax: {2}, clamping to {2}", kLogTag, value,
             Box3Hp);
  return Box3Hp;
}

int CurtainValue(std::string_view code) {
  if (code.size() < 2) return LogBadLength("[HandleCurtainBlocksValue]", code);
  const bool hasBlockType = code.size() > 2 && !IsBetween(code.back(), '0', '9');
  const auto goalCount = NumberOf(code, hasBlockType);
  return goalCount ? EncodeCurtainCellValue::Execute(code[1], *goalCount, hasBlockType ? code.back() - 'a' + 1 : 0) : 0;
}

int AppleCrateValue(std::string_view code) {
  if (code.size() < 2) return LogBadLength("[HandleAppleCrateBlocksValue]", code);
  const auto count = NumberOf(code);
  return count ? EncodeAppleCrateCellValue::Execute(Variant(code), std::max(*count, 0), true) : 0;
}

int ValueOf(std::string_view code) {
  switch (GetMechanicBlockTypeFromCellStringValueQry::Execute(code)) {
    case Normal: return TwoLetterValue(code, StandardIdxMin);
    case Gem: return TwoLetterValue(code, GemIdxMin);
    case Balloon: return BalloonsValue(code);
    case Firework: return FireworksIdx;
    case Multiplier: return MultiplierIdxMin;
    case Butterfly: return TwoLetterValue(code, ButterflyIdxMin, 10);
    case Box: return BoxValue(code);
    case Vine: return TwoLetterValue(code, VineIdxMin);
    case Flower: return TwoLetterValue(code, FlowerIdxMin);
    case Apple: return TwoLetterValue(code, AppleIdxMin);
    case Curtain: return CurtainValue(code);
    case AppleCrate: return AppleCrateValue(code);
    case None: break;
  }
  // An unknown code is an empty cell; log readers search for this wording.
  Log::Info("{} -> TODO: Handle cellStrValue: {}", kLogTag, code);
  return 0;
}

std::vector<int>& EnsureLayer(GridCtrl::Layers& layers, MechanicBlockTypes mechanic) {
  return layers.try_emplace(mechanic, std::vector<int>(kBoardCells)).first->second;
}

std::vector<MechanicBlockTypes> LayersOfGoal(JourneyGoalType goal) {
  switch (goal) {
    case JourneyGoalType::Gems: return {Gem};
    case JourneyGoalType::Butterflies: return {Butterfly};
    case JourneyGoalType::Boxes: return {Box};
    case JourneyGoalType::Flowers: return {Vine, Flower};
    case JourneyGoalType::Apple: return {Apple};
    case JourneyGoalType::Curtain: return {Curtain};
    default: return {};
  }
}

int BaseValueAt(const GridCtrl::Layers& layers, int index) {
  const auto valueOf = [&](MechanicBlockTypes mechanic) {
    const std::vector<int>* layer = layers.Find(mechanic);
    return layer ? (*layer)[index] : 0;
  };
  for (const MechanicBlockTypes mechanic : {Apple, Gem, Normal})
    if (valueOf(mechanic) > 0) return valueOf(mechanic);
  return valueOf(Balloon) > 0 || valueOf(Firework) > 0 ? SpecialIdx : EmptyIdx;
}

}  // namespace

MechanicBlockTypes GetMechanicBlockTypeFromCellStringValueQry::Execute(std::string_view code) {
  const std::string text = ToLower(Trim(code));
  if (text.empty()) return None;
  const int letter = text[0] - 'a';
  const auto mechanic = IsBetween(letter, 0, kMechanicOfLetter.size() - 1) ? kMechanicOfLetter[letter] : None;
  // The code names no mechanic: the same searched-for wording as for an unknown value.
  if (mechanic == None) Log::Info("[JQ][GetMechanicTypeNameFromStrQry] -> TODO: Handle cellStrValue: {}", text);
  return mechanic;
}

int GetCellIntValueFromStringCodeQry::Execute(std::string_view code) {
  return IsBlank(code) ? 0 : std::max(ValueOf(ToLower(Trim(code))), 0);
}

void HandleStringGridDataCmd::Execute(const std::vector<std::string>& grid, IGameplayCompatibility& engine,
                                      bool isNewGame, const std::vector<int>& bankOverrideColors) {
  if (Join(grid, "").empty() || !BoardUtils::HasBoardSize(grid.size(), "a grid of cell codes")) return;

  std::vector<int> base(kBoardCells);
  GridCtrl::Layers layers;
  for (int i = 0; i < kBoardCells; ++i) {
    if (grid[i] == "0" || grid[i] == "null" || grid[i] == "empty") continue;
    for (const std::string& code : Split(grid[i], "|", EmptyParts::Skip)) {
      std::vector<int>& layer = EnsureLayer(layers, GetMechanicBlockTypeFromCellStringValueQry::Execute(code));
      layer[i] = GetCellIntValueFromStringCodeQry::Execute(code);
    }
    base[i] = BaseValueAt(layers, i);
  }

  // A goal's layers exist even where no code asks for them, so that its mechanic can appear on the board later: vines
  // planted by a flower, apples dropped from a bank shape. A pre-seeded classic board takes none from the journey.
  if (GameStates::Get().GameMode() == GameModes::Journey)
    for (const JourneyGoalTargetDataModel& goal : GetEnabledLevelGoalsQry::Execute().value_or(LevelGoals{}))
      for (const MechanicBlockTypes mechanic : LayersOfGoal(GetJourneyGoalsTypeQry::Execute(goal.targetType)))
        EnsureLayer(layers, mechanic);
  if (const auto x2 = MechanicsState::GetX2Config(); x2 && x2->enabled) EnsureLayer(layers, Multiplier);

  OverrideStartingGridDataWithColorConfigCmd::Execute(base, bankOverrideColors);
  if (std::vector<int>* normal = layers.Find(Normal))
    OverrideStartingGridDataWithColorConfigCmd::Execute(*normal, bankOverrideColors);
  engine.SetGridData(base, layers, isNewGame);
}

void HandleStringGridDataCmd::HandleSingleMechanics(const std::vector<std::string>& grid, GridCtrl& gridCtrl) {
  std::vector<int> values;
  for (const std::string& code : grid)
    values.push_back(code == "0" ? 0 : GetCellIntValueFromStringCodeQry::Execute(code));
  gridCtrl.SetGridData(values, false);
}

void HandleStringGridDataCmd::CheckLayersForGoal(std::string_view goalType, std::string_view goalTypeToCheck,
                                                 GridCtrl::Layers& layers, MechanicBlockTypes mechanic) {
  if (StartsWithIgnoreCase(goalType, goalTypeToCheck)) EnsureLayer(layers, mechanic);
}

void OverrideStartingGridDataWithColorConfigCmd::Execute(std::vector<int>& grid,
                                                         const std::vector<int>& bankOverrideColors) {
  if (bankOverrideColors.size() != 3 || GameStates::Get().GameMode() != GameModes::Journey) return;
  if (const auto colours = MechanicsState::GetColorConfig(); !colours || !colours->enabled) return;
  const auto level = JourneyLevel::Get().level;
  const auto* levelColours = level ? level->colourConfig.get() : nullptr;
  if (levelColours && levelColours->enabled && levelColours->setStartingGridToBankColor)
    std::replace_if(grid.begin(), grid.end(), IsStandardCell, bankOverrideColors[0]);
}

}  // namespace Kestrel
