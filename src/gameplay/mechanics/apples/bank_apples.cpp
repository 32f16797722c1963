/*
 * Works out how many apples a new bank may carry and of which kinds. One query rolls a count from
 * the configured curves, according to how many apples are already on the board; the other takes
 * such a count as its limit for each kind and lowers it to what that kind's goal still lacks. What
 * is in play is counted by one of two ApplesInPlay overloads, for the classic grid or for the
 * layered engine.
 */
#include "gameplay/mechanics/apples/bank_apples.h"

#include "gameplay/classic/grid.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/logic/layered/board_types.h"
#include "gameplay/mechanics/apples/apple_crates.h"
#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/mechanics/spawn_curves.h"
#include "gameplay/presentation/ui_manager.h"
#include "shared/data/mechanic_configs.h"

namespace Kestrel {
namespace {

constexpr std::string_view kTag = "[JQ][GetShuffledAppleModelsForBankSpawnQry]";

// On the classic board, under boxes too, and still inside crates.
int ApplesInPlay(const GridCtrl& board, const AppleDataModel& apple) {
  const int value = apple.imageLutIdx;
  if (board.GetGridDataLayers().empty()) {
    Log::Info("{}[GetNumApplesOnGridForType] => gridLayers is null", kTag);
    return 0;
  }
  int count = 0;
  // The crates' model is asked only when this board has a crate layer.
  if (board.HasLayerForMechanic(MechanicBlockTypes::AppleCrate))
    if (const auto crates = GetApplesFromCratesModel()) count += crates->GetAppleCount(value);
  if (const std::vector<int>* layer = board.GetGridDataLayerForMechanic(MechanicBlockTypes::Apple))
    count +=
        std::ranges::count_if(*layer, [value](int cell) { return BlockTypes::GetUnderlyingBoxCell(cell) == value; });
  return count;
}

// On the layered board the apple tiles, and the apples a crate still holds (its hit points), of the apple's variant.
// A crate's every cell names it, so each crate counts once.
int ApplesInPlay(const IGameplayCompatibility& engine, const AppleDataModel& apple) {
  const Layered::TileVariant variant{apple.imageLutIdx};
  int count = 0;
  for (const Layered::TileIndex index : engine.NEW_EnumerateTilesOfType(MechanicBlockTypes::Apple))
    count += engine.NEW_GetTileStateCopy(index).Variant == variant;
  std::vector<Layered::TileId> crates;
  for (const Layered::TileIndex index : engine.NEW_EnumerateTilesOfType(MechanicBlockTypes::AppleCrate)) {
    const Layered::TileState crate = engine.NEW_GetTileStateCopy(index);
    // With two loose apples and one crate that spans four cells and has 3 hit points left, the
    // result is 2 + 3 = 5; without the check on the id the crate would add 12.
    if (crate.Variant != variant || Layered::Contains(crates, crate.Id)) continue;
    crates.push_back(crate.Id);
    count += crate.Hp.value;
  }
  return count;
}

}  // namespace

float GetAppleSpawnCountFromProbabilitiesQry::GetNormalizedCount(int max) {
  // Takes apples of all kinds together, unlike ApplesInPlay, which counts a single kind.
  return NormalizedCount(GetNumApplesOnGridQry::Execute(), max);
}

int GetAppleSpawnCountFromProbabilitiesQry::Execute() {
  const auto config = AppleState::AppleSpawningConfig();
  return config ? RollCountFromCurves(config->probabilities, GetNormalizedCount(config->maxOnScreen), -1) : -1;
}

std::optional<std::vector<std::shared_ptr<AppleDataModel>>> GetShuffledAppleModelsForBankSpawnQry::Execute(
    int desired) {
  // The layered engine counts on its own board; only the classic count needs the classic grid.
  const auto& engine = IGameplayCompatibility::Instance();
  const bool layered = engine && engine->NewFeaturesSupported();
  const UiManager* ui = UiManager::Instance();
  // The classic grid is tested here because the loop below dereferences it; the engine needs no
  // such test there, since layered is true only when there is one.
  if (!ui || (!layered && !ui->GridCtrl)) {
    Log::Error("{} -> UiManager.Instance is null", kTag);
    return std::nullopt;
  }
  // No targets gives no list at all, whereas goals that are already covered give an empty list.
  if (AppleState::GoalTargets().empty()) {
    Log::Error("{} -> AppleState.GoalTargets is null", kTag);
    return std::nullopt;
  }
  std::vector<std::shared_ptr<AppleDataModel>> apples;
  for (const auto& target : AppleState::GoalTargets()) {
    if (!target) {
      Log::Error("{} target is null", kTag);
      continue;
    }
    if (!target->apple) continue;
    const int inPlay = layered ? ApplesInPlay(*engine, *target->apple) : ApplesInPlay(*ui->GridCtrl, *target->apple);
    const int needed = target->count - target->AmountCollected() - inPlay;
    // A goal of 10 with 4 collected and 3 in play needs 3 more, so a desired 2 adds 2 entries and
    // a desired 5 adds 3. The floor of 0 matters because insert takes an unsigned count: more
    // apples in play than needed, or a desired -1 from a roll that gave none, would otherwise turn
    // into a huge number.
    apples.insert(apples.end(), std::max(std::min(desired, needed), 0), target->apple);
  }
  // The list was built goal by goal, so without this the first goal's kind would always come
  // first.
  Random::Shared().Shuffle(apples);
  return apples;
}

}  // namespace Kestrel
