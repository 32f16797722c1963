/*
 * Turns the running live event into the player's one saved league and moves that league through
 * start, end and completion. LeaguesEventEntryPoint reacts to outside changes, asks LeagueManager
 * for the event's metadata and a built league, then has it saved. LeagueManager writes through
 * SavedLeagueData, whose changes LeagueEndDetector watches to know whether an end still lies
 * ahead. Start and completion are saved before their events are raised, so listeners read the new
 * state; the entry point answers an end or a completion with another try at a new league.
 */
#include "meta/leagues/core/league_lifecycle.h"

#include "engine/di/lifetime_scope.h"
#include "meta/leagues/players/league_analytics.h"
#include "shared/services/logger.h"

namespace Kestrel::LeaderboardsModule {

void SavedLeagueWrapper::Members(JsonMembers& m) { JSON_FIELDS(m, Data, CompletionData); }

// Creates an empty record on the first write, so that a writer can set one field without checking.
// The readers look at the saved value directly and never create one.
SavedLeagueWrapper& SavedLeagueData::Wrapper() {
  if (!saved_->Value()) saved_->Value().emplace();
  return *saved_->Value();
}

// Replaces the league only: the CompletionData of an earlier league stays in the record until the
// next completion overwrites it.
void SavedLeagueData::Save(ActiveLeagueData league) {
  Wrapper().Data = std::move(league);
  saved_->Save();
}

// Despite the name, the league stays in the record, so its EventId can still be compared with the
// running event's. An empty completionData erases the result held before, and the result is saved
// even when there is no league to mark.
void SavedLeagueData::SaveCompletionAndClearActive(std::optional<LeagueCompletionData> completionData) {
  SavedLeagueWrapper& wrapper = Wrapper();
  wrapper.CompletionData = std::move(completionData);
  if (wrapper.Data) wrapper.Data->IsCompleted = true;
  saved_->Save();
}

// The base class is built before the members, so it gets a copy of clock; moving it there would
// leave clock_ null. profiles may be null, and GetBuilder then skips the default profile.
LeagueManager::LeagueManager(std::shared_ptr<IDateTimeProvider> clock, std::shared_ptr<ILeaguesLiveopsLoader> loader,
                             std::shared_ptr<Bots::ILeaguesBotsDataFactory> bots,
                             std::shared_ptr<SavedLeagueData> saved,
                             std::shared_ptr<ILeaguesPlayerDataSaveManager> player,
                             std::shared_ptr<IProfileCreator> profiles,
                             std::shared_ptr<const IConverter<EventActivity, RemoteLeagueMetadata>> converter)
    : BaseLiveOpsEventManager(clock, std::move(converter)),
      clock_(std::move(clock)),
      loader_(std::move(loader)),
      bots_(std::move(bots)),
      saved_(std::move(saved)),
      player_(std::move(player)),
      profiles_(std::move(profiles)) {}

LeagueManager::LeagueManager(Container& container)
    : LeagueManager(container.Resolve<IDateTimeProvider>(), container.Resolve<ILeaguesLiveopsLoader>(),
                    container.Resolve<Bots::ILeaguesBotsDataFactory>(), container.Resolve<SavedLeagueData>(),
                    container.Resolve<ILeaguesPlayerDataSaveManager>(), container.TryResolve<IProfileCreator>(),
                    container.Resolve<IConverter<EventActivity, RemoteLeagueMetadata>>()) {}

std::shared_ptr<ILeagueManager> LeagueManager::GetLeagueManager() {
  return LifetimeScope::Root().Resolve<ILeagueManager>();
}

// Builds from tier 0 of the event. metadata is taken by value so that it lives in the coroutine:
// data is obtained from it and read again after the wait for the bots.
Task<ActiveLeagueData::Builder> LeagueManager::GetBuilder(RemoteLeagueMetadata metadata) {
  if (profiles_) profiles_->CreateDefault();
  const LeagueTierId tier{0};
  // Keeps the low 32 bits of the ticks as the bots' seed: 4294967301 ticks, which is 2^32 + 5,
  // give 5. Going through the unsigned type makes the wrap explicit; the seed can be negative.
  const int seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(clock_->Now().ticks));
  const LeagueTierMetadata* data = metadata.GetTierData(tier);
  // Checked before any bot is made. During an activation the exception ends in
  // RunLeagueActivation, and nothing has been saved over the held league.
  if (!data || data->Bots().empty()) throw std::invalid_argument("The league has no bots to play against");
  std::vector<Bots::LeagueBotIdentityParameters> bots =
      co_await bots_->Create(data->Bots(), seed, data->BotParameters());
  ActiveLeagueData::Builder builder = ActiveLeagueData::FromTier(tier);
  builder.WithNextTier(metadata.GetNextTier(tier))
      .WithPreviousTier(metadata.GetPreviousTier(tier))
      .WithColor(data->Color())
      .WithColorProbabilities(data->ColorProbabilities())
      .WithRewards(data->Rewards())
      .WithBots(std::move(bots));
  // A tier without a demotion or promotion zone leaves that limit unset in the builder; place is
  // used only when the call answers true.
  if (int place = 0; data->TryGetDemotionZone(place)) builder.DemoteBelow(place);
  if (int place = 0; data->TryGetPromotionZone(place)) builder.PromoteAbove(place);
  co_return builder;
}

