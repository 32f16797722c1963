/*
 * Registers gems as a mechanic: the table at the end connects GemsState, the gem views and the
 * classic grid's collector to the shared goal code. Level goals become targets through TargetOf,
 * and cleared cells reach the state through GemGridMechanic, or by kind through collectTiles.
 * Saving, reporting and the goal display all read the same targets from GemsState, so the numbers
 * they start from agree.
 */
#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_codes.h"
#include "gameplay/classic/grid_mechanics.h"
#include "gameplay/core/block_types.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/gems/gem_goal_views.h"
#include "gameplay/mechanics/gems/gems.h"
#include "gameplay/mechanics/goal_display.h"
#include "shared/data/saved_game.h"

namespace Kestrel {
namespace {

constexpr CellCode kCodes[]{{'b', MechanicBlockTypes::Gem, [](std::string_view code) {
                               return CellCodes::TwoLetterValue(code, BlockTypes::GemIdxMin);
                             }}};
constexpr MechanicBlockTypes kGoalLayers[]{MechanicBlockTypes::Gem};

std::shared_ptr<GemTargetDataModel> TargetOf(const JourneyGoalTargetDataModel& goal) {
  // A goal may name its gem by id or by sprite name; NamesGuid decides which catalogue lookup is
  // used.
  const auto gem = NamesGuid(goal.targetType) ? GemDataService::GetDataModelFromId(goal.targetType)
                                              : GemDataService::GetDataModelFromSpriteName(goal.targetType);
  return TargetOfGoal(gem, &GemTargetDataModel::gem, goal,
                      "[JQ][HandleMultiGoalsAfterLevelSetGems] cant find Gem SO with name: ");
}

// Each target by its gem's id; with its count too at the end of a game.
void ReportEachTarget(JsonObject& payload, bool withCollected, std::string_view context) {
  for (const auto& target : GemsState::GetGemTargetsArr()) {
    if (!target) {
      // A bad slot is logged and skipped, so that the remaining targets are still reported.
      Log::Error("{} currentGemGoal is null", context);
      continue;
    }
    if (!target->gem) {
      Log::Error("{} currentGem is null", context);
      continue;
    }
    const std::string& id = target->gem->GetId();
    // try_emplace leaves an existing entry alone and says so in its second result. A key that is
    // already present is logged as an error only when withCollected is false. The collected figure
    // below is capped at the target, so 7 of 5 is reported as 5.
    if (!payload.try_emplace("tile_goal_" + id, ToText(target->targetCount)).second && !withCollected)
      Log::Error("[JQ][TriggerGameStartEventCmd] -> payload already contains -> tile_goal_{}", id);
    if (withCollected)
      payload.try_emplace("tile_collected_" + id, ToText(std::min(target->CollectedCount, target->targetCount)));
  }
}

using Saved = SavedGoal<&GamePersistenceDataModel::gemGoals, &GemsState::SetGoalProgress, &GemsState::GetGoalProgress>;

struct GemGridMechanic : BaseGridMechanic {
  using BaseGridMechanic::BaseGridMechanic;
  bool Accepts(const Cell& cell) const override {
    // Only the cell's own value on the gem layer decides; other layers are looked at in Collect.
    return BlockTypes::IsGemCell(OwnValue(MechanicBlockTypes::Gem, cell));
  }
  void Collect(Cell& cell, int, int amount) override {
    // SetGemCollected sets gemCollected, so a cell that is cleared again before its flag is reset
    // does not count twice. While a box is on the cell the gem is not counted either, and the flag
    // stays unset, so a later clear can still collect it.
    if (!cell.gemCollected && !grid_.HasBoxOnCell(cell)) AddGemsCollectedCmd::Execute(cell, amount);
  }
};

}  // namespace

constexpr LayerInPlay kInPlay[]{{.layer = MechanicBlockTypes::Gem, .stopsFall = true}};

extern const MechanicViews GemsViews;

// The targets must be set before restore, because SetGoalProgress ignores a save while the list is
// empty. A reset must not follow a restore, since it puts the restored counts back to 0; it leaves
// the targets themselves in place.
extern const Mechanic GemsMechanic{
    .layer = MechanicBlockTypes::Gem,
    .cellCodes = kCodes,
    .goalLayers = kGoalLayers,
    .goal = JourneyGoalType::Gems,
    .goalKey = "gem",
    .reset = &GemsState::ResetValues,
    .restore = Saved::Restore,
    .save = Saved::Save,
    .setTargets =
        [](const std::optional<LevelGoalList>& goals) {
          GemsState::SetMultiGemTargetDataModels(TargetsOfGoals<GemTargetDataModel>(goals, false, TargetOf));
        },
    .allCollected = []() -> Event<>& { return GemEvents::Get().AllGemsCollected; },
    .savedGameWatch = "[GemsStateOnAllGemsCollected]",
    .goalCompleted = [] { return GemsState::Get().goalCompleted; },
    .collectedFor =
        [](std::string_view type) {
          const auto target = GetGemTargetDataFromIdQry::Execute(type);
          // The raw count, which can exceed the target, unlike the capped figures in the report
          // below. A text that matches no target gives 0.
          return target ? target->CollectedCount : 0;
        },
    .addProgress = [](GoalProgress& progress) { AddEachTarget(progress, GemsState::GetGemTargetsArr()); },
    .report = {.levelType = "gems",
               .target = "gems_target",
               .collected = "gems_collected",
               .amounts =
                   [] {
                     const auto& gems = GemsState::GetGemTargetsArr();
                     // The target comes first and the collected count second, in the order of the
                     // two report names above.
                     return std::pair(GemsState::GetTargetGemsCount(gems), GemsState::GetCollectedGemsCount(gems));
                   },
               .asText = false,
               .eachTarget = ReportEachTarget},
    .views = &GemsViews,
    .base = CellBase::Value,
    .goalIcon =
        [](std::string_view type) {
          const auto gem = GemDataService::GetDataModelFromId(type);
          // An unknown id gives an empty sprite.
          return gem ? GemPicture(*gem, true) : Sprite();
        },
    .goalContainer = &LevelGoalBaseCtrl::targetGemsContainer,
    .goalShown = &LevelGoalBaseCtrl::onHandleGemsGoal,
    .collector = MakeCollector<GemGridMechanic>,
    .inPlay = kInPlay,
    .addTileGoals =
        [](std::vector<TileGoal>& goals) {
          AddTileGoalsOf(GemsState::GetGemTargetsArr(), &GemTargetDataModel::gem, goals);
        },
    .collectTiles = [](int variant, int amount) { GemsState::SetGemCollected(variant, amount); },
};

}  // namespace Kestrel
