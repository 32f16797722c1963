/*
 * Keeps three views of special shapes in step: the tiers taken from the configuration, the saved
 * list of unlocked guids, and the IsUnlocked flag on each catalogue shape. A new configuration
 * rebuilds the tiers first and then the flags, because a shape without a tier counts as ordinary.
 * The queries read tiers and configuration to roll a tier and find locked candidates, and the
 * unlock command extends the list, saves it and refreshes the flags.
 */
#include "gameplay/core/special_shapes.h"

#include "gameplay/core/classic_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/shape_catalogue.h"
#include "shared/services/logger.h"
#include "shared/shell/app_state.h"

namespace Kestrel {
namespace {

using Config = SpecialShapesConfigDataModel;

bool IsOnInThisMode(bool Config::* inClassic, bool Config::* inJourney) {
  if (!SpecialShapesState::IsEnabled()) return false;
  // IsEnabled has already ruled out a null configuration. A mode other than Classic or Journey
  // gives false.
  const Config& config = *GetSpecialShapesConfigQry::Execute();
  const GameModes mode = GameStates::Get().GameMode();
  return (mode == GameModes::Classic && config.*inClassic) || (mode == GameModes::Journey && config.*inJourney);
}

}  // namespace

SpecialShapesState::SpecialShapesState() {
  try {
    if (const std::string text = file_.LoadData(); !text.empty()) {
      unlockedShapesGuids_ = ParseJson<SpecialShapesProgressionDataModel>(text).unlockedShapesGuids;
      return;
    }
  } catch (const JsonError& error) {
    ZentrioLogger::LogError(fmt::format("[JQ][SpecialShapesState][Load] -> {}. Might be corrupt file", error.what()));
    // The damaged file is moved away before the save below writes a fresh one in its place.
    file_.SetAside();
  }
  saveDirty_ = true;
  SaveIfNeeded();
}

bool SpecialShapesState::IsEnabled() {
  const auto config = GetSpecialShapesConfigQry::Execute();
  return config && config->enabled;
}

bool SpecialShapesState::IsShapeUnlocked(const std::string& guid) const {
  // Both an unlisted shape (-1) and one listed with tier 0 pass without a look at the saved list.
  return GetShapeRarityTierQry::Execute(guid) < 1 || std::ranges::count(unlockedShapesGuids_, guid);
}

void SpecialShapesState::UnlockShape(const std::string& guid, bool invokeShapeUnlocked) {
  if (std::ranges::count(unlockedShapesGuids_, guid)) return;
  unlockedShapesGuids_.push_back(guid);
  saveDirty_ = true;
  if (invokeShapeUnlocked) ShapeUnlocked.Raise(guid);
}

void SpecialShapesState::SaveIfNeeded() {
  // Clearing the flag as it is read lets callers call this freely: without a change nothing is
  // written.
  if (std::exchange(saveDirty_, false))
    file_.SaveData(ToJsonText(SpecialShapesProgressionDataModel{unlockedShapesGuids_}));
}

void SpecialShapesState::OnSpecialShapesConfigSet() {
  ShapeRarityTiers.clear();
  if (IsEnabled())
    for (const auto& pair : GetSpecialShapesConfigQry::Execute()->specialShapesPairs)
      for (const std::string& guid : pair.shapeGuids) ShapeRarityTiers[guid] = pair.rarityTier;
  RefreshUnlockedByDefaultStatus();
  // The configuration may arrive in the middle of a game.
  RefreshUnlockedStatus();
}

void SpecialShapesState::RefreshUnlockedByDefaultStatus() {
  // Without tiers every shape would look ordinary and be saved as unlocked, including those that a
  // later configuration means to lock.
  if (ShapeRarityTiers.empty()) return;
  for (const auto& shape : ShapeState::AllShapes())
    if (GetShapeRarityTierQry::Execute(shape->Guid) < 1) UnlockShape(shape->Guid, false);
  SaveIfNeeded();
}

void SpecialShapesState::RefreshUnlockedStatus(ShapeData& shape) const {
  shape.IsUnlocked = IsShapeUnlocked(shape.Guid);
}

void SpecialShapesState::RefreshUnlockedStatus() {
  if (!IsEnabled()) return;
  for (const auto& shape : ShapeState::AllShapes()) SpecialShapesState::Get().RefreshUnlockedStatus(*shape);
}

void SpecialShapesState::ResetBeforeGame() {
  if (!IsEnabled()) return;
  HasUnlockedSpecialShapeThisGame = false;
  ShapeGuidUnlockedThisGame.clear();
  RefreshUnlockedStatus();
}

void SpecialShapesState::ResetAfterGame() {
  if (!IsEnabled()) return;
  HasUnlockedSpecialShapeThisGame = false;
  ShapeGuidUnlockedThisGame.clear();
  // Goes by tier alone, so a tier 2 shape in the saved list is flagged locked until the next
  // refresh. The list itself is untouched.
  for (const auto& shape : ShapeState::AllShapes()) shape->IsUnlocked = GetShapeRarityTierQry::Execute(shape->Guid) < 1;
}

std::shared_ptr<const Config> GetSpecialShapesConfigQry::Execute() {
  const auto& classic = ClassicState::Get().ClassicData;
  return classic ? classic->specialShapesConfig : nullptr;
}

bool CanUnlockSpecialShapesQry::Execute() {
  return IsOnInThisMode(&Config::canUnlockShapesInClassic, &Config::canUnlockShapesInJourney) &&
         !SpecialShapesState::Get().HasUnlockedSpecialShapeThisGame;
}

bool GetSpecialShapesUsageEnabledQry::Execute() {
  return IsOnInThisMode(&Config::useUnlockedShapesInClassic, &Config::useUnlockedShapesInJourney);
}

int GetShapeRarityTierQry::Execute(const std::string& guid) {
  const auto& tiers = SpecialShapesState::Get().ShapeRarityTiers;
  const auto found = tiers.find(guid);
  return found == tiers.end() ? -1 : found->second;
}

int RollSpecialShapeRarityTierQry::Execute() {
  if (!SpecialShapesState::IsEnabled()) return -1;
  const std::vector<Curve>& chances = GetSpecialShapesConfigQry::Execute()->probabilities;
  if (chances.empty()) return -1;
  const float time = GameStates::Get().BrcNorm(), draw = Random::Shared().Value();
  // One draw serves all tiers, the rarest first. With curves at 0.5, 0.2 and 0.05, a draw of 0.1
  // fails tier 3 and gives tier 2; 0.6 gives -1.
  for (int tier = chances.size(); tier >= 1; --tier)
    if (draw <= chances[tier - 1].Evaluate(time)) return tier;
  return -1;
}

ShapeList GetLockedSpecialShapesForTierRangeQry::Execute(int minTier, int maxTier) {
  const auto database = ShapeState::GetShapeDatabase();
  ShapeList shapes = database ? database->GetLockedAndAvailableShapes() : ShapeList();
  std::erase_if(shapes, [&](const auto& shape) {
    const int tier = GetShapeRarityTierQry::Execute(shape->Guid);
    return tier < minTier || tier > maxTier;
  });
  return shapes;
}

bool GetSpecialShapeMeetsUnlockCriteriaQry::Execute(const ShapeData& shape) {
  const auto config = GetSpecialShapesConfigQry::Execute();
  if (!config || !shape.CanBePlaced || shape.PerfectFitMod <= 0) return false;
  return std::ranges::any_of(shape.ShapePlaceableGroups, [&](const ShapePlaceableGroup& placement) {
    return placement.PerfectFitDataModel.PerfectFitPercentage >= config->minimumPerfectFitPercentage;
  });
}

std::string GetShapeIdWithoutSuffixQry::Execute(const std::string& guid) {
  const std::size_t last = guid.find_last_not_of("0123456789");
  // The underscore and at least one digit are both needed: "Cup2" and "Cup_" stay whole, and so
  // does a name made only of digits.
  const bool hasSuffix = last != guid.npos && last + 1 < guid.size() && guid[last] == '_';
  return hasSuffix ? guid.substr(0, last) : guid;
}

void UnlockShapeCmd::Execute(const std::shared_ptr<ShapeData>& shape) {
  const auto config = GetSpecialShapesConfigQry::Execute();
  if (!shape || !config || config->specialShapesPairs.empty()) return;
  SpecialShapesState& state = SpecialShapesState::Get();
  // These are set before the app state changes, so whatever reacts to Show finds the shape in
  // place.
  state.HasUnlockedSpecialShapeThisGame = true;
  state.ShapeGuidUnlockedThisGame = shape->Guid;
  state.PreviouslyUnlockedShape = shape;
  ZentrioLogger::Log(fmt::format("[JQ][UnlockShapeCmd] -> Showing {}", shape->Guid));
  ChangeAppStateCmd::Execute(SpecialShapeUIStateConstants::UIState, SpecialShapeUIStateConstants::Show);

  for (const auto& pair : config->specialShapesPairs)
    if (std::ranges::count(pair.shapeGuids, shape->Guid))
      for (const std::string& guid : pair.shapeGuids) state.UnlockShape(guid, true);
  // One save covers all groups that were unlocked.
  state.SaveIfNeeded();
  state.RefreshUnlockedStatus();
}

}  // namespace Kestrel
