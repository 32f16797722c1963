/*
 * Holds the progress of the level's apple goals inside the shared targets and answers lookups of a
 * target by cell value or guid. SetMultiTargets installs the targets; collections then arrive
 * through SetCollected and restored progress through SetGoalProgress, and all of them lead to
 * CheckCompleted. Saved progress is matched against the installed targets, so the targets have to
 * be set before it is restored. A slot may be null or lack its apple, which the loops test before
 * they read it.
 */
#include "gameplay/mechanics/apples/apples.h"

#include "gameplay/classic/grid.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/mechanics/mechanics_state.h"

namespace Kestrel {
namespace {

// An empty slot reads as 0, the value that Execute refuses, so a lookup never returns a target
// without a kind.
int KindOf(const AppleTargetRTO* target) { return target && target->apple ? target->apple->imageLutIdx : 0; }

}  // namespace

std::shared_ptr<JourneyAppleSpawningDataModel> AppleState::AppleSpawningConfig() {
  return MechanicsState::GetAppleSpawningConfig();
}

int AppleState::TotalApplesRequired() {
  int total = 0;
  for (const auto& target : GoalTargets()) total += target ? target->count : 0;
  return total;
}

int AppleState::TotalApplesCollected() {
  int total = 0;
  for (const auto& target : GoalTargets()) total += target ? target->AmountCollected() : 0;
  return total;
}

void AppleState::SetMultiTargets(AppleTargets targets) {
  Get().goalTargets_ = std::move(targets);
  // Without targets both totals are 0, and 0 >= 0 would pass as everything collected.
  if (!GoalTargets().empty()) CheckCompleted();
}

void AppleState::SetCollected(int cellValue) { SetCollected(cellValue, 1); }

void AppleState::SetCollected(int variant, int amount) {
  const auto target = GetAppleTargetFromCellValueQry::Execute(variant);
  if (!target) return;
  target->SetAmountCollected(target->AmountCollected() + amount);
  CheckCompleted();
}

// Once a game, even when progress is set back and reached again.
void AppleState::CheckCompleted() {
  // The flag is exchanged only once the totals are met: with goals of 5 and 3, progress of 5 and 2
  // leaves it alone, and the next apple sets it and raises the event. It is set before the raise,
  // so a listener that collects again cannot raise it twice.
  if (AreAllApplesCollected() && !std::exchange(Get().didTriggerCompleted_, true))
    AppleEvents::Get().AllApplesCollected.Raise();
}

void AppleState::ResetValues() {
  Get().didTriggerCompleted_ = false;
  Get().ApplesToCollect = 0;  // A flight that the game's end cut short never lands.
  ResetCollected();
}

void AppleState::ResetCollected() {
  for (const auto& target : GoalTargets())
    if (target) target->SetAmountCollected(0);
}

std::optional<AppleGoalsStateDTO> AppleState::GetGoalProgress() {
  if (GoalTargets().empty()) return std::nullopt;
  AppleGoalsStateDTO saved{.appleGoals = std::vector<AppleGoalStateDTO>()};
  for (const auto& target : GoalTargets())
    if (target && target->apple) saved.appleGoals->push_back({target->apple->guid, target->AmountCollected()});
  return saved;
}

void AppleState::SetGoalProgress(const std::optional<AppleGoalsStateDTO>& saved) {
  if (!saved || !saved->appleGoals || GoalTargets().empty()) return;
  for (const AppleGoalStateDTO& entry : *saved->appleGoals) {
    const auto found = std::ranges::find_if(GoalTargets(), [&](const auto& target) {
      return target && target->apple && target->apple->guid == entry.guid;
    });
    if (found != GoalTargets().end()) (*found)->SetAmountCollected(entry.amountCollected);
  }
  // Checked after the last entry, so completion is judged on the whole restored progress.
  CheckCompleted();
}

std::shared_ptr<AppleTargetRTO> GetAppleTargetFromCellValueQry::Execute(int cellValue) {
  return Execute(cellValue, AppleState::GoalTargets());
}

std::shared_ptr<AppleTargetRTO> GetAppleTargetFromCellValueQry::Execute(int variant, const AppleTargets& targets) {
  const auto found =
      std::ranges::find_if(targets, [variant](const auto& target) { return KindOf(target.get()) == variant; });
  // The value is compared whole: 221 finds its target, while 1221, the same apple under a box,
  // finds none.
  return found == targets.end() || variant == 0 ? nullptr : *found;
}

std::shared_ptr<AppleTargetRTO> GetAppleTargetFromIdQry::Execute(std::string_view guid) {
  for (const auto& target : AppleState::GoalTargets())
    if (target && target->apple && EqualsIgnoreCase(target->apple->guid, guid)) return target;
  return nullptr;
}

int GetNumApplesOnGridQry::Execute() {
  const auto& engine = IGameplayCompatibility::Instance();
  return engine ? engine->GetTileCountOfType(MechanicBlockTypes::Apple) : 0;
}

}  // namespace Kestrel
