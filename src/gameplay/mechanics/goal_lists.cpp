/*
 * Finds the picture for a goal text and drives one list item from a goal record to a count or a
 * tick. SetData hands its results to ShowPicture and ShowCount, and the missing_ that ShowCount
 * keeps is what Appear, ShowGameOverInfo and OnLanded later test to see whether the goal is met.
 * Appear and HandleGoalReached share goalReachedHandled_, so at most one of them starts the
 * reached sequence.
 */
#include "gameplay/mechanics/goal_lists.h"

#include "gameplay/core/mechanic.h"
#include "gameplay/mechanics/level_goals.h"
#include "shared/shell/sequencer.h"

namespace Kestrel {
Sprite GoalPicture(std::string_view goalType) {
  const Mechanic* mechanic = MechanicOfGoal(GetJourneyGoalsTypeQry::Execute(goalType));
  // An icon function that returns an empty sprite falls through to the shipped art, just like a
  // mechanic without one.
  if (const Sprite picture = mechanic && mechanic->goalIcon ? mechanic->goalIcon(goalType) : Sprite()) return picture;
  const std::string shipped = fmt::format("icons/goal_{}", ToLower(goalType));
  return Sprite::Exists(shipped) ? Sprite::Find(shipped) : Sprite();
}

// A list that is built while its screen is still hidden has set its items before they are created.
void LevelGoalListItemCtrl::OnCreate() {
  if (!tick) return;
  tick->color = completionColour;
  // If ShowCount ran first it has already set the tick's visibility, and hiding it here would undo
  // a met goal's tick.
  if (!countShown_) tick->GetNode().SetActive(false);
}

void LevelGoalListItemCtrl::SetData(const JourneyGoalTargetDataModel& goal, int collected) {
  ShowPicture(GoalPicture(goal.targetType), goal.targetType);
  // ShowCount ticks only on exactly 0, so a surplus must not go negative: 10 wanted and 12
  // collected gives 0.
  ShowCount(std::max(goal.targetValue - collected, 0));
}

void LevelGoalListItemCtrl::ShowPicture(Sprite picture, std::string_view goalType) {
  // Read before the move below, which may leave picture empty.
  const bool shown = static_cast<bool>(picture);
  if (image) {
    image->sprite = std::move(picture);
    image->GetNode().SetActive(shown);
  }
  if (!txtKind) return;
  txtKind->GetNode().SetActive(!shown);
  if (!shown) txtKind->SetTerm("GoalKind/" + GetGoalTypeFromGoalTargetTypeStringQry::Execute(goalType));
}

void LevelGoalListItemCtrl::ShowCount(int missing) {
  missing_ = missing;
  countShown_ = true;
  if (txtTarget) {
    txtTarget->text = missing > 0 ? ToText(missing) : "";
    txtTarget->GetNode().SetActive(missing > 0);
  }
  if (tick) tick->GetNode().SetActive(missing == 0);
}

Routine LevelGoalListItemCtrl::Appear() {
  if (spawnDelay > 0) co_await Seconds(spawnDelay);
  onItemSpawn.Raise();
  if (missing_ > 0 || goalReachedHandled_) co_return;
  goalReachedHandled_ = true;
  if (goalReachedSequencer) goalReachedSequencer->Play();
}

void LevelGoalListItemCtrl::ShowValues(bool show) {
  if (txtTarget) txtTarget->GetNode().SetActive(show);
}

void LevelGoalListItemCtrl::HandleGoalReached() {
  if (std::exchange(goalReachedHandled_, true)) return;
  After(*this, spawnDelay, [this] {
    if (tick) tick->GetNode().SetActive(true);
    if (goalReachedSequencer) goalReachedSequencer->Play();
  });
}

void LevelGoalListItemCtrl::ShowGameOverInfo() {
  ShowValues(true);
  if (tick) tick->GetNode().SetActive(false);
  if (missing_ == 0) HandleGoalReached();
}

void LevelGoalListItemCtrl::OnLanded() {
  if (!IsActiveAndEnabled()) return;
  if (missing_ == 0)
    HandleGoalReached();
  else if (highlightSequencer)
    highlightSequencer->Play();
}

}  // namespace Kestrel
