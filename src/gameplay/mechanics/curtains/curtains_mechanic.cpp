#include "gameplay/logic/gameplay_compatibility.h"
#include "gameplay/mechanics/collectable_targets.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "gameplay/mechanics/mechanic.h"
#include "shared/data/saved_game.h"

namespace Kestrel {

// No goal counts curtains: the board holds them, and the report and the saved game say how many are drawn.
extern const Mechanic CurtainsMechanic{
    .layer = MechanicBlockTypes::Curtain,
    .goal = JourneyGoalType::Curtain,
    .reset = &CurtainState::ResetValues,
    .restore = [](const GamePersistenceDataModel& saved) { CurtainState::SetGoalProgress(saved.curtainGoal); },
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
};

}  // namespace Kestrel
