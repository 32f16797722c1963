#include "gameplay/mechanics/level_goals.h"

#include "engine/di/lifetime_scope.h"
#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/mechanics/flowers/flowers.h"
#include "gameplay/mechanics/mechanic_states.h"
#include "gameplay/scoring/inv_hand_dda_state.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/session/game_ads.h"
#include "gameplay/session/game_events.h"
#include "gameplay/session/game_finished.h"
#include "gameplay/session/game_reports.h"
#include "gameplay/session/game_states.h"
#include "meta/journey/awards/awards_state.h"
#include "meta/journey/chests/saga_chests.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/level_goal_queries.h"
#include "meta/puzzles/puzzle_providers.h"
#include "shared/services/logger.h"
#include "shared/shell/app_state.h"
#include "shared/shell/event_hubs.h"

namespace Kestrel {
namespace {

using Corvane::GameEndReason;

// In the order in which a type text is tried; score matches anywhere in it.
constexpr std::array<std::pair<std::string_view, JourneyGoalType>, 8> kGoalKeys{{
    {"score", JourneyGoalType::Score},
    {"balloon", JourneyGoalType::Balloons},
    {"gem", JourneyGoalType::Gems},
    {"fireworks", JourneyGoalType::Fireworks},
    {"butterfly", JourneyGoalType::Butterflies},
    {"box", JourneyGoalType::Boxes},
    {"flower", JourneyGoalType::Flowers},
    {"apple", JourneyGoalType::Apple},
}};

std::span<const std::pair<std::string_view, JourneyGoalType>> MechanicKeys() { return std::span(kGoalKeys).subspan(1); }

// The event that tells of progress towards goals of that kind; none for a kind that no event completes.
Event<>* ProgressEventOf(JourneyGoalType kind) {
  switch (kind) {
    case JourneyGoalType::None:
    case JourneyGoalType::Curtain: return nullptr;
    case JourneyGoalType::Score: return &ScoreEvents::Get().CurrentScoreChanged;
    case JourneyGoalType::Gems: return &GemEvents::Get().AllGemsCollected;
    case JourneyGoalType::Balloons: return &BalloonEvents::Get().AllBalloonsCollected;
    case JourneyGoalType::Fireworks: return &FireworksEvents::Get().AllFireworksCollected;
    case JourneyGoalType::Butterflies: return &ButterflyEvents::Get().AllButterfliesCollected;
    case JourneyGoalType::Boxes: return &BoxMechanicEvents::Get().AllBoxesCollected;
    case JourneyGoalType::Flowers: return &FlowerEvents::Get().AllFlowersCollected;
    case JourneyGoalType::Apple: return &AppleEvents::Get().AllApplesCollected;
  }
  throw std::out_of_range(fmt::format("JourneyGoalType: {}", static_cast<int>(kind)));
}

// A goal in a list is watched by a type that is exactly "score" or begins with a mechanic's key, in any case.
JourneyGoalType WatchedKindOf(const std::string& type) {
  const std::string lower = ToLower(type);
  if (lower == "score") return JourneyGoalType::Score;
  for (const auto& [key, kind] : MechanicKeys())
    if (lower.starts_with(key)) return kind;
  return JourneyGoalType::None;
}

// 0 without such a target.
int CollectedOf(const auto& target) { return target ? target->CollectedCount : 0; }

}  // namespace

std::string GetGoalTypeFromGoalTargetTypeStringQry::Execute(std::string_view goalTargetType) {
  const std::string lower = ToLower(goalTargetType);
  if (lower.find("score") != std::string::npos) return "score";
  for (const auto& [key, kind] : MechanicKeys())
    if (lower.starts_with(key)) return std::string(key);
  Log::Info("Unmanaged Goal Target Type. Please handle {}", goalTargetType);
  return "";
}

JourneyGoalType GetJourneyGoalsTypeQry::Execute(std::string_view targetType) {
  const std::string key = GetGoalTypeFromGoalTargetTypeStringQry::Execute(targetType);
  for (const auto& [name, kind] : kGoalKeys)
    if (key == name) return kind;
  Log::Info("Unmanaged mechanic type. Please handle {}", targetType);
  return JourneyGoalType::None;
}

JourneyGoalType GetJourneyGoalsTypeQry::Execute(const JourneyGoalTargetDataModel* target) {
  return target ? Execute(target->targetType) : JourneyGoalType::None;
}

int GetJourneyGoalTargetProgressQry::Execute(const JourneyGoalTargetDataModel* target) {
  if (!target) return 0;
  const std::string& type = target->targetType;
  switch (const JourneyGoalType kind = GetJourneyGoalsTypeQry::Execute(type)) {
    case JourneyGoalType::None:
    case JourneyGoalType::Flowers:
    case JourneyGoalType::Apple:
    case JourneyGoalType::Curtain: return 0;
    case JourneyGoalType::Score: return ScoreState::GetCurrentScore();
    case JourneyGoalType::Gems: return CollectedOf(GetGemTargetDataFromIdQry::Execute(type));
    case JourneyGoalType::Balloons: return CollectedOf(GetBalloonTargetDataFromIdQry::Execute(type));
    case JourneyGoalType::Fireworks: return FireworksState::Get().CollectedCount;
    case JourneyGoalType::Butterflies: return CollectedOf(GetButterflyTargetDataFromIdQry::Execute(type));
    case JourneyGoalType::Boxes: return BoxMechanicState::Get().CollectedCount;
    default: throw std::out_of_range(fmt::format("JourneyGoalType: {}", static_cast<int>(kind)));
  }
}

void LevelGoalCtrl::OnEnable() {
  if (GameStates::Get().GameMode() != GameModes::Journey) return;
  GameEvents& events = GameEvents::Get();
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
  if (Event<>* event = ProgressEventOf(JourneyState::GetCurrentLevelGoalType()))
    event->Subscribe(*this, &LevelGoalCtrl::CheckTargetRules);
}

void LevelGoalCtrl::Watch(JourneyGoalType kind) {
  Event<>& event = *ProgressEventOf(kind);
  event.Unsubscribe(*this);
  event.Subscribe(*this, &LevelGoalCtrl::CheckTargetRules);
}

void LevelGoalCtrl::UnsubscribeFromAllEvents() {
  for (const auto& [key, kind] : kGoalKeys) ProgressEventOf(kind)->Unsubscribe(*this);
  GameEvents::Get().ForceGameSuccess.Unsubscribe(*this);
}

// Every goal's progress comes here; what does not win the level is news for the hints.
void LevelGoalCtrl::CheckTargetRules() {
  const std::optional<bool> allMet = DidCompleteAllMultiGoalsQry::Execute();
  if (allMet == false) return GameEvents::Get().OnGoalProgressUpdated.Raise();
  if (!allMet && JourneyState::GetCurrentLevelGoalType() == JourneyGoalType::Score) {
    const auto goal = std::dynamic_pointer_cast<LevelScoreGoalDataModel>(JourneyState::GetLevelGoal());
    if (!goal || !goal->IsCompleted()) return GameEvents::Get().OnGoalProgressUpdated.Raise();
  }
  ChangeState();
}

void LevelGoalCtrl::ChangeState() {
  UnsubscribeFromAllEvents();
  if (std::exchange(didTriggerChangeState, true)) return;
  IGameAds::Current()->HideBanner();
  TriggerGameFinishedCmd::ExecutePreAnalyticsActions(GameEndReason::Win);
  if (triggerEvents) {
    GameReportEvents::Get().JourneyLevelWon.Raise();
    const GameModes mode = GameStates::Get().GameMode();
    const auto chests =
        LifetimeScope::HasRoot() ? LifetimeScope::Root().TryResolve<ISagaChestProgressionProvider>() : nullptr;
    Container* scope = LifetimeScope::Serving(GetNode().GetScene());
    const auto puzzleChests = scope ? scope->TryResolve<IPuzzleChestProgressionProvider>() : nullptr;
    ReportGameEnded("win", chests ? chests->GetSagaChestProgression(mode) : std::nullopt,
                    puzzleChests ? puzzleChests->GetPuzzleChestProgression(mode) : std::nullopt);
    GameReportEvents::Get().WinScreenShown.Raise();
  }
  HandleJourneyLevelWonCmd::Execute();
  TriggerGameFinishedCmd::ExecutePostAnalyticsActions(GameEndReason::Win);
  ChangeAppStateCmd::Execute(AppState::DefaultContent, _stateOnGoal);
}

void LevelGoalCtrl::ForceGameSuccess() {
  if (GameStates::Get().GameMode() != GameModes::Journey) return;
  GameStates::Get().DidUseDebug = true;
  InvHandDdaState::UpsertCurrentJourneyAttempts(true);
  ChangeState();
  GameStates::Get().DidUseDebug = false;
}

}  // namespace Kestrel
