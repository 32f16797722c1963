/*
 * Chooses the colours that a journey level forces on a bank. GetColourOverrideForBankQry passes
 * the mode and config checks, asks the curves for positions, takes the attempt's window from the
 * level or has NextWindow make it, and turns the positions into block values. The window is kept
 * in the level's own model, so later banks of the attempt draw from the same one. A result of
 * nullopt means no override.
 */
#include "gameplay/classic/bank_colours.h"

#include "gameplay/core/game_persistence_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/core/mechanics_state.h"
#include "gameplay/core/shape_catalogue.h"
#include "shared/data/block_looks.h"
#include "shared/data/journey.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

using Colours = std::vector<std::string>;

constexpr int kSlots = GameStates::ConstantMaxShapesInBank;

// Null when there is no level or it has no colour config. Not const, because
// GetColourOverrideForBankQry stores the new window in the model.
BankColourLevelConfigDataModel* LevelColours() {
  const auto level = JourneyLevel::Get().level;
  return level ? level->colourConfig.get() : nullptr;
}

void Log(std::string_view text) { ZentrioLogger::Log(text, LogContext::GetColourOverrideForBankQry); }

// Without the colours that a mechanic no longer lets the bank deal.
Colours ExcludeCollectedColours(Colours colours) {
  // A colour stays only if each mechanic that has a dealsColour check lets it through.
  for (const Mechanic* mechanic : AllMechanics())
    if (mechanic->dealsColour)
      std::erase_if(colours, [mechanic](const std::string& colour) {
        return !mechanic->dealsColour(GetBlockValueFromStringQry::Execute(colour));
      });
  return colours;
}

// The window of this attempt at the level: the one after the saved attempt's, or the first of new windows.
std::shared_ptr<ColourConfigDto> NextWindow(const BankColourLevelConfigDataModel& level) {
  // Needs level.colours not to be empty: there is one window for each colour, and the first window
  // is read below.
  const auto saved = GamePersistenceState::GetBankColourConfig();
  const ColourConfigDto* previous =
      saved && saved->colourConfig && !saved->colourConfig->combinations.empty() ? saved->colourConfig.get() : nullptr;

  auto next = std::make_shared<ColourConfigDto>();
  if (previous) {
    next->combinations = previous->combinations;
    // A saved place outside the windows, as far out as the largest int, starts a new cycle.
    const int at = previous->combinationIdx;
    next->combinationIdx = at >= 0 && at < std::ssize(next->combinations) - 1 ? at + 1 : 0;
  }
  // Zero marks a new cycle. A step forward within the saved windows gives at least 1 and so leaves
  // them as they were.
  if (next->combinationIdx == 0) {
    Colours shuffled = level.colours;
    Random::Shared().Shuffle(shuffled);
    next->combinations = GetColourCombinationsQry::Execute(shuffled, level.numberOfColours);
    // The first window of the new cycle should not repeat the colour that the last attempt began with.
    const auto& first = next->combinations.front();
    if (previous && !previous->colours.empty() && !first.empty() && first.front() == previous->colours.front())
      std::ranges::reverse(next->combinations);
  }
  // Only the colours in use are filtered. The windows stay whole, so the next attempt steps
  // through the full cycle.
  next->colours = ExcludeCollectedColours(next->combinations[next->combinationIdx]);
  return next;
}

}  // namespace

bool IsColorConfigEnabledForCurrentLevelQry::Execute() {
  if (GameStates::Get().GameMode() != GameModes::Journey) return false;
  const auto journey = MechanicsState::GetColorConfig();
  const BankColourLevelConfigDataModel* level = LevelColours();
  return journey && journey->enabled && level && level->enabled;
}

