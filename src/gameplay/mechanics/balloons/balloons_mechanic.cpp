/*
 * Plugs balloons into the game's common mechanic table: how level codes become cell values, how
 * goals become targets, what a hit does and how progress is saved. The classic board collects
 * through BalloonGridMechanic, while layered play uses kInPlay for hits and collectTiles for
 * counting. Both end in BalloonState, so its targets must be set before anything is restored or
 * counted.
 */
#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_codes.h"
#include "gameplay/classic/grid_mechanics.h"
#include "gameplay/core/block_types.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/mechanics/balloons/balloons.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/goal_display.h"
#include "shared/data/saved_game.h"

namespace Kestrel {
namespace {

// A number of balloons may follow the two letters.
int ValueOf(std::string_view code) {
  if (code.size() < 2) return CellCodes::LogBadLength("[HandleBalloonsBlocksValue] ->", code);
  const auto count = CellCodes::NumberOf(code);
  // The units digit holds the count less one: variant 2 with number 4 gives BalloonIdxMin + 20 +
  // 3. A number of 0 is read as one balloon, and a number that cannot be read gives 0. Counts must
  // stay within ten, since an eleventh would carry into the next kind.
  return count ? TruncateToInt(BlockTypes::BalloonIdxMin + CellCodes::Variant(code) * 10 + std::max(*count - 1.0, 0.0))
               : 0;
}

constexpr CellCode kCodes[]{{'c', MechanicBlockTypes::Balloon, ValueOf}};

std::shared_ptr<BalloonTargetDataModel> TargetOf(const JourneyGoalTargetDataModel& goal) {
  // Lowered once, so that both lookups below take the goal's text in either case.
  const std::string type = ToLower(goal.targetType);
  const auto balloon = NamesGuid(type) ? BalloonDataService::GetDataModelFromId(type)
                                       : BalloonDataService::GetDataModelFromSpriteName(type);
  return TargetOfGoal(balloon, &BalloonTargetDataModel::balloon, goal,
                      "[JQ][HandleMultiGoalsAfterLevelSetBalloons] cant find Balloon SO with spriteName: ");
}

using Saved =
    SavedGoal<&GamePersistenceDataModel::balloonGoals, &BalloonState::SetGoalProgress, &BalloonState::GetGoalProgress>;

struct BalloonGridMechanic : BaseGridMechanic {
  using BaseGridMechanic::BaseGridMechanic;
  bool Accepts(const Cell& cell) const override {
    // A special cell keeps its balloon value in the layer; any other cell is judged by its base
    // value.
    return BlockTypes::IsBalloonCell(cell.Value == BlockTypes::SpecialIdx ? OwnValue(MechanicBlockTypes::Balloon, cell)
                                                                          : cell.Value);
  }
  void Collect(Cell& cell, int, int amount) override {
    // While a box lies on the cell, a clear counts no balloons.
    if (!grid_.HasBoxOnCell(cell)) AddBalloonsCollectedCmd::Execute(cell, amount);
  }
};

}  // namespace

// Each hit lets one balloon of the bunch go; the cell and its block stay while one is left.
constexpr LayerInPlay kInPlay[]{
    {.layer = MechanicBlockTypes::Balloon, .followed = true, .stopsFall = true, .hit = [](int& balloons, bool) {
       // The units digit is what remains after this hit: 122 becomes 121, then 120, and the third
       // hit gives 0 and frees the cell. Testing before subtracting keeps 120 from turning into
       // 119, a value of another kind.
       const bool stays = balloons % 10 > 0;
       balloons = stays ? balloons - 1 : 0;
       return CellHit{.stays = stays, .keepsBlock = stays};
     }}};

extern const MechanicViews BalloonsViews;

// A const object has internal linkage by default; extern lets other sources refer to this table.
extern const Mechanic BalloonsMechanic{
    .layer = MechanicBlockTypes::Balloon,
    .cellCodes = kCodes,
    .goal = JourneyGoalType::Balloons,
    .goalKey = "balloon",
    .reset = &BalloonState::ResetValues,
    .restore = Saved::Restore,
    .save = Saved::Save,
    .setTargets =
        [](const std::optional<LevelGoalList>& goals) {
          BalloonState::SetMultiBalloonTargetDataModels(TargetsOfGoals<BalloonTargetDataModel>(goals, true, TargetOf));
        },
    .allCollected = []() -> Event<>& { return BalloonEvents::Get().AllBalloonsCollected; },
    .savedGameWatch = "[BalloonStateOnAllBalloonsCollected]",
    .goalCompleted = [] { return BalloonState::Get().goalCompleted; },
    .collectedFor =
        [](std::string_view type) {
          const auto target = GetBalloonTargetDataFromIdQry::Execute(type);
          // A goal text that matches no current target reads as nothing collected.
          return target ? target->CollectedCount : 0;
        },
    .addProgress = [](GoalProgress& progress) { AddEachTarget(progress, BalloonState::GetBalloonTargets()); },
    .report = {.levelType = "balloons",
               .target = "balloons_target",
               .collected = "balloons_collected",
               .amounts = [] { return SumOfTargets(BalloonState::GetBalloonTargets()); }},
    .views = &BalloonsViews,
    .base = CellBase::Special,
    .goalIcon = CatalogueIcon<BalloonDataService>,
    .goalContainer = &LevelGoalBaseCtrl::targetBalloonsContainer,
    .goalShown = &LevelGoalBaseCtrl::onHandleBalloonsGoal,
    .addReading =
        [](GoalReadings& readings) { readings.balloons = CollectedFraction(BalloonState::GetBalloonTargets()); },
    .collector = MakeCollector<BalloonGridMechanic>,
    .coversPlainBlock = true,
    .inPlay = kInPlay,
    .addTileGoals =
        [](std::vector<TileGoal>& goals) {
          AddTileGoalsOf(BalloonState::GetBalloonTargets(), &BalloonTargetDataModel::balloon, goals);
        },
    .collectTiles = [](int variant, int amount) { BalloonState::SetBalloonCollected(variant, amount); },
};

}  // namespace Kestrel
