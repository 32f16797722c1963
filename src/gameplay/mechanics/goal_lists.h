// The goals of a level as its end panels list them: one item per goal, with the kind's picture and what is still
// missing, or a tick once met. A kind's list item is registered with the list by the key its goal texts begin with,
// as the goal HUD's rows are; a kind without an item of its own is shown by the generic one. A won level lists every
// goal as met: by then the win has already set up the targets of the next level.
#pragma once

#include "prelude.h"
#include "shared/data/goals.h"

namespace Kestrel {

class SequencerCtrl;

// The collectable's picture for a goal text: the catalogue entry's icon, else the shipped "icons/goal_" art of that
// text; none when neither is there.
Sprite GoalPicture(std::string_view goalType);

// How much of the goal the level has collected so far, within 0..target. Flowers and apples count at landing.
struct GetGoalTargetCollectedQry {
  static int Execute(const JourneyGoalTargetDataModel& goal);
};

// One goal of the list. Subclasses choose a kind's picture and follow its target.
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

// An item that follows one target of its kind while it is shown. On the end panels it finds the level's target by
// the goal's text, and shows the count that the panel gives.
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

class LevelGoalListCtrl : public Component {
 public:
  struct KindItem {
    std::string key;  // The start of the goal texts, ignoring case.
    Template item;
  };

  Handle<Node> container;
  std::vector<KindItem> kindItems;
  Template genericItem;
  float itemSpawnDelay = 0.08f;
  std::vector<Handle<LevelGoalListItemCtrl>> items;

  // The enabled goals but the score, in their order; counts come from the level in play unless it was won. The
  // container is hidden while it lists nothing.
  void Show(const std::vector<JourneyGoalTargetDataModel>& goals, bool won);
};

}  // namespace Kestrel
