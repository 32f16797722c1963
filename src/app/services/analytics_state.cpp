/*
 * Keeps what analytics events need to know between sends, and passes finished events to the kit.
 * Once-only flags are ordinary integer preferences under a prefixed key, so they share the path of
 * the counters. The session counts live in the storage container and are loaded afresh for every
 * increment. The incentive lists come from remote config, are read when the service is built and
 * again at each update, and only answer whether a number is listed.
 */
#include "app/services/analytics_state.h"

#include "engine/di/lifetime_scope.h"
#include "gameplay/core/game_states.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/names.h"
#include "kit/core/remote_config.h"
#include "kit/core/storage.h"
#include "platform/application.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

constexpr std::string_view kLobbyViewsKey = "LobbyViews", kGameStartsKey = "GameStarts";

// A count read from its file stops at the top of its range.
int OneMore(int count) { return count == std::numeric_limits<int>::max() ? count : count + 1; }

// The prefix keeps a flag apart from a plain counter of the same name: flag "x" is stored as the
// application identifier followed by "-analytics-x". Changing any part of the format makes flags
// that are already saved read as not triggered.
std::string FlagKey(std::string_view name) {
  return fmt::format("{}-{}-{}", Platform::kAppIdentifier, AnalyticsState::AnalyticsPreferencesKey, name);
}

}  // namespace

int AnalyticsState::GetCounter(std::string_view key, int defaultValue) {
  return Preferences::GetInt(key, defaultValue);
}

void AnalyticsState::SetCounter(std::string_view key, int value) {
  Preferences::SetInt(key, value);
  Preferences::Save();
}

void AnalyticsState::SetAnalyticsEventWasTriggered(std::string_view name) { SetCounter(FlagKey(name), 1); }
// A flag that was never written reads as the default 0, and nothing but 1 counts as triggered.
bool AnalyticsState::WasAnalyticsEventTriggered(std::string_view name) { return GetCounter(FlagKey(name), 0) == 1; }

std::string AnalyticsState::SceneNameToEventName(std::string_view sceneName) {
  // A partial match, tested first: any scene whose name contains the main menu's is reported as
  // "Lobby", even if it would also equal one of the names below, which must match exactly.
  if (Contains(sceneName, SceneNames::MainMenu)) return ScreenNameMainMenu;
  if (sceneName == SceneNames::Game) return ScreenNameGame;
  if (sceneName == SceneNames::Splash) return ScreenNameSplash;
  return std::string(sceneName);
}

std::string AnalyticsState::GameType() { return EnumName(GameStates::Get().GameMode()); }

QuendrixAnalytics::QuendrixAnalytics(Container& container) : analytics_(container.Resolve<Corvane::Analytics>()) {}

Tracking::Label QuendrixAnalytics::SubGame() const { return analytics_->Subgame; }
void QuendrixAnalytics::LogEvent(Tracking::Event event) { analytics_->LogEvent(std::move(event)); }
void QuendrixAnalytics::LogScreenShown(Tracking::Event event) { analytics_->LogScreenShown(std::move(event)); }

void QuendrixAnalytics::LogEvent(std::string name, Label argumentType, Label argumentValue, Label gameType,
                                 Label screenName, Payload payload) {
  analytics_->LogEvent(name, argumentType, argumentValue, gameType, screenName, payload);
}

void QuendrixAnalytics::LogScreenShown(Label screenName, Label argumentType, Label argumentValue, Payload payload) {
  analytics_->LogScreenShown(screenName, argumentType, argumentValue, payload);
}

// The game type is read from the kit at the time of the call, and a missing subgame is filled from
// the kit as well, so a caller passes one only to override it.
void QuendrixAnalytics::LogScreenInteraction(Label screenName, Label argumentValue, Label subgame, Payload payload) {
  LogEvent({.Name = Corvane::AnalyticEvents::ScreenInteraction,
            .GameType = analytics_->GameType,
            .ScreenName = screenName,
            .ArgumentType = AnalyticsState::ArgumentType_ScreenElement,
            .ArgumentValue = argumentValue,
            .Subgame = subgame ? subgame : SubGame(),
            .Payload = payload});
}

SessionStorageManager::SessionStorageManager(Container& container)
    : storage_(container.Resolve<Corvane::StorageContainer>()) {}

int SessionStorageManager::GetLobbyViewCount() const { return storage_->Load(kLobbyViewsKey, 0); }
// LiveOpsTriggers reads the count back straight after this call, so the storage must return the
// new value even while its background save is still under way.
void SessionStorageManager::IncrementLobbyViewCounter() {
  storage_->SaveInBackground(kLobbyViewsKey, OneMore(GetLobbyViewCount()));
}
int SessionStorageManager::GetGameStartsCount() const { return storage_->Load(kGameStartsKey, 0); }
void SessionStorageManager::IncrementGameStartsCounter() {
  storage_->SaveInBackground(kGameStartsKey, OneMore(GetGameStartsCount()));
}

// These keys must match the JSON under "incent_events" in remote config; renaming a field is
// harmless, renaming a key is not.
void IncentEvents::Members(JsonMembers& m) {
  m("game_end_lumivo", GameEndLumivo);
  m("journey_game_end", JourneyGameEnd);
  m("journey_level_won", JourneyLevelWon);
}

IncentAnalytics::IncentAnalytics(Container& container) : remoteConfig_(container.Resolve<Corvane::IRemoteConfig>()) {
  // Subscribing before the first read leaves no gap in which an update could be missed.
  remoteConfig_->Updated.Subscribe(*this, &IncentAnalytics::ReadEvents);
  ReadEvents();
}

std::shared_ptr<IIncentAnalytics> IncentAnalytics::GetIncentAnalytics() {
  if (!IsInGameQry::Execute() || !LifetimeScope::HasRoot()) return nullptr;
  return LifetimeScope::Current().TryResolve<IIncentAnalytics>();
}

void IncentAnalytics::ReadEvents() { events_ = remoteConfig_->Get<IncentEvents>("incent_events"); }

// The member pointer picks the list, so the three TryLog methods share one test. Without a config
// the answer is false; with a list of 1, 5 and 10, the value 5 is listed and 6 is not.
bool IncentAnalytics::Lists(std::vector<int> IncentEvents::* list, int value) const {
  return events_ && std::ranges::count((*events_).*list, value) > 0;
}

}  // namespace Kestrel