void LeagueManager::SaveAsActive(ActiveLeagueData league) {
  // The pointer is valid only until the next write, so the held id is copied out before Save.
  // league.EventId is likewise read before league is moved.
  const ActiveLeagueData* held = saved_->Peek();
  player_->TieScoreTo(league.EventId, held ? std::optional(held->EventId) : std::nullopt);
  saved_->Save(std::move(league));
}

void LeagueManager::StartCurrentLeague() {
  std::optional<ActiveLeagueData> league = saved_->Load();
  // Changes a copy, so the flag counts only once Save has written it. Without a saved league
  // value() throws std::bad_optional_access, and nothing is written or raised.
  league.value().IsStarted = true;
  saved_->Save(std::move(*league));
  LeagueStarted.Raise();
}

// The event comes last because PrepareNewLeague listens to it: were the completed flag not yet
// saved, it would take a started league for one still going and return.
void LeagueManager::CompleteCurrentLeague(std::optional<LeagueCompletionData> completionData) {
  saved_->SaveCompletionAndClearActive(std::move(completionData));
  player_->ClearScore();
  LeagueCompleted.Raise();
}

LeaguesEventEntryPoint::LeaguesEventEntryPoint(std::shared_ptr<ILeaguesLiveopsLoader> loader,
                                               std::shared_ptr<ILeagueStateProvider> state,
                                               std::shared_ptr<ILeagueManager> manager,
                                               std::shared_ptr<ILeaguesAnalytics> analytics,
                                               std::shared_ptr<ILeaguesConfig> config,
                                               std::shared_ptr<IProfileCreator> profiles)
    : loader_(std::move(loader)),
      state_(std::move(state)),
      manager_(std::move(manager)),
      analytics_(std::move(analytics)),
      config_(std::move(config)),
      profiles_(std::move(profiles)) {}

LeaguesEventEntryPoint::LeaguesEventEntryPoint(Container& container)
    : LeaguesEventEntryPoint(container.Resolve<ILeaguesLiveopsLoader>(), container.Resolve<ILeagueStateProvider>(),
                             container.Resolve<ILeagueManager>(), container.Resolve<ILeaguesAnalytics>(),
                             container.Resolve<ILeaguesConfig>(), container.TryResolve<IProfileCreator>()) {}

void LeaguesEventEntryPoint::Initialize() {
  if (profiles_ && manager_->HasLeagueData()) profiles_->CreateDefault();
  loader_->EventsKept.Subscribe(*this, &LeaguesEventEntryPoint::PrepareNewLeague);
  manager_->LeagueEnded.Subscribe(*this, &LeaguesEventEntryPoint::PrepareNewLeague);
  manager_->LeagueCompleted.Subscribe(*this, &LeaguesEventEntryPoint::PrepareNewLeague);
  config_->OnConfigChanged.Subscribe(*this, &LeaguesEventEntryPoint::PrepareNewLeague);
}

