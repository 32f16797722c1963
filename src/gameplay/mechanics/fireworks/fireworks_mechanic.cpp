/*
 * Registers fireworks with the game through one Mechanic record, whose callbacks read and change
 * FireworksState. On the classic board, FireworksGridMechanic picks out firework cells and counts
 * them through AddFireworksCollectedCmd. The layered engine counts through collectTiles instead.
 * Saving, reports and goal progress all read the same collected count.
 */
#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_codes.h"
#include "gameplay/classic/grid_mechanics.h"
#include "gameplay/core/block_types.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/mechanics/fireworks/fireworks.h"
#include "gameplay/mechanics/goal_display.h"
#include "shared/data/saved_game.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

// The rest of the code is ignored, so each code starting with this letter gives the same cell
// value.
constexpr CellCode kCodes[]{
    {'d', MechanicBlockTypes::Firework, [](std::string_view) { return BlockTypes::FireworksIdx; }}};

struct FireworksGridMechanic : BaseGridMechanic {
  using BaseGridMechanic::BaseGridMechanic;
  bool Accepts(const Cell& cell) const override {
    return BlockTypes::IsFireworksCell(OwnValue(MechanicBlockTypes::Firework, cell));
  }
  void Collect(Cell& cell, int, int amount) override {
    // A firework under a box is neither counted nor launched; it can be collected only once the
    // box is gone.
    if (!grid_.HasBoxOnCell(cell)) AddFireworksCollectedCmd::Execute(cell, amount);
  }
};

}  // namespace

// A firework keeps its cell through the hit.
constexpr LayerInPlay kInPlay[]{
    {.layer = MechanicBlockTypes::Firework, .followed = true, .stopsFall = true, .hit = [](int&, bool) {
       return CellHit{.stays = true};
     }}};

extern const MechanicViews FireworksViews;

extern const Mechanic FireworksMechanic{
    .layer = MechanicBlockTypes::Firework,
    .cellCodes = kCodes,
    .goal = JourneyGoalType::Fireworks,
    .goalKey = "fireworks",
    .reset = &FireworksState::ResetValues,
    .restore = SavedGoal<&GamePersistenceDataModel::fireworksGoal, &FireworksState::SetGoalProgress>::Restore,
    .save =
        [](GamePersistenceDataModel& record) {
          // With a negative target nothing is written and the record keeps what it held.
          if (GetLevelGoalsFireworksTargetCountQry::Execute() >= 0)
            record.fireworksGoal = FireworksGoalStateDTO{FireworksState::Get().CollectedCount};
        },
    .setTargets =
        [](const std::optional<LevelGoalList>&) {
          // The target is looked up on first use by GetTargetFireworksCount, so there is nothing
          // to prepare from the list.
          ZentrioLogger::Log("[HandleMultiGoalsAfterLevelSet] -> fireworks goals need no set-up",
                             LogContext::JourneyState);
        },
    .allCollected = []() -> Event<>& { return FireworksEvents::Get().AllFireworksCollected; },
    .savedGameWatch = "[FireworksStateOnAllFireworksCollected]",
    .goalCompleted = [] { return FireworksState::Get().goalCompleted; },
    .collectedFor = [](std::string_view) { return FireworksState::Get().CollectedCount; },
    .addProgress =
        [](GoalProgress& progress) {
          // A level without a fireworks goal has -1 here and adds no fraction, so it does not
          // weigh on the combined progress.
          if (FireworksState::GetTargetFireworksCount() >= 0)
            AddFraction(progress, FireworksState::GetCompletionPercentage());
        },
    .report = {.levelType = "fireworks",
               .target = "fireworks_target",
               .collected = "fireworks_collected",
               .amounts =
                   [] {
                     // The target comes first and the collected count second, the reverse of the
                     // order in addTileGoals below.
                     return std::pair(FireworksState::GetTargetFireworksCount(), FireworksState::Get().CollectedCount);
                   }},
    .views = &FireworksViews,
    .base = CellBase::Special,
    .goalContainer = &LevelGoalBaseCtrl::targetFireworksContainer,
    .goalShown = &LevelGoalBaseCtrl::onHandleFireworksGoal,
    .addReading = [](GoalReadings& readings) { readings.fireworks = FireworksState::Get().CollectedCount; },
    .collector = MakeCollector<FireworksGridMechanic>,
    .coversPlainBlock = true,
    .inPlay = kInPlay,
    .addTileGoals =
        [](std::vector<TileGoal>& goals) {
          // Collected first, then target. The matching collectTiles uses the count without a cell,
          // which raises no FireworkCollected, so the classic spawner starts no flight for these.
          goals.push_back({FireworksState::Get().CollectedCount, FireworksState::GetTargetFireworksCount(),
                           BlockTypes::FireworksIdx});
        },
    .collectTiles = [](int, int amount) { FireworksState::SetFireworkCollected(amount); },
};

}  // namespace Kestrel
