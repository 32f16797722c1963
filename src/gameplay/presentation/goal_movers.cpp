/*
 * Wraps the arc and scale commands in components that share one set of helpers for building,
 * running and stopping. Each command is built on creation from its data, and disabling the
 * component stops and restores it.
 */
#include "gameplay/presentation/goal_movers.h"

namespace Kestrel {
namespace {

void Build(auto& command, const auto& data, Handle<Node>& target, Node& own) {
  if (!target) target = own;
  if (!data) return Log::Warning("{} is missing a sequencer command reference", own.name);
  command.emplace(target, *data).Init();
}

void Run(auto& command, Vec2 from, Vec2 to, std::function<void()> onComplete, Event<>& started, Event<>& completed) {
  // Without a command the move counts as finished at once, so a caller waiting for its callback
  // still proceeds; neither event is raised.
  if (!command) {
    if (onComplete) onComplete();
    return;
  }
  started.Raise();
  command->Execute(from, to, [onComplete, &completed] {
    // The caller's callback comes before the completed event, so listeners see its effects.
    if (onComplete) onComplete();
    completed.Raise();
  });
}

void Stop(auto& command) {
  if (!command) return;
  command->Disable();
  command->Restore();
}

}  // namespace

void LevelGoalArcMoveCtrl::OnCreate() { Build(command_, arcMoveData, moveTarget, GetNode()); }

void LevelGoalArcMoveCtrl::OnDisable() { Stop(command_); }

void LevelGoalArcMoveCtrl::Execute(Vec2 from, Vec2 to, std::function<void()> onComplete) {
  Run(command_, from, to, std::move(onComplete), onMoveStarted, onMoveCompleted);
}

void LevelGoalScaleCtrl::OnCreate() { Build(command_, scaleData, scaleTarget, GetNode()); }

void LevelGoalScaleCtrl::OnDisable() { Stop(command_); }

void LevelGoalScaleCtrl::Execute(Vec2 to, std::function<void()> onComplete) {
  // Starts from the target's present scale; without a target, start and end are equal.
  Execute(scaleTarget ? scaleTarget->scale : to, to, std::move(onComplete));
}

void LevelGoalScaleCtrl::Execute(Vec2 from, Vec2 to, std::function<void()> onComplete) {
  Run(command_, from, to, std::move(onComplete), onScaleStarted, onScaleCompleted);
}

}  // namespace Kestrel
