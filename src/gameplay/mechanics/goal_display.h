// What a journey level shows of its goals: a pop-up as the level starts, a panel of the goal kinds in it, and the goal
// HUD above the board with one item per target, which flies in from the pop-up. All of it only reads the goals and
// their progress; a HUD item counts a collection when its flying picture lands, which may be after the rules counted
// it.
#pragma once

#include "prelude.h"
#include "shared/data/enums.h"
#include "shared/data/goals.h"

namespace Kestrel {

class GoalHudItemViewCtrl;
class ScoreGoalHudCtrl;
class SequencerCtrl;

// The key of the generator that shows a single goal of that kind, the mechanic's goal key; empty for a kind that has
// none.
std::string GoalHudKey(JourneyGoalType kind);

// The base of every goal item. The subclass of a mechanic says how far its target has come and when that changes.
class GoalHudItemViewCtrl : public Component {
 public:
  Handle<Group> canvasGroup, infoCanvasGroup;  // The whole item, and its count.
  Handle<Node> goalInProgressParent, goalCompleteParent;
  Handle<Text> goalTargetText;
  Handle<SequencerCtrl> goalProgressedSequencer, goalReachedSequencer;
  Handle<Image> tick;
  Color tickCompletionColour = kWhite;
  Event<> onItemDisplayed;

  std::optional<JourneyGoalTargetDataModel> goalTargetData;
  bool goalCompleted = false;
  // Set in the start pop-up, whose items change their look at once rather than animate.
  bool shouldAnimate = false;

  void SetData(const JourneyGoalTargetDataModel& target, bool addToHudTarget, float startingInfoOpacity,
               bool changeStateInstantly);
  void Display(bool showGameOverInfo);
  void ShowGameOverInfo();
  void RefreshProgress() { SetProgress(GetCurrentGoalProgress()); }
  void SetProgress(int progress);
  void SetProgressText(std::string text);
  void GoalProgressed() { UpdateView(goalProgressedSequencer); }
  void GoalReached();
  bool IsGoalReached() { return goalTargetData && GetCurrentGoalProgress() >= CurrentGoalTarget(); }
  void FadeInfo(float opacity, float seconds);
  void SetCompletionVisualStateInstantly(bool completed);
  void SetGoalCompleteActive(bool completed);
  int CurrentGoalTarget() const { return goalTargetData ? goalTargetData->targetValue : 0; }
  std::string GoalGuid() const { return goalTargetData ? goalTargetData->targetType : std::string(); }

 protected:
  virtual int GetCurrentGoalProgress() = 0;
  virtual void SubscribeGoalEvents() = 0;
  virtual void UnsubscribeGoalEvents() = 0;
  virtual void SetTargetDataModel() = 0;
  virtual void OnDataSet();
  // What the count reads while so much is left: that, and nothing once the goal is met.
  virtual std::string CountText(int left) const { return left > 0 ? WithThousands(left) : ""; }
  void ResubscribeGoalEvents();
  // The level's own count of the goal, for a row that has no target to follow.
  int JourneyGoalProgress() const;

  void OnCreate() override;
  void OnEnable() override { ResubscribeGoalEvents(); }
  void OnDisable() override { UnsubscribeGoalEvents(); }
  void OnDestroy() override;

  int _currentCount = 0, _previousCount = -1;  // -1: nothing handled yet, so the first count always shows.

 private:
  void UpdateView(const Handle<SequencerCtrl>& animation);

  bool registered_ = false;
};

// A row that follows one collectable's target: the rules' count, shown as each collectable lands.
template <class Target>
class CollectableHudItemViewCtrl : public GoalHudItemViewCtrl {
 public:
  Handle<Image> image;

 protected:
  int GetCurrentGoalProgress() override { return target_ ? target_->CollectedCount : JourneyGoalProgress(); }
  void SubscribeGoalEvents() override {
    if (target_) target_->OnCollected.Subscribe(*this, [this] { SetProgress(target_->CollectedCount); });
  }
  void UnsubscribeGoalEvents() override {
    if (target_) target_->OnCollected.Unsubscribe(*this);
  }

  std::shared_ptr<Target> target_;
};

// Makes the items of the goal kinds whose keys it lists.
class GoalHudGeneratorCtrl : public Component {
 public:
  std::vector<std::string> goalTypes;
  Template itemTemplate;
  std::vector<Handle<GoalHudItemViewCtrl>> hudItemViewCtrls;