void LeaguesEventEntryPoint::Dispose() {
  loader_->EventsKept.Unsubscribe(*this);
  manager_->LeagueEnded.Unsubscribe(*this);
  manager_->LeagueCompleted.Unsubscribe(*this);
  config_->OnConfigChanged.Unsubscribe(*this);
}

void LeaguesEventEntryPoint::PrepareNewLeague() {
  // One activation at a time; a trigger that arrives while one runs is dropped, not queued.
  if (leaguePreparationTask_ && !leaguePreparationTask_.IsDone()) return;
  if (!state_->IsEnabled()) return;
  // IsActive() must come first, as IsStarted() needs a saved league. A started league blocks a new
  // one until it is completed, even past its end; an unstarted one may be replaced.
  if (state_->IsActive() && state_->IsStarted() && !state_->IsCompleted()) return;
  leaguePreparationTask_ = ActivateNewLeague();
}

// The steps are awaited inside the try, so that their exception surfaces here; after the log,
// control falls through to the final false.
Task<bool> RunLeagueActivation(Task<> steps) {
  try {
    co_await std::move(steps);
    co_return true;
  } catch (...) {
    ZentrioLogger::LogError("No league was made: " + Describe(std::current_exception()), LogContext::Leaderboards);
  }
  co_return false;
}

Task<> LeaguesEventEntryPoint::ActivateNewLeague() {
  // One that ended unstarted is still closed.
  if (!co_await RunLeagueActivation(MakeNewLeague())) CompleteActiveLeague();
}

Task<> LeaguesEventEntryPoint::MakeNewLeague() {
  const std::optional<RemoteLeagueMetadata> metadata = co_await manager_->GetRemoteActiveMetadata();
  if (!metadata) {
    // With no event, nothing will replace the held league, so one that ended unstarted is closed
    // here.
    CompleteActiveLeague();
    co_return;
  }
  // One event gives one league: if the held league has the same id, completed or not, it is kept
  // rather than rebuilt with new bots.
  if (const auto saved = manager_->LoadActiveLeague(); saved && saved->EventId == metadata->EventId) co_return;
  // Built in full before the save, so a failure here leaves the held league as it was.
  const ActiveLeagueData league = co_await manager_->PrepareNewLeague(*metadata);
  manager_->SaveAsActive(league);
  if (manager_->TryLoadCompletionData()) analytics_->LogEventStart(league.EventId, league.ConfigRef);
}

void LeaguesEventEntryPoint::CompleteActiveLeague() {
  // IsActive() guards the questions after it, which need a saved league. The saved result is
  // loaded and handed back because completing overwrites it: passing none would erase it.
  if (state_->IsActive() && !state_->IsStarted() && state_->HasEnded() && !state_->IsCompleted())
    manager_->CompleteCurrentLeague(manager_->TryLoadCompletionData());
}

LeagueEndDetector::LeagueEndDetector(std::shared_ptr<SavedLeagueData> saved,
                                     std::shared_ptr<ILeagueStateProvider> state,
                                     std::shared_ptr<ILeagueManager> manager)
    : saved_(std::move(saved)), state_(std::move(state)), manager_(std::move(manager)) {}

LeagueEndDetector::LeagueEndDetector(Container& container)
    : LeagueEndDetector(container.Resolve<SavedLeagueData>(), container.Resolve<ILeagueStateProvider>(),
                        container.Resolve<ILeagueManager>()) {}

void LeagueEndDetector::Initialize() { saved_->Changed().Subscribe(*this, &LeagueEndDetector::OnActiveLeagueChanged); }

void LeagueEndDetector::OnActiveLeagueChanged() {
  // A league that has already ended when it changes gives false, so Tick() does not announce it.
  waitForEnd_ = state_->IsEnabled() && state_->IsActive() && !state_->HasEnded();
}

void LeagueEndDetector::Tick() {
  if (!waitForEnd_) return;
  if (!state_->IsEnabled() || !state_->IsActive()) {
    waitForEnd_ = false;
  } else if (state_->HasEnded()) {
    // Cleared before the announcement: a listener may save a league, which sets the flag again
    // through OnActiveLeagueChanged, and clearing it afterwards would lose that.
    waitForEnd_ = false;
    manager_->EndCurrentLeague();
  }
}

}  // namespace Kestrel::LeaderboardsModule