std::optional<std::vector<int>> GetColourOverrideForBankQry::Execute() {
  if (GameStates::Get().GameMode() != GameModes::Journey) return std::nullopt;
  const auto journey = MechanicsState::GetColorConfig();
  if (!journey) return std::nullopt;
  if (!journey->enabled) {
    Log(" -> journey color config is disabled");
    return std::nullopt;
  }
  BankColourLevelConfigDataModel* level = LevelColours();
  if (!level) return std::nullopt;
  if (!level->enabled) {
    Log(" -> journey level color config is disabled");
    return std::nullopt;
  }
  if (level->colours.empty()) return std::nullopt;
  if (level->colours.size() == 1) {
    Log(" -> only 1 color, select it");
    return std::vector<int>(kSlots, GetBlockValueFromStringQry::Execute(level->colours.front()));
  }

  Log(fmt::format(" -> colors: {}, numberOfColours: {}", Join(level->colours, ","), level->numberOfColours));
  const std::vector<int> indexes =
      GetRandomColourIndexesFromCurvesQry::Execute(journey.get()).value_or(std::vector<int>(kSlots, 0));

  Colours selection;
  if (level->colourConfig) {
    Log("[QAV-2746] -> Use current colours");
    // Filtered again for each bank, since a mechanic may have stopped dealing a colour after the
    // window was made.
    selection = ExcludeCollectedColours(level->colourConfig->colours);
  } else {
    Log("[QAV-2746] -> Generate new colours");
    level->colourConfig = NextWindow(*level);
    selection = level->colourConfig->colours;
  }
  if (selection.empty()) return std::nullopt;

  std::vector<int> overrides;
  for (int index : indexes) {
    if (index < 0) {
      Log(fmt::format(" -> colorIdx was {}, reset to zero", index));
      index = 0;
    }
    // Filtering may leave fewer colours than the level asks for. With 2 left of 3, index 5 becomes
    // 5 % 3 = 2, and the clamp to the last place makes it 1. The clamp relies on the selection not
    // being empty.
    if (index >= std::ssize(selection) && level->numberOfColours != 0) index %= level->numberOfColours;
    index = std::min<int>(index, selection.size() - 1);
    overrides.push_back(GetBlockValueFromStringQry::Execute(selection[index]));
  }
  return overrides;
}

std::optional<std::vector<int>> GetRandomColourIndexesFromCurvesQry::Execute(
    const BankColourJourneyConfigDataModel* colourConfig) {
  if (!colourConfig || colourConfig->probabilities.empty()) return std::nullopt;
  const GameStates& states = GameStates::Get();
  ZentrioLogger::Log(fmt::format("[JQ][GetRandomColourIndexesFromCurvesQry][QAV-2731] -> BRC: {}, BRCNorm: {}",
                                 states.BankRefreshCount, states.BrcNorm()));
  std::vector<float> weights;
  float total = 0;
  // A curve below zero counts as no weight, so that the running sum does not fall.
  for (const Curve& curve : colourConfig->probabilities)
    total += weights.emplace_back(std::max(curve.Evaluate(states.BrcNorm()), 0.0f));
  if (total <= 0) {
    ZentrioLogger::LogError("[JQ][ShapeBankGenerateCtrl][GetRandomColourFromCurves] -> totalWeights are zero");
    return std::vector<int>(kSlots, 0);
  }
  return std::vector<int>(kSlots, GetWeightedCurveIdx(weights));
}

int GetRandomColourIndexesFromCurvesQry::GetWeightedCurveIdx(std::span<const float> weights) {
  const float draw = Random::Shared().Value();
  float sum = 0;
  // With weights 0.2, 0.3 and 0, a draw of 0.4 passes the first sum and gives position 1.
  for (int position = 0; position < std::ssize(weights); ++position)
    if (draw <= (sum += weights[position])) return position;
  // A draw above the whole sum goes to the last position that has any weight: for the same
  // weights, 0.9 gives position 1 too.
  for (int position = std::ssize(weights) - 1; position >= 0; --position)
    if (weights[position] > 0) return position;
  return Random::Shared().Range(0, kSlots);
}

std::vector<std::vector<std::string>> GetColourCombinationsQry::Execute(std::span<const std::string> colours,
                                                                        int numberOfColours) {
  const int count = colours.size();
  std::vector<std::vector<std::string>> windows(count);
  // The windows stay empty, one for each colour, which in the end leaves the bank without an
  // override.
  if (numberOfColours <= 0) return windows;
  const int steps = std::min(count, numberOfColours);
  int cursor = 0;
  for (auto& window : windows)
    for (int taken = 0; taken < numberOfColours; ++taken) {
      window.push_back(colours[cursor]);
      // The cursor stands still after a window's last colour, so the next window starts there: A,
      // B, C, D in twos give AB, BC, CD, DA. Windows of one colour must move on each time, or they
      // would all hold the first colour.
      if (steps == 1 || taken < steps - 1) cursor = (cursor + 1) % count;
    }
  return windows;
}

int GetRandomNormalShapeColourQry::Execute(Random& random) {
  return random.Pick(ShapeImageLutDataModel::normalBlockIndexes);
}

}  // namespace Kestrel
