/*
 * Carries out the developer menu's commands on the leagues. The commands act through the same
 * services that the game uses: they load the saved league, change its dates and save it back, or
 * move the player's score, unlock statistics and first-time flags. Reads of the active league come
 * back empty when there is none, and the commands check for that before going further. Screens are
 * opened through their presenters and then raised above the menu by a shared helper. Downloading
 * events runs the whole path from remote metadata to a saved league, logging both ends.
 */
#include "meta/leagues/debug/leagues_debug_helper.h"

#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "kit/core/storage.h"
#include "meta/journey/core/journey_state.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/services/logger.h"

namespace Kestrel::LeaderboardsModule {

using League = LeaderboardsModule::ActiveLeagueData;

namespace {

// A league screen that the developer menu opens shows over the menu and the settings beneath it, as the menu's console
// does, from its first frame. The leaderboard goes with its close; the profile pop-up stays for its next opening, so
// once `showing` (its editing) has ended it goes back to its own place among the screens.
template <class View, class T>
Task<> OverTheMenu(Task<T> showing, bool goesBack) {
  using Palefern::CanvasLayer;
  // The search is repeated each frame because the view may appear some time after `showing` began.
  // Awaiting `showing` here instead would return only after the screen had closed, too late to
  // raise it. The IsDone test ends the wait when the presenter finishes without ever making a
  // view.
  const auto find = [] { return Handle(Scenes::Get().Find<View>()); };
  while (!find() && !showing.IsDone()) co_await NextFrame();
  // Stays empty when no view or no sort order applier is found; the screen then keeps its usual
  // order and nothing is put back at the end.
  Handle<Palefern::CanvasSortOrderApplierCtrl> layer;
  std::pair<CanvasLayer, int> own{};
  // Sets the applier's own fields and the canvas together, so both agree on the order at once. The
  // canvas gets the layer's base order plus the tweak: a base of 100 with a tweak of 5 would give
  // 105.
  const auto put = [&layer](std::pair<CanvasLayer, int> place) {
    std::tie(layer->assignedLayer, layer->sortOrderTweak) = place;
    layer->canvas->sortOrder = Palefern::CanvasSortOrderData::Standard()->GetBaseSortOrder(place.first) + place.second;
  };
  if (const Handle<View> view = find())
    if (auto* found = view->GetNode().template Get<Palefern::CanvasSortOrderApplierCtrl>()) {
      layer = Handle(found);
      // The original place must be read before the next line overwrites it, or the view would
      // later be put back on the Debug layer.
      own = {layer->assignedLayer, layer->sortOrderTweak};
      put({CanvasLayer::Debug, 5});
    }
  co_await showing;
  if (goesBack && layer) put(own);
}

// Takes the manager by value, so the coroutine holds its own reference across the awaits. Without
// remote metadata it ends early and leaves the saved league as it was.
Task<> DownloadEvents(std::shared_ptr<ILeagueManager> manager) {
  const std::optional<RemoteLeagueMetadata> metadata = co_await manager->GetRemoteActiveMetadata();
  if (!metadata) co_return;
  ZentrioLogger::Log(fmt::format("Remote Active Meta Data (this is the config): {}", metadata->EventId),
                     LogContext::Leaderboards);
  League league = co_await manager->PrepareNewLeague(*metadata);
  manager->SaveAsActive(std::move(league));
  // Reads the league back from the manager, so the log shows what is really active after the save
  // and not just what was passed in.
  if (const std::optional<League> active = manager->LoadActiveLeague())
    ZentrioLogger::Log(
        fmt::format("Active League Data (this is the true active event, converted from config): {}", active->EventId),
        LogContext::Leaderboards);
}

}  // namespace

// The league manager is fetched with TryResolve and may be null, which is why DownloadEventsAsync
// checks it. The other services are required.
LeaguesDebugHelper::LeaguesDebugHelper(Container& container)
    : savedLeagueData_(container.Resolve<SavedLeagueData>()),
      dateTimeProvider_(container.Resolve<IDateTimeProvider>()),
      leaguesPlayerDataSaveManager_(container.Resolve<ILeaguesPlayerDataSaveManager>()),
      activeLeagueDataProvider_(container.Resolve<IActiveLeagueDataProvider>()),
      leaderboardNagData_(container.Resolve<ISavedValue<LeaderboardNagData>>()),
      unlockConditionEvaluator_(container.Resolve<IUnlockConditionEvaluator>()),
      leaderboardGameScoreCalculator_(container.Resolve<ILeaderboardGameScoreCalculator>()),
      leaderboardPresenter_(container.Resolve<ILeaderboardPresenter>()),
      leagueManager_(container.TryResolve<ILeagueManager>()),
      profileCreationPopupPresenter_(container.Resolve<IProfileCreationPopupPresenter>()),
      appStats_(container.Resolve<IAppStats>()),
      participantDataService_(container.Resolve<ILeagueParticipantDataService>()),
      leaguesConfig_(container.Resolve<ILeaguesConfig>()),
      leaguesLiveopsLoader_(container.Resolve<ILeaguesLiveopsLoader>()) {}

// Compares both times in UTC. With 90 seconds left, 1.5 rounds up to 2; 90 seconds after the end,
// -1.5 rounds up to -1. An answer of 0 can mean no league, or one that ended less than a minute
// ago.
int LeaguesDebugHelper::GetMinutesUntilCompleted() const {
  const League* league = savedLeagueData_->Peek();
  if (!league) return 0;
  return static_cast<int>(std::ceil((league->EndDate.ToUtc() - Now().ToUtc()).TotalMinutes()));
}

// A negative value is ignored, and 0 ends the league at this moment. For a league of three days,
// 10 puts the end ten minutes from now and the start three days before that.
void LeaguesDebugHelper::SetMinutesUntilCompleted(int minutes) {
  std::optional<League> league = savedLeagueData_->Load();
  if (minutes < 0 || !league) return;
  // Measured before either date changes, and in UTC, so that a daylight saving shift between the
  // two dates does not alter the length.
  const TimeSpan length = league->EndDate.ToUtc() - league->StartDate.ToUtc();
  const DateTime end = Now().ToUtc() + TimeSpan::FromMinutes(minutes);
  league->EndDate = end.ToLocal();
  league->StartDate = (end - length).ToLocal();
  savedLeagueData_->Save(std::move(*league));
}

// Changes a loaded copy, which takes effect only with the Save. The start date stays where it was.
void LeaguesDebugHelper::CompleteActiveLeague() {
  std::optional<League> league = savedLeagueData_->Load();
  if (!league) return;
  league->EndDate = (Now().ToUtc() - TimeSpan::FromMinutes(20)).ToLocal();
  savedLeagueData_->Save(std::move(*league));
}

// The score goes in before the end date moves, so whoever notices the ended league already finds
// the final score.
void LeaguesDebugHelper::CompleteActiveLeagueFirst() {
  SetPlayerScore(1000000);
  CompleteActiveLeague();
}

void LeaguesDebugHelper::CompleteActiveLeagueLast() {
  SetPlayerScore(0);
  CompleteActiveLeague();
}

// The save manager offers adding and clearing, so a rise adds the difference and a drop starts
// again from nothing. From 120, a value of 200 adds 80, while 50 clears the score and then adds
// 50.
void LeaguesDebugHelper::SetPlayerScore(int value) {
  const int score = leaguesPlayerDataSaveManager_->Score();
  if (value >= score) return leaguesPlayerDataSaveManager_->AddScore(value - score);
  leaguesPlayerDataSaveManager_->ClearScore();
  leaguesPlayerDataSaveManager_->AddScore(value);
}

int LeaguesDebugHelper::GetPlayerPosition() const {
  // GetPlayerEntry needs an active league, so that is checked first.
  return activeLeagueDataProvider_->ActiveLeagueData() ? activeLeagueDataProvider_->GetPlayerEntry().LeaguePosition : 0;
}

void LeaguesDebugHelper::SetPlayerPosition(int position) {
  if (!activeLeagueDataProvider_->ActiveLeagueData()) {
    ZentrioLogger::LogError("There is no active league whose player position could be set.", LogContext::Leaderboards);
    return;
  }
  std::vector<ParticipantViewData> rows;
  // The rows must be read before the score is cleared, since the player is one of them and
  // clearing would shift the places.
  activeLeagueDataProvider_->GetAllPlayers(rows);
  const auto row = std::ranges::find(rows, position, &ParticipantViewData::LeaguePosition);
  // If the place is held with 240 points, the player ends with 241. A place that no row has counts
  // as 0 points, which leaves the player with 1. The sum below uses 1.0 so that it is done in
  // double and cannot overflow an int.
  const int score = row == rows.end() ? 0 : row->Score;
  leaguesPlayerDataSaveManager_->ClearScore();
  leaguesPlayerDataSaveManager_->AddScore(TruncateToInt(score + 1.0));  // Held at the largest score.
}

int LeaguesDebugHelper::GetCurrentUnlockValue() const {
  const std::optional<League> league = activeLeagueDataProvider_->ActiveLeagueData();
  return league ? unlockConditionEvaluator_->GetProgress(*league) : 0;
}

// Moves the statistic behind the league's own unlock condition, so the same value acts on the
// journey level, the install date or the session count. The change outlasts this league, because
// those statistics belong to the whole game.
void LeaguesDebugHelper::SetUnlockValue(int value) {
  const std::optional<League> active = activeLeagueDataProvider_->ActiveLeagueData();
  if (!active) {
    ZentrioLogger::LogError("There is no active league whose unlock progress could be set.", LogContext::Leaderboards);
    return;
  }
  const League& league = *active;
  switch (league.UnlockCondition) {
    case UnlockConditionEnum::NumberOfGamesPlayed:
    case UnlockConditionEnum::JourneyLevelReached:  // A level before the first is the first.
      return JourneyState::GoToLevel(std::max(value, 0));
    // A value of 7 makes the game look installed a week ago.
    case UnlockConditionEnum::CohortDay:
      return Corvane::PreferencesEx::SetDateTime("CRV_Application_InstallDate",
                                                 Now().ToUtc() - TimeSpan::FromDays(value));
    // Sessions can only be raised: with progress 3, a value of 10 adds 7, and a value of 3 or less
    // changes nothing.
    case UnlockConditionEnum::SessionNumber:
      // In one step: a session at a time, a large value would hold the game for hours.
      if (const int progress = unlockConditionEvaluator_->GetProgress(league); progress < value)
        GameStats::Get().IncPlayerTotalPlaySessions(TruncateToInt(static_cast<double>(value) - progress));
      return;
  }
  throw std::out_of_range(fmt::format("Unknown unlock condition {}", static_cast<int>(league.UnlockCondition)));
}

void LeaguesDebugHelper::ShowFtue() {
  // The saved value may hold no nag data yet, so an empty record is made before its flag is
  // written.
  if (!leaderboardNagData_->Value()) leaderboardNagData_->Value().emplace();
  leaderboardNagData_->Value()->WasNagUnlockingShown = false;
  if (League* league = savedLeagueData_->Held()) league->IsStarted = false;
  leaderboardNagData_->Save();
}

// The count is kept both in the game state and in the score calculator, so both are set to keep
// them in step.
void LeaguesDebugHelper::SetGamePlayTileCount(int value) {
  GameStates::Get().LeaderboardCollectedTiles = value;
  leaderboardGameScoreCalculator_->SetScoreCollectedInGameplay(value);
}

Task<> LeaguesDebugHelper::OpenLeaderboardViewAsync() {
  const std::optional<League> league = activeLeagueDataProvider_->ActiveLeagueData();
  if (!league) {
    ZentrioLogger::LogError("You need to start the leaderboard event first. There is no active league.",
                            LogContext::Leaderboards);
    co_return;
  }
  co_await OverTheMenu<LeaderboardView>(leaderboardPresenter_->Show(*league), false);
}

Task<> LeaguesDebugHelper::OpenProfileCreationPopupViewAsync() {
  co_await OverTheMenu<ProfileCreationPopupView>(profileCreationPopupPresenter_->TryEditProfile(), true);
}

void LeaguesDebugHelper::LogAppStats() const {
  ZentrioLogger::Log("Log App Stats...", LogContext::Leaderboards);
  ZentrioLogger::Log(fmt::format("TotalDaysAppOpened: {}", appStats_->GetDaysFromGameFirstOpen()),
                     LogContext::Leaderboards);
  ZentrioLogger::Log(fmt::format("TotalGamesPlayed: {}", appStats_->GetTotalGamesPlayed()), LogContext::Leaderboards);
  ZentrioLogger::Log(fmt::format("TotalSessionCount: {}", appStats_->TotalSessionCount()), LogContext::Leaderboards);
  ZentrioLogger::Log(fmt::format("JourneyLevelReached: {}", appStats_->JourneyLevelReached()),
                     LogContext::Leaderboards);
}

Task<> LeaguesDebugHelper::GetRandomBotNameAsync() {
  ZentrioLogger::Log("Log random bot name...", LogContext::Leaderboards);
  // Shared, because the service fills the list in a task that may finish later. It stays empty
  // when there is no address for the names or the list has none.
  const auto names = std::make_shared<std::vector<std::string>>();
  co_await participantDataService_->GenerateBotNames(Random().Next(), 1, names);
  ZentrioLogger::Log(names->empty() ? "Didn't generate the bot name" : "Generated bot name is " + names->front(),
                     LogContext::Leaderboards);
}

Task<> LeaguesDebugHelper::DownloadEventsAsync() {
  ZentrioLogger::Log("Downloading events...", LogContext::Leaderboards);
  if (!leagueManager_) {
    ZentrioLogger::Log("Failed to get league manager.", LogContext::Leaderboards);
    co_return;
  }
  co_await RunLeagueActivation(DownloadEvents(leagueManager_));
}

}  // namespace Kestrel::LeaderboardsModule
