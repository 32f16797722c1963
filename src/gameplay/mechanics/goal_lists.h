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

 protected:
  void OnCreate() override;
  void ShowPicture(Sprite picture, std::string_view goalType);
  void ShowCount(int missing);

  bool goalReachedHandled_ = false, countShown_ = false;
  int missing_ = 0;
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
