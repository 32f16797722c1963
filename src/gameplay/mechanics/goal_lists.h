// The items of the target lists that level screens build, one per goal: the kind's picture and what is still missing,
// or a tick once met. An item follows its target while shown, or shows a goal record with the count it is given.
// No screen of this game builds such a list yet.
#pragma once

#include "prelude.h"
#include "shared/data/goals.h"

namespace Kestrel {

class SequencerCtrl;

// The collectable's picture for a goal text: the catalogue entry's icon, else the shipped "icons/goal_" art of that
// text; none when neither is there.
Sprite GoalPicture(std::string_view goalType);

// One goal of a list. Subclasses choose a kind's picture and follow its target.
class LevelGoalListItemCtrl : public Component {
 public:
  Handle<Image> image, tick;
  Handle<Text> txtTarget;
  Handle<Text> txtKind;  // The kind's name, in place of a picture that is missing.
  Handle<SequencerCtrl> highlightSequencer, goalReachedSequencer;
  Color completionColour = kWhite;
  bool useIconForImage = true;
  float spawnDelay = 0;
  Event<> onItemSpawn;

  virtual void SetData(const JourneyGoalTargetDataModel& goal, int collected);
  // Waits its delay, then shows; a met goal plays its reached sequence, once.
  Routine Appear();
  void ShowValues(bool show);
  // Once, after the item's delay: the tick, and the reached sequence.
  void HandleGoalReached();
  // The end-game form of appearing: with its count and without its tick until the goal's check.
  void ShowGameOverInfo();

 protected:
  void OnCreate() override;
  void ShowPicture(Sprite picture, std::string_view goalType);
  void ShowCount(int missing);
  // One of the target's collectables has landed on the goal display.
  void OnLanded();

  bool goalReachedHandled_ = false, countShown_ = false;
  int missing_ = 0;
};

// An item that follows one target of its kind while it is shown. Given a goal record, it finds the level's target by
// the goal's text, and shows the count that it is given.
template <class Target>
class TargetGoalListItemCtrl : public LevelGoalListItemCtrl {
 public:
  void SetTarget(std::shared_ptr<Target> target) {
    Unfollow();
    target_ = std::move(target);
    if (target_ && image) image->sprite = Picture(*target_);
    Refresh();
    if (IsActiveAndEnabled()) Follow();
  }
  void SetData(const JourneyGoalTargetDataModel& goal, int collected) override {
    SetTarget(FindTarget(goal.targetType));
    const Sprite picture = target_ ? Picture(*target_) : Sprite();
    ShowPicture(picture ? picture : GoalPicture(goal.targetType), goal.targetType);
    ShowCount(std::max(goal.targetValue - collected, 0));
  }

 protected:
  virtual Sprite Picture(const Target& target) const = 0;
  virtual std::shared_ptr<Target> FindTarget(std::string_view goalType) const = 0;
  void OnEnable() override { Follow(); }
  void OnDisable() override { Unfollow(); }
  void Refresh() {
    if (target_) ShowCount(std::max(target_->targetCount - target_->CollectedCount, 0));
  }

  std::shared_ptr<Target> target_;

 private:
  void Follow() {
    if (!target_) return;
    target_->OnCollected.Unsubscribe(*this);
    target_->OnCollected.Subscribe(*this, [this] {
      Refresh();
      OnLanded();
    });
  }
  void Unfollow() {
    if (target_) target_->OnCollected.Unsubscribe(*this);
  }
};

}  // namespace Kestrel
