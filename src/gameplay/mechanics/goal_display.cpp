/*
 * Shows a level's goals: as items in the HUD, in a pop-up, on goal panels and as items flying from
 * a panel to the HUD. GoalHudCtrl builds rows, picks a generator for each goal by its key and lets
 * it create the items; the items then follow progress and switch to their completed look.
 * UiManager links the parts: HUD items register their node under the goal's text, and flights look
 * it up there. Much of the timing lies in coroutines, so handles are tested again after waits.
 */
#include "gameplay/mechanics/goal_display.h"

#include "gameplay/core/game_states.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/level_goals.h"
#include "gameplay/mechanics/score_goal_views.h"
#include "gameplay/presentation/goal_movers.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/scoring/board_clear_state.h"
#include "shared/data/config_providers.h"
#include "shared/data/configs.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/shell/popup_sequence.h"
#include "shared/shell/scene_loading.h"
#include "shared/shell/sequencer.h"

namespace Kestrel {
namespace {

// Ignores case by lowering both texts.
bool StartsWith(std::string_view text, std::string_view prefix) { return ToLower(text).starts_with(ToLower(prefix)); }

// The three conditions under which a tutorial's first game names its goal.
bool ShowsFirstGameGoal() {
  const GameStates& states = GameStates::Get();
  return states.PreviousGameMode() == GameModes::Tutorial && states.GameStartType != GameStartTypes::Restart &&
         CurrentConfig<OnboardingConfig>()->showGoalPopupOnFirstGame;
}

void ShowAt(Node* node, bool shown) {
  if (!node) return;
  // Sets scale and active state together, so a node that an interrupted animation left half scaled
  // ends at exactly 1 or 0.
  node->SetActive(true);
  node->scale = Vec2(shown ? 1.f : 0.f);
  node->SetActive(shown);
}

}  // namespace

std::string GoalHudKey(JourneyGoalType kind) {
  // Score is named here by hand, apart from the mechanics' table. A kind without a mechanic gives
  // an empty key, which BuildSingleGoal tests for.
  if (kind == JourneyGoalType::Score) return "score";
  const Mechanic* mechanic = MechanicOfGoal(kind);
  return mechanic ? std::string(mechanic->goalKey) : std::string();
}

void GoalHudItemViewCtrl::OnCreate() {
  if (!tick) return;
  tick->color = tickCompletionColour;
  // Hidden by scale, not by switching it off. ShowAt brings the scale to 1 when completion is
  // shown without an animation.
  if (!IsGoalReached()) tick->GetNode().scale = {};
}

void GoalHudItemViewCtrl::OnDestroy() {
  UnsubscribeGoalEvents();
  // Only an item that SetData registered takes part, so items built without addToHudTarget leave
  // the entries alone.
  if (UiManager* ui = UiManager::Instance(); ui && registered_) {
    // Only its own registration: the first of an id wins, and another may hold it.
    if (ui->GetHudTargetRectTransform(GoalGuid()) == &GetNode()) ui->RemoveHudTargetRectTransform(GoalGuid());
  }
}

void GoalHudItemViewCtrl::ResubscribeGoalEvents() {
  if (!goalTargetData || !GetNode().IsActive()) return;
  // Unsubscribing first keeps one subscription however often this runs.
  UnsubscribeGoalEvents();
  SubscribeGoalEvents();
}

void GoalHudItemViewCtrl::OnDataSet() {
  ResubscribeGoalEvents();
  RefreshProgress();
}

void GoalHudItemViewCtrl::SetData(const JourneyGoalTargetDataModel& target, bool addToHudTarget,
                                  float startingInfoOpacity, bool changeStateInstantly) {
  // The item stays transparent until Display, which lets the items be revealed one by one after
  // all have been built.
  if (canvasGroup) canvasGroup->alpha = 0;
  goalTargetData = target;
  // A true value makes UpdateView set the final look at once; the sequences play only while it is
  // false.
  shouldAnimate = changeStateInstantly;
  // Needs goalTargetData to be set already, because overrides such as the gem item's look up their
  // target from it.
  SetTargetDataModel();
  OnDataSet();
  if (UiManager* ui = UiManager::Instance(); ui && addToHudTarget && !target.targetType.empty()) {
    ui->AddHudTargetRectTransform(target.targetType, GetNode());
    registered_ = true;
  }
  if (infoCanvasGroup) infoCanvasGroup->alpha = startingInfoOpacity;
}

void GoalHudItemViewCtrl::Display(bool showGameOverInfo) {
  if (canvasGroup) canvasGroup->alpha = 1;
  onItemDisplayed.Raise();
  if (showGameOverInfo)
    ShowGameOverInfo();
  else
    RefreshProgress();
}

void GoalHudItemViewCtrl::SetProgress(int progress) {
  _currentCount = progress;
  // An unchanged count stops here, so a repeated report does not replay the animation.
  if (_currentCount == _previousCount) return;
  _previousCount = _currentCount;
  // The text tells what is left: a target of 20 with a progress of 5 passes 15 to CountText.
  SetProgressText(CountText(CurrentGoalTarget() - _currentCount));
  if (GetCurrentGoalProgress() < CurrentGoalTarget())
    UpdateView(goalProgressedSequencer);
  else
    GoalReached();
}

void GoalHudItemViewCtrl::SetProgressText(std::string text) {
  if (goalTargetText) goalTargetText->text = std::move(text);
}

void GoalHudItemViewCtrl::GoalReached() {
  // The reached sequence starts once; only ShowGameOverInfo clears the flag in order to show it
  // again.
  if (goalCompleted) return;
  SetGoalCompleteActive(true);
  UpdateView(goalReachedSequencer);
}

// The count is the one taken as the item was given its goal, or counted since: a won level's screen reveals its items
// after the journey has moved on to the next level, whose states no longer hold this one's counts.
void GoalHudItemViewCtrl::ShowGameOverInfo() {
  const bool met = _currentCount >= CurrentGoalTarget();
  SetProgressText(met ? "" : WithThousands(CurrentGoalTarget() - _currentCount));
  // Clears goalCompleted first. GoalReached returns at once while it is set, so a goal met during
  // play would otherwise not get its completed look here.
  SetGoalCompleteActive(false);
  if (met) GoalReached();
}

void GoalHudItemViewCtrl::FadeInfo(float opacity, float seconds) {
  if (!infoCanvasGroup) return;
  // Stops a fade still under way, so that two fades do not pull the opacity in different
  // directions.
  Tweens::Kill(*infoCanvasGroup);
  Tweens::Fade(*infoCanvasGroup, opacity, seconds);
}

void GoalHudItemViewCtrl::SetGoalCompleteActive(bool completed) {
  goalCompleted = completed;
  if (goalCompleteParent) goalCompleteParent->SetActive(completed);
  if (goalInProgressParent) goalInProgressParent->SetActive(!completed);
}

void GoalHudItemViewCtrl::SetCompletionVisualStateInstantly(bool completed) {
  ShowAt(goalInProgressParent.Get(), !completed);
  ShowAt(goalTargetText ? &goalTargetText->GetNode() : nullptr, !completed);
  ShowAt(goalCompleteParent.Get(), completed);
  ShowAt(tick ? &tick->GetNode() : nullptr, completed);
}

void GoalHudItemViewCtrl::UpdateView(const Handle<SequencerCtrl>& animation) {
  // Three things are needed for an animation: shouldAnimate is false, the node is active and a
  // sequence is assigned. Otherwise the final look is set directly, chosen by the count and not by
  // which sequence was passed in.
  if (!shouldAnimate && GetNode().IsActive() && animation) return animation->Play();
  SetCompletionVisualStateInstantly(_currentCount >= CurrentGoalTarget());
}

bool GoalHudGeneratorCtrl::MatchesGoalType(std::string_view key) const {
  // The entries are prefixes: "gem" matches both "gem" and "GEM_3".
  return std::ranges::any_of(goalTypes, [&](const std::string& type) { return StartsWith(key, type); });
}

void GoalHudGeneratorCtrl::GenerateGoalHud(const JourneyGoalTargetDataModel& target, Node& parent, bool addToHudTarget,
                                           float startingInfoOpacity, bool shouldChangeStateInstantly) {
  Node& node = Instantiate(parent, itemTemplate);
  node.name += "_" + target.targetType;
  auto* item = node.Get<GoalHudItemViewCtrl>();
  // A template without an item component leaves nothing behind: its node is destroyed and the list
  // does not grow.
  if (!item) return node.Destroy();
  item->SetData(target, addToHudTarget, startingInfoOpacity, shouldChangeStateInstantly);
  hudItemViewCtrls.emplace_back(item);
}

Routine GoalHudGeneratorCtrl::DisplayAllHudItems(float delay, bool showGameOverInfo) {
  // Walks a copy, because the list can change while the coroutine waits. Each handle is tested
  // after its wait, as the item may be gone by then.
  for (const Handle<GoalHudItemViewCtrl>& item : std::vector(hudItemViewCtrls)) {
    co_await Seconds(delay);
    if (item) item->Display(showGameOverInfo);
  }
}

// The id is taken by value, since the coroutine can outlast the caller's string. Items sharing the
// id are shown one after another, each after its own delay; items that do not match cost no time.
Routine GoalHudGeneratorCtrl::DisplayHudItem(std::string id, float delay, bool showGameOverInfo) {
  for (const Handle<GoalHudItemViewCtrl>& item : std::vector(hudItemViewCtrls)) {
    if (!item || ToLower(item->GoalGuid()) != ToLower(id)) continue;
    co_await Seconds(delay);
    if (item) item->Display(showGameOverInfo);
  }
}

Routine GoalHudCtrl::Build() {
  if (GameStates::Get().GameMode() == GameModes::Journey) {
    currentGoals.clear();
    // A goal of 0 is kept and a negative one is dropped. With no list at all, currentGoals stays
    // empty and the level's single goal is used instead.
    if (const auto targets = GetEnabledLevelGoalsQry::Execute())
      for (const JourneyGoalTargetDataModel& target : *targets)
        if (target.targetValue >= 0) currentGoals.push_back(target);
    if (IsScoreOnlyList() && scoreHudCtrl) scoreHudCtrl->ShowScoreHud();
    // BuildMultiGoals sets this again as soon as one goal finds a generator. If none does, the
    // single goal is built.
    isMultiGoalDisplay = false;
    BuildMultiGoals();
    if (isMultiGoalDisplay)
      CalculateRowSize();
    else
      BuildSingleGoal();
  }
  if (displayGoalsImmediately) co_await DisplayGoals();
}

bool GoalHudCtrl::IsScoreOnlyList() const {
  // The pop-up is never treated as a score list, so it can show a score goal as an item. Elsewhere
  // one score goal in the list is enough, whatever else it holds.
  if (isGoalPopup) return false;
  if (currentGoals.empty()) return JourneyLevel::Get().GoalType() == JourneyGoalType::Score;
  return std::ranges::any_of(currentGoals, [](const JourneyGoalTargetDataModel& goal) {
    return GetJourneyGoalsTypeQry::Execute(goal.targetType) == JourneyGoalType::Score;
  });
}

GoalHudGeneratorCtrl* GoalHudCtrl::GeneratorFor(std::string_view key) const {
  // The first match wins, so the order of the generators matters where their prefixes overlap.
  for (const Handle<GoalHudGeneratorCtrl>& generator : goalHudGeneratorCtrls)
    if (generator && generator->MatchesGoalType(key)) return generator.Get();
  return nullptr;
}

// With 4 items a row, index 5 falls in row 5 / 4 = 1. The row must have been generated, as at()
// throws std::out_of_range for one that was not.
Node& GoalHudCtrl::RowFor(int index) const { return *generatedRows.at(index / PerRow()); }

void GoalHudCtrl::BuildMultiGoals() {
  if (currentGoals.empty()) return;
  GenerateGoalRows(std::ssize(currentGoals));
  for (int i = 0; i < std::ssize(currentGoals); ++i) {
    const JourneyGoalTargetDataModel& target = currentGoals[i];
    GoalHudGeneratorCtrl* generator = GeneratorFor(ToLower(target.targetType));
    if (!generator) continue;  // It keeps its place in the numbering of the rows.
    isMultiGoalDisplay = true;
    // Items that show game-over info are not registered as HUD targets, so no flight is sent to
    // them. Pop-up items change their look without animation.
    generator->GenerateGoalHud(target, RowFor(i), !displayGameOverInfo, startingInfoOpacity, isGoalPopup);
  }
}

void GoalHudCtrl::BuildSingleGoal() {
  const auto goal = JourneyLevel::Get().Goal();
  if (!goal) return;
  GoalHudGeneratorCtrl* generator = GeneratorFor(GoalHudKey(JourneyLevel::Get().GoalType()));
  if (!generator || GoalHudKey(JourneyLevel::Get().GoalType()).empty()) return;
  GenerateGoalRows(goal->GetGoalsTargetAmount());
  const std::vector<JourneyGoalTargetDataModel> targets = goal->ToJourneyGoalTargetDataModels();
  // The rows are counted from GetGoalsTargetAmount, not from this list, so the second condition
  // ends the loop when the rows run out before the targets do.
  for (int i = 0; i < std::ssize(targets) && i / PerRow() < std::ssize(generatedRows); ++i)
    generator->GenerateGoalHud(targets[i], RowFor(i), !displayGameOverInfo, startingInfoOpacity, isGoalPopup);
}

void GoalHudCtrl::GenerateGoalRows(int count) {
  // The old rows go first, even when the container or template is missing and no new ones can be
  // made.
  ClearRows();
  if (!goalsRowContainer || !rowTemplate) return;
  // Rounds up, with a negative count taken as 0: 5 goals at 3 a row give (5 + 2) / 3 = 2 rows.
  const int rows = (std::max(count, 0) + PerRow() - 1) / PerRow();
  for (int i = 0; i < rows; ++i) generatedRows.emplace_back(&Instantiate(*goalsRowContainer, rowTemplate));
}

void GoalHudCtrl::ClearRows() {
  for (const Handle<Node>& row : generatedRows)
    if (row) row->Destroy();
  generatedRows.clear();
}

void GoalHudCtrl::CalculateRowSize() {
  const Node* row = generatedRows.empty() ? nullptr : generatedRows.front().Get();
  const Vec2 size = row ? row->RectSize() : Vec2();
  // Only the first row is measured, and a row without both a width and a height counts as 0 wide.
  const float width = size.x > 0 && size.y > 0 ? size.x : 0;
  Log::Info("[JQ][GoalHudCtrl][CalculateRowSize] -> goalsParentRect: {}x{}", size.x, size.y);
  Log::Info("[CalculateRowSize] -> {}", width);
  if (adjustGoalScale && width > maxGoalsParentWidth && goalsRowContainer)
    goalsRowContainer->scale = Vec2(scaleIfTooManyGoals);
}

Routine GoalHudCtrl::DisplayGoals() {
  if (IsScoreOnlyList()) co_return;
  if (!currentGoals.empty()) {
    // Each goal is awaited before the next begins, so the delays add up. The copy protects the
    // loop if Build refills currentGoals meanwhile.
    for (const JourneyGoalTargetDataModel& target : std::vector(currentGoals))
      if (GoalHudGeneratorCtrl* generator = GeneratorFor(ToLower(target.targetType)))
        co_await generator->DisplayHudItem(target.targetType, goalsDisplayDelay, displayGameOverInfo);
    // Raised only on this path: a score list, and the single goal shown below, end without it.
    GoalsDisplayed.Raise();
    co_return;
  }
  for (const Handle<GoalHudGeneratorCtrl>& generator : std::vector(goalHudGeneratorCtrls))
    if (generator) co_await generator->DisplayAllHudItems(goalsDisplayDelay, displayGameOverInfo);
}

void GoalPopupCtrl::OnCreate() {
  for (Handle<Node>* part : {&goalCanvasParent, &classicHeader, &generalGoalParent})
    if (*part) (*part)->SetActive(false);
}

void GoalPopupCtrl::OnEnable() {
  Listen(this, SceneManagementEvents::Get().OnAdditiveSceneCompleted, [this] { WaitAndShow(); });
}

Routine GoalPopupCtrl::WaitAndShow() {
  co_await While([] { return PopupSequenceCtrl::GetPopupSequenceCtrl().PopupSequenceShowing; });
  // Read only after the wait, so the mode that counts is the one in force once the other pop-ups
  // are done.
  switch (GameStates::Get().GameMode()) {
    case GameModes::Journey: {
      const auto targets = GetEnabledLevelGoalsQry::Execute();
      const bool hasGoals = (targets && !targets->empty()) || JourneyLevel::Get().Goal();
      // Only the panel depends on there being goals. Show runs either way, so the events it raises
      // still come for a journey level without any.
      if (generalGoalParent && hasGoals) generalGoalParent->SetActive(true);
      co_await Show();
      break;
    }
    case GameModes::Tutorial:
      if (!ShowsFirstGameGoal()) break;
      if (classicHeader) classicHeader->SetActive(true);
      co_await Show();
      break;
    case GameModes::None:
    case GameModes::Classic:
    case GameModes::Daily:
    case GameModes::Puzzle: break;
    // Modes without a pop-up are listed by name above, so a mode added later ends up here until
    // someone decides what it shows.
    default: throw std::logic_error(fmt::format("no goal pop-up for mode {}", EnumName(GameStates::Get().GameMode())));
  }
}

Routine GoalPopupCtrl::Show() {
  if (goalCanvasParent) goalCanvasParent->SetActive(true);
  onPopupShown.Raise();
  co_await Seconds(displayPopupDuration);
  onPopupComplete.Raise();
  // Comes last, after the pop-up has had its full displayPopupDuration, so whatever waits for this
  // event is held back until then.
  BoardClearEvents::Get().BoardClearExitReady.Raise();
}

void LevelGoalBaseCtrl::OnCreate() {
  if (targetsCanvasObj) canvasGroup_ = &targetsCanvasObj->GetOrAdd<Group>();
}

void LevelGoalBaseCtrl::ShowKind(const Handle<Node>& container, Event<>& handled) {
  if (targetsCanvasObj) targetsCanvasObj->SetActive(true);
  if (canvasGroup_) canvasGroup_->alpha = 1;
  if (container) container->SetActive(true);
  handled.Raise();
}

void LevelGoalBaseCtrl::OnStart() {
  // Everything is hidden first, so that only the kinds this level asks for are switched on below.
  for (const Handle<Node>* container :
       {&targetClassicContainer, &targetScoreContainer, &targetGemsContainer, &targetBalloonsContainer,
        &targetFireworksContainer, &targetButterfliesContainer, &targetBoxesContainer, &targetFlowersContainer,
        &targetApplesContainer, &targetsCanvasObj})
    if (*container) (*container)->SetActive(false);
  switch (GameStates::Get().GameMode()) {
    case GameModes::Classic:
      if (ShowsFirstGameGoal()) ShowKind(targetClassicContainer, onHandleClassicGoal);
      break;
    case GameModes::Journey:
      if (const auto targets = GetEnabledLevelGoalsQry::Execute()) HandleTargets(*targets);
      // Runs after the list as well. If both name the same kind, its event is raised for each, so
      // listeners should expect repeats.
      HandleSingleGoal();
      break;
    case GameModes::None:
    case GameModes::Daily:
    case GameModes::Tutorial:
    case GameModes::Puzzle: break;
    default: throw std::logic_error(fmt::format("no goal panel for mode {}", EnumName(GameStates::Get().GameMode())));
  }
}

void LevelGoalBaseCtrl::HandleTargets(const std::vector<JourneyGoalTargetDataModel>& targets) {
  if (targets.empty()) return Log::Error(" levelGoals.Length is empty");
  for (const JourneyGoalTargetDataModel& target : targets) {
    const std::string type = ToLower(target.targetType);
    if (type.empty()) continue;
    if (type == "score") {
      // A score goal is shown only when it is alone in the list; among others it is logged and
      // left out.
      if (targets.size() > 1)
        Log::Error("[JQ] Level goals should not include score (at this moment)");
      else
        ShowKind(targetScoreContainer, onHandleScoreGoal);
    } else if (const Mechanic* mechanic = MechanicOfGoalText(type)) {
      // A known mechanic without a container of its own still brings up the shared canvas.
      if (const auto row = RowOf(mechanic->goal))
        ShowKind(*row->first, *row->second);
      else if (targetsCanvasObj)
        targetsCanvasObj->SetActive(true);
    } else {
      // A kind with no row of its own shows nothing.
      Log::Info("Multigoals -> no row shows the goal kind: {}", target.targetType);
    }
  }
}

// A level of one goal tells its kind by its record's type.
void LevelGoalBaseCtrl::HandleSingleGoal() {
  if (!JourneyLevel::Get().Goal()) return;
  const JourneyGoalType kind = JourneyLevel::Get().GoalType();
  if (kind == JourneyGoalType::None) return;
  if (kind == JourneyGoalType::Score) return ShowKind(targetScoreContainer, onHandleScoreGoal);
  if (const auto row = RowOf(kind)) return ShowKind(*row->first, *row->second);
  Log::Warning("{} - unsupported JourneyGoalType", GetNode().name);
}

std::optional<std::pair<Handle<Node>*, Event<>*>> LevelGoalBaseCtrl::RowOf(JourneyGoalType kind) {
  const Mechanic* mechanic = MechanicOfGoal(kind);
  if (!mechanic || !mechanic->goalContainer) return std::nullopt;
  // The mechanic's table names members, and these pointers reach them in this object: for gems,
  // targetGemsContainer and onHandleGemsGoal. Only goalContainer is tested, so a mechanic that
  // sets it must set goalShown too. The pointers are valid only as long as this object.
  return std::pair(&(this->*mechanic->goalContainer), &(this->*mechanic->goalShown));
}

void FlyGoalsToHudCtrl::FlyGoalsToHud() {
  const UiManager* ui = UiManager::Instance();
  if (!goalsParentContainer || !ui) return;
  // Counts only the items that fly, so those without a HUD place, or already in it, leave no gap
  // in the stagger.
  int index = 0;
  for (const Handle<GoalHudItemViewCtrl>& item : goalsParentContainer->FindAll<GoalHudItemViewCtrl>())
    if (Node* target = ui->GetHudTargetRectTransform(item->GoalGuid()); target && target != &item->GetNode())
      Fly(item, target, index++);
}

Routine FlyGoalsToHudCtrl::Fly(Handle<GoalHudItemViewCtrl> item, Handle<Node> target, int index) {
  Node& node = item->GetNode();
  // Done before the wait: from here on the item keeps its place on screen and no longer follows
  // its former parent.
  if (detachedGoalsContainer) node.SetParent(*detachedGoalsContainer, Node::Keep::WorldPlace);
  co_await Seconds(secondsBetweenEachGoal * index);
  // Either node may have been destroyed during the wait, and node is a plain reference that is
  // valid only while item is.
  if (!item || !target) co_return;
  item->FadeInfo(0, 0.15f);
  // Turns the mover's callback into something the coroutine can await. Without a mover the result
  // is set at once, so the await below does not hang.
  CompletionSource<bool> landed;
  const auto land = [landed] { landed.SetResult(true); };
  if (auto* mover = node.Get<LevelGoalArcMoveCtrl>()) {
    // Start and end must be in the same coordinates, those of the node's present parent, which is
    // the detached container when there is one.
    Node& space = detachedGoalsContainer ? *detachedGoalsContainer : *node.Parent();
    mover->Execute(node.position, space.WorldToLocal(target->WorldPosition()), land);
  } else {
    land();
  }
  if (auto* scaler = node.Get<LevelGoalScaleCtrl>()) {
    // An item or place without a size keeps its scale.
    const Vec2 from = node.RectSize(), to = target->RectSize();
    // Averages the two ratios to keep the item's proportions: from 100 x 50 to 50 x 40 gives (0.5
    // + 0.8) / 2 = 0.65.
    const float ratio = from.x > 0 && from.y > 0 ? (to.x / from.x + to.y / from.y) / 2 : 1;
    scaler->Execute(node.scale * ratio);
  }
  co_await landed.GetTask();
  if (!item) co_return;
  // The HUD item may have gone during the flight. The landing sound and the hiding of the flown
  // item do not depend on it.
  if (target) {
    if (auto* hudItem = target->Get<GoalHudItemViewCtrl>()) {
      hudItem->GoalProgressed();
      hudItem->FadeInfo(1, 0.3f);
    }
  }
  WithAudio(&AudioManager::PlayHudGoalLands);
  node.SetActive(false);
}

void GoalsSortingLayerOrderer::OnCreate() {
  // Remembered once at creation, so Reset returns to this order even after several calls of
  // ShowInFront.
  if (canvas) sortingOrder_ = canvas->sortOrder;
}

void GoalsSortingLayerOrderer::ShowInFront() {
  if (canvas)
    canvas->sortOrder = Palefern::CanvasSortOrderData::Standard()->GetBaseSortOrder(Palefern::CanvasLayer::Popups);
}

void GoalsSortingLayerOrderer::Reset() {
  if (canvas) canvas->sortOrder = sortingOrder_;
}

int GoalHudItemViewCtrl::JourneyGoalProgress() const {
  // Without a goal the progress is 0; otherwise the query gets a pointer to the item's own copy of
  // the goal.
  return goalTargetData ? GetJourneyGoalTargetProgressQry::Execute(&*goalTargetData) : 0;
}

}  // namespace Kestrel
