// How a journey level is won. A goal's type text names what it counts by its first word ("score", or a mechanic's key
// that begins the collectable's identifier), and the level is won once, when every goal it has is met: the win flow
// then records the journey's progress and hands over to the app state "game-success".
#pragma once

#include "gameplay/core/level_goal_queries.h"
#include "gameplay/mechanics/goal_display.h"
#include "prelude.h"
#include "shared/data/enums.h"
#include "shared/data/goals.h"

namespace Kestrel {

struct IGameEnd;
struct IPuzzleChestProgressionProvider;
struct ISagaChestProgressionProvider;

// How far the game has come towards the target: the score, or the collectables of its kind counted so far.
struct GetJourneyGoalTargetProgressQry {
  static int Execute(const JourneyGoalTargetDataModel* target);
};

// Watches the events that can complete the level's goals, in a journey game only, and runs the win flow once.
class LevelGoalCtrl : public LevelGoalBaseCtrl {
 public:
  static constexpr const char* _stateOnGoal = "game-success";

  bool triggerEvents = true;  // Whether the win is reported to analytics.

  void CheckTargetRules();
  void ChangeState();
  void ForceGameSuccess();

 private:
  void Inject(Container& container) override;
  void OnEnable() override;
  void OnDestroy() override { UnsubscribeFromAllEvents(); }
  bool HandleMultiGoals();
  void HandleSingleGoal();
  void Watch(JourneyGoalType kind);
  void UnsubscribeFromAllEvents();

  bool didTriggerChangeState = false;
  // What the win reports to; each is null where the game's scope leaves it out.
  std::shared_ptr<IGameEnd> gameEnd_;
  std::shared_ptr<ISagaChestProgressionProvider> sagaChests_;
  std::shared_ptr<IPuzzleChestProgressionProvider> puzzleChests_;
};

}  // namespace Kestrel
