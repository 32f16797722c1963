#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_codes.h"
#include "gameplay/classic/grid_mechanics.h"
#include "gameplay/core/block_types.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/mechanics/collectable_targets.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "shared/data/saved_game.h"

namespace Kestrel {
namespace {

// The count of blocks to collect follows the two letters, and then, maybe, the letter of the kind it wants.
int ValueOf(std::string_view code) {
  if (code.size() < 2) return CellCodes::LogBadLength("[HandleCurtainBlocksValue]", code);
  const bool hasBlockType = code.size() > 2 && !BlockTypes::IsBetween(code.back(), '0', '9');
  const auto goalCount = CellCodes::NumberOf(code, hasBlockType);
  return goalCount ? EncodeCurtainCellValue::Execute(code[1], *goalCount, hasBlockType ? code.back() - 'a' + 1 : 0) : 0;
}

constexpr CellCode kCodes[]{{'n', MechanicBlockTypes::Curtain, ValueOf}};
constexpr MechanicBlockTypes kGoalLayers[]{MechanicBlockTypes::Curtain};

struct CurtainGridMechanic : BaseGridMechanic {
  using BaseGridMechanic::BaseGridMechanic;
  bool Accepts(const Cell&) const override { return true; }
  void CheckLine(bool isRow, int line, int) override {
    if (!grid_.HasLayerForMechanic(MechanicBlockTypes::Curtain)) return;
    std::vector<Cell> cleared;
    for (const auto& cell : cells_)
      if (IsOnLine(*cell, isRow, line)) cleared.push_back(*cell);
    if (!cleared.empty()) CurtainEvents::Get().CurtainContributingCellsCleared.Raise(cleared, LineClearColor);
  }
};

}  // namespace

// No goal counts curtains: the board holds them, and the report and the saved game say how many are drawn.
// A curtain shields its cell from every hit.
constexpr LayerInPlay kInPlay[]{
    {.layer = MechanicBlockTypes::Curtain, .followed = true, .closed = true, .hidesLines = true, .hit = [](int&, bool) {
       return CellHit{.stays = true, .shields = true};
     }}};

extern const MechanicViews CurtainsViews;

extern const Mechanic CurtainsMechanic{
    .layer = MechanicBlockTypes::Curtain,
    .cellCodes = kCodes,
    .goalLayers = kGoalLayers,
    .goal = JourneyGoalType::Curtain,
    .reset = &CurtainState::ResetValues,
    .restore = SavedGoal<&GamePersistenceDataModel::curtainGoal, &CurtainState::SetGoalProgress>::Restore,
    .save =
        [](GamePersistenceDataModel& record) {
          if (IGameplayCompatibility::Instance()->GetTileCountOfType(MechanicBlockTypes::Curtain) > 0)
            record.curtainGoal = CurtainState::GetGoalProgress();
        },
    .report = {.levelType = "curtains",
               .target = "curtains_target",
               .collected = "curtains_collected",
               .amounts =
                   [] { return std::pair(CurtainState::Get().TotalRequired, CurtainState::Get().TotalCollected); },
               .byLayer = true},
    .views = &CurtainsViews,
    .collector = MakeCollector<CurtainGridMechanic>,
    .inPlay = kInPlay,
    // While curtains are still open, only the colours that some curtain still waits for.
    .dealsColour =
        [](int colour) {
          const CurtainState& curtains = CurtainState::Get();
          const bool open = curtains.TotalRequired >= 1 && curtains.TotalCollected != curtains.TotalRequired;
          return !open || CurtainState::GetCurtainCountForColour(colour) > 0;
        },
};

}  // namespace Kestrel
