/*
 * Describes apples and their crates to the game as one table, ApplesMechanic: how level codes
 * become cell values, how the two layers behave on the board, and how goals are set, saved,
 * reported and counted. The goal entries are thin adapters onto AppleState, which keeps the
 * counts, so nothing here holds state of its own. Goals enter through TargetOf and
 * SetMultiTargets, and tile collections through collectTiles.
 */
#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_codes.h"
#include "gameplay/classic/grid_mechanics.h"
#include "gameplay/core/block_types.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/mechanics/apples/apple_crates.h"
#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/collectable_targets.h"
#include "gameplay/mechanics/goal_display.h"
#include "shared/data/saved_game.h"

namespace Kestrel {
namespace {

// A crate's count of apples follows the two letters.
int CrateValueOf(std::string_view code) {
  if (code.size() < 2) return CellCodes::LogBadLength("[HandleAppleCrateBlocksValue]", code);
  const auto count = CellCodes::NumberOf(code);
  // A negative count is raised to 0 before it is encoded; a code without a readable count gives
  // the value 0.
  return count ? EncodeAppleCrateCellValue::Execute(CellCodes::Variant(code), std::max(*count, 0), true) : 0;
}

constexpr CellCode kCodes[]{
    {'m', MechanicBlockTypes::Apple,
     [](std::string_view code) { return CellCodes::TwoLetterValue(code, BlockTypes::AppleIdxMin); }},
    {'o', MechanicBlockTypes::AppleCrate, CrateValueOf}};
// Apples dropped from a bank shape need their layer.
constexpr MechanicBlockTypes kGoalLayers[]{MechanicBlockTypes::Apple};

std::shared_ptr<AppleTargetRTO> TargetOf(const JourneyGoalTargetDataModel& goal) {
  // The id is looked up in lower case, while the error shows it as the level wrote it. An unknown
  // kind gives a null target, which is why readers of GoalTargets test each slot.
  const auto apple = AppleDataService::GetDataModelFromId(ToLower(goal.targetType));
  if (!apple)
    ZentrioLogger::LogError("[JQ][HandleMultiGoalsAfterLevelSetApples] cant find Apple SO with guid: " +
                            goal.targetType);
  return apple ? std::make_shared<AppleTargetRTO>(goal.targetValue, apple) : nullptr;
}

using Saved =
    SavedGoal<&GamePersistenceDataModel::appleGoals, &AppleState::SetGoalProgress, &AppleState::GetGoalProgress>;

// Collects nothing: apples leave the board by falling.
struct AppleGridMechanic : BaseGridMechanic {
  using BaseGridMechanic::BaseGridMechanic;
  bool Accepts(const Cell& cell) const override {
    return BlockTypes::IsAppleCell(OwnValue(MechanicBlockTypes::Apple, cell));
  }
};

}  // namespace

// Apples fall; a crate counts toward its lines and loses one apple's room to each hit.
constexpr LayerInPlay kInPlay[]{
    {.layer = MechanicBlockTypes::Apple, .followed = true, .falls = true, .stopsFall = true},
    {.layer = MechanicBlockTypes::AppleCrate,
     .followed = true,
     .closed = true,
     .fillsLines = true,
     .stopsFall = true,
     .hit = [](int& crate, bool) {
       // The apples left are the last two digits of the crate's value, so a hit can simply
       // subtract 1: 403 becomes 402, then 401, and the hit after that clears the cell to 0 and
       // reports that the crate does not stay. Testing for 1 or less also keeps a count of 00 from
       // borrowing from the digits above it, as 400 - 1 = 399 would.
       const bool last = crate % 100 <= 1;
       crate = last ? 0 : crate - 1;
       return CellHit{.stays = !last};
     }}};

extern const MechanicViews ApplesViews;

// A const object at namespace scope is local to its translation unit by default; extern on the
// definition lets others refer to this table by name.
extern const Mechanic ApplesMechanic{
    .layer = MechanicBlockTypes::Apple,
    .cellCodes = kCodes,
    .goalLayers = kGoalLayers,
    .goal = JourneyGoalType::Apple,
    .goalKey = "apple",
    .reset = &AppleState::ResetValues,
    .restore = Saved::Restore,
    .save = Saved::Save,
    .setTargets =
        [](const std::optional<LevelGoalList>& goals) {
          // Replaces the whole list of targets and checks completion at once, so
          // AllApplesCollected can be raised from within this call.
          AppleState::SetMultiTargets(TargetsOfGoals<AppleTargetRTO>(goals, true, TargetOf));
        },
    .allCollected = []() -> Event<>& { return AppleEvents::Get().AllApplesCollected; },
    .goalCompleted = &AppleState::DidTriggerCompleted,
    .addProgress = [](GoalProgress& progress) { AddEachTarget(progress, AppleState::GoalTargets()); },
    .inFlight = [] { return AppleState::Get().ApplesToCollect; },
    .report = {.levelType = "apple",
               .target = "apple_target",
               .collected = "apple_collected",
               .amounts =
                   [] {
                     // Starts at 0 and 0 and adds up all kinds, required first and collected
                     // second: 2 of 5 and 3 of 3 give 8 and 5.
                     std::pair<int, int> sum;
                     for (const auto& target : AppleState::GoalTargets())
                       if (target) sum = {sum.first + target->count, sum.second + target->AmountCollected()};
                     return sum;
                   }},
    .views = &ApplesViews,
    .base = CellBase::Value,
    .goalIcon = CatalogueIcon<AppleDataService>,
    .goalContainer = &LevelGoalBaseCtrl::targetApplesContainer,
    .goalShown = &LevelGoalBaseCtrl::onHandleApplesGoal,
    .collector = MakeCollector<AppleGridMechanic>,
    .inPlay = kInPlay,
    .afterBoardEvaluation = [] { AppleEvents::Get().TryCleanUpAppleGrid.Raise(); },
    .addTileGoals =
        [](std::vector<TileGoal>& goals) {
          // One entry for each target with a known kind, here with the collected amount before the
          // required one, the reverse of the report's pair. The kind's imageLutIdx goes along as
          // the variant, the same number by which SetCollected finds the target again.
          for (const auto& target : AppleState::GoalTargets())
            if (target && target->apple)
              goals.push_back({target->AmountCollected(), target->count, target->apple->imageLutIdx});
        },
    .collectTiles = [](int variant, int amount) { AppleState::SetCollected(variant, amount); },
};

}  // namespace Kestrel
