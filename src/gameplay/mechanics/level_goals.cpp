/*
 * Turns goal texts into kinds and progress, and runs the win of a journey level. On enable the
 * controller subscribes CheckTargetRules to the events of the listed goals, or of the level's
 * single goal when the list yields none. Each such event leads either to OnGoalProgressUpdated or
 * to ChangeState, which drops the subscriptions and lets the win flow through once.
 * ForceGameSuccess enters the same flow without checking the goals.
 */
#include "gameplay/mechanics/level_goals.h"

#include "gameplay/core/game_ads.h"
#include "gameplay/core/game_end.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_reports.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/core/puzzle_providers.h"
#include "gameplay/core/saga_chest_progression.h"
#include "gameplay/scoring/inv_hand_dda_state.h"
#include "gameplay/scoring/score_state.h"
#include "shared/services/logger.h"
#include "shared/shell/app_state.h"
#include "shared/shell/event_hubs.h"

namespace Kestrel {
namespace {

using Corvane::GameEndReason;

// The event that tells of progress towards goals of that kind; none for a kind that no event completes.
Event<>* ProgressEventOf(JourneyGoalType kind) {
  if (kind == JourneyGoalType::Score) return &ScoreEvents::Get().CurrentScoreChanged;
  const Mechanic* mechanic = MechanicOfGoal(kind);
  return mechanic && mechanic->allCollected ? &mechanic->allCollected() : nullptr;
}

// A goal in a list is watched by a type that is exactly "score" or begins with a mechanic's key, in any case.
JourneyGoalType WatchedKindOf(const std::string& type) {
  const std::string lower = ToLower(type);
  if (lower == "score") return JourneyGoalType::Score;
  const Mechanic* mechanic = MechanicOfGoalText(lower);
  return mechanic ? mechanic->goal : JourneyGoalType::None;
}

}  // namespace

std::string GetGoalTypeFromGoalTargetTypeStringQry::Execute(std::string_view goalTargetType) {
  const std::string lower = ToLower(goalTargetType);
  // Score is tested first and anywhere in the text, so "Score_500" gives "score", and so does a
  // text that begins with a mechanic's key but contains the word.
  if (lower.find("score") != std::string::npos) return "score";
  if (const Mechanic* mechanic = MechanicOfGoalText(lower)) return std::string(mechanic->goalKey);
  Log::Info("Unmanaged Goal Target Type. Please handle {}", goalTargetType);
  return "";
}

JourneyGoalType GetJourneyGoalsTypeQry::Execute(std::string_view targetType) {
  const std::string key = GetGoalTypeFromGoalTargetTypeStringQry::Execute(targetType);
  if (key == "score") return JourneyGoalType::Score;
  // An unknown text has an empty key by now, which must not match a mechanic whose goalKey is
  // empty too.
  for (const Mechanic* mechanic : AllMechanics())
    if (!key.empty() && key == mechanic->goalKey) return mechanic->goal;
  Log::Info("Unmanaged mechanic type. Please handle {}", targetType);
  return JourneyGoalType::None;
}

int GetJourneyGoalTargetProgressQry::Execute(const JourneyGoalTargetDataModel* target) {
  if (!target) return 0;
  const JourneyGoalType kind = GetJourneyGoalsTypeQry::Execute(target->targetType);
  if (kind == JourneyGoalType::Score) return ScoreState::GetCurrentScore();
  const Mechanic* mechanic = MechanicOfGoal(kind);
  // The mechanic gets the full type text and not just the kind, so it can tell goals of one kind
  // apart.
  return mechanic && mechanic->collectedFor ? mechanic->collectedFor(target->targetType) : 0;
}

void LevelGoalCtrl::OnEnable() {
  if (GameStates::Get().GameMode() != GameModes::Journey) return;
  GameEvents& events = GameEvents::Get();
  // Enabling can happen more than once, so the old subscription goes first; otherwise one raise
  // would call the handler twice.
  events.ForceGameSuccess.Unsubscribe(*this);
  events.ForceGameSuccess.Subscribe(*this, &LevelGoalCtrl::ForceGameSuccess);
  if (!HandleMultiGoals()) HandleSingleGoal();
}

// True when a goal of the list is watched.
bool LevelGoalCtrl::HandleMultiGoals() {
  const auto goals = GetEnabledLevelGoalsQry::Execute();
  if (!goals || goals->empty()) {
    ZentrioLogger::Log(goals ? "[HandleMultiGoals] -> goals is empty" : "[HandleMultiGoals] -> goals is null",
                       LogContext::LevelGoalCtrl);
    return false;
  }
  bool watches = false;
  for (const JourneyGoalTargetDataModel& goal : *goals) {
    const JourneyGoalType kind = WatchedKindOf(goal.targetType);
    if (kind != JourneyGoalType::None) Watch(kind);
    watches |= kind != JourneyGoalType::None;
  }
  return watches;
}

void LevelGoalCtrl::HandleSingleGoal() {
  if (Event<>* event = ProgressEventOf(JourneyLevel::Get().GoalType()))
    event->Subscribe(*this, &LevelGoalCtrl::CheckTargetRules);
}

void LevelGoalCtrl::Watch(JourneyGoalType kind) {
  Event<>& event = *ProgressEventOf(kind);
  // Goals of one kind share one event, so without this a list with two balloon goals would run
  // CheckTargetRules twice for each raise.
  event.Unsubscribe(*this);
  event.Subscribe(*this, &LevelGoalCtrl::CheckTargetRules);
}

void LevelGoalCtrl::UnsubscribeFromAllEvents() {
  ScoreEvents::Get().CurrentScoreChanged.Unsubscribe(*this);
  for (const Mechanic* mechanic : AllMechanics())
    if (mechanic->allCollected) mechanic->allCollected().Unsubscribe(*this);
  GameEvents::Get().ForceGameSuccess.Unsubscribe(*this);
}

// Every goal's progress comes here; what does not win the level is news for the hints.
void LevelGoalCtrl::CheckTargetRules() {
  const std::optional<bool> allMet = DidCompleteAllMultiGoalsQry::Execute();
  // allMet has three states: false reports progress, true goes on to the win, and nullopt leaves
  // the decision to the single goal below.
  if (allMet == false) return GameEvents::Get().OnGoalProgressUpdated.Raise();
  // The score also changes before its target is reached, so a single score goal must still be
  // checked; for a mechanic's kind the event alone is taken as completion.
  if (!allMet && JourneyLevel::Get().GoalType() == JourneyGoalType::Score) {
    const auto goal = std::dynamic_pointer_cast<LevelScoreGoalDataModel>(JourneyLevel::Get().Goal());
    if (!goal || !goal->IsCompleted(GetGoalReadingsQry::Execute()))
      return GameEvents::Get().OnGoalProgressUpdated.Raise();
  }
  ChangeState();
}

void LevelGoalCtrl::Inject(Container& container) {
  gameEnd_ = container.TryResolve<IGameEnd>();
  sagaChests_ = container.TryResolve<ISagaChestProgressionProvider>();
  puzzleChests_ = container.TryResolve<IPuzzleChestProgressionProvider>();
}

void LevelGoalCtrl::ChangeState() {
  // Comes before the latch and the win events, so that a score or mechanic event raised during the
  // win flow cannot lead back to CheckTargetRules.
  UnsubscribeFromAllEvents();
  if (std::exchange(didTriggerChangeState, true)) return;
  IGameAds::Current()->HideBanner();
  // BeforeReport and AfterReport enclose the win events and run even when triggerEvents is false,
  // which skips only the reporting block.
  if (gameEnd_) gameEnd_->BeforeReport(GameEndReason::Win);
  if (triggerEvents) {
    GameReportEvents::Get().JourneyLevelWon.Raise();
    const GameModes mode = GameStates::Get().GameMode();
    if (gameEnd_)
      gameEnd_->Report("win", sagaChests_ ? sagaChests_->GetSagaChestProgression(mode) : std::nullopt,
                       puzzleChests_ ? puzzleChests_->GetPuzzleChestProgression(mode) : std::nullopt);
    GameReportEvents::Get().WinScreenShown.Raise();
  }
  GameEvents::Get().JourneyLevelWon.Raise();
  if (gameEnd_) gameEnd_->AfterReport(GameEndReason::Win);
  // Comes last, so the calls for JourneyLevelWon and AfterReport are made before the app state is
  // asked to change.
  ChangeAppStateCmd::Execute(AppState::DefaultContent, _stateOnGoal);
}

void LevelGoalCtrl::ForceGameSuccess() {
  if (GameStates::Get().GameMode() != GameModes::Journey) return;
  // The flag is up only while the win flow is called, so code that runs inside ChangeState can
  // tell a forced win from an earned one.
  GameStates::Get().DidUseDebug = true;
  InvHandDdaState::UpsertCurrentJourneyAttempts(true);
  ChangeState();
  GameStates::Get().DidUseDebug = false;
}

}  // namespace Kestrel