  bool MatchesGoalType(std::string_view key) const;
  void GenerateGoalHud(const JourneyGoalTargetDataModel& target, Node& parent, bool addToHudTarget,
                       float startingInfoOpacity, bool shouldChangeStateInstantly);
  Routine DisplayAllHudItems(float delay, bool showGameOverInfo);
  Routine DisplayHudItem(std::string id, float delay, bool showGameOverInfo);
};

// One list of goals: the HUD's, the start pop-up's or an end screen's. It builds when it is first shown.
class GoalHudCtrl : public Component {
 public:
  Handle<Node> goalsRowContainer;
  Template rowTemplate;
  Handle<ScoreGoalHudCtrl> scoreHudCtrl;
  std::vector<Handle<GoalHudGeneratorCtrl>> goalHudGeneratorCtrls;
  int goalsPerRow = 4;
  float goalsDisplayDelay = 0.1f;
  bool displayGoalsImmediately = false, displayGameOverInfo = false, isGoalPopup = false;
  float startingInfoOpacity = 1;
  bool adjustGoalScale = false;
  float maxGoalsParentWidth = 740, scaleIfTooManyGoals = 0.75f;
  Event<> GoalsDisplayed;

  std::vector<JourneyGoalTargetDataModel> currentGoals;
  bool isMultiGoalDisplay = false;
  std::vector<Handle<Node>> generatedRows;

  Routine DisplayGoals();
  void CalculateRowSize();
  void GenerateGoalRows(int count);
  void ClearRows();

 private:
  void OnStart() override { Build(); }
  Routine Build();
  bool IsScoreOnlyList() const;
  void BuildMultiGoals();
  void BuildSingleGoal();
  GoalHudGeneratorCtrl* GeneratorFor(std::string_view key) const;
  Node& RowFor(int index) const;
  // A setting of 0 or less counts as one a row.
  int PerRow() const { return std::max(goalsPerRow, 1); }
};

// The goals as a journey level starts, for `displayPopupDuration` seconds once the scene has finished loading.
class GoalPopupCtrl : public Component {
 public:
  Handle<Node> goalCanvasParent, classicHeader, generalGoalParent;
  float displayPopupDuration = 2;
  Event<> onPopupShown, onPopupComplete;

 private:
  void OnCreate() override;
  void OnEnable() override;
  Routine WaitAndShow();
  Routine Show();
};

// The panel of goal kinds that a level starts with: one container of each kind it has.
class LevelGoalBaseCtrl : public Component {
 public:
  Handle<Node> targetsCanvasObj, targetClassicContainer, targetScoreContainer, targetGemsContainer,
      targetBalloonsContainer, targetFireworksContainer, targetButterfliesContainer, targetBoxesContainer,
      targetFlowersContainer, targetApplesContainer;
  Event<> onHandleClassicGoal, onHandleScoreGoal, onHandleGemsGoal, onHandleBalloonsGoal, onHandleFireworksGoal,
      onHandleButterfliesGoal, onHandleBoxesGoal, onHandleFlowersGoal, onHandleApplesGoal;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void HandleTargets(const std::vector<JourneyGoalTargetDataModel>& targets);
  void HandleSingleGoal();
  void ShowKind(const Handle<Node>& container, Event<>& handled);
  // The container and the event of a kind that has a row of its own.
  std::optional<std::pair<Handle<Node>*, Event<>*>> RowOf(JourneyGoalType kind);

  Handle<Group> canvasGroup_;
};

// Sends the pop-up's items to their places in the HUD, one after another.
class FlyGoalsToHudCtrl : public Component {
 public:
  Handle<Node> goalsParentContainer, detachedGoalsContainer;
  float secondsBetweenEachGoal = 0.1f;

  void FlyGoalsToHud();

 private:
  Routine Fly(Handle<GoalHudItemViewCtrl> item, Handle<Node> target, int index);
};

// Lets the goals draw above all else for a while, as the end of a game shows them.
class GoalsSortingLayerOrderer : public Component {
 public:
  Handle<Canvas> canvas;

  void ShowInFront();
  void Reset();

 private:
  void OnCreate() override;

  int sortingOrder_ = 0;
};

}  // namespace Kestrel
