/*
 * Filters each live-operations reply down to usable league events, picks the next one, and caches
 * the feature's remote configuration. OnConfigLoaded stores the events, releases those waiting in
 * WaitForData, then raises EventsKept; the selection runs again on each question, against the
 * current time. The configuration provider works alike: it caches the record first and then tells
 * its listeners.
 */
#include "meta/leagues/core/league_loading.h"

#include "shared/services/logger.h"

namespace Kestrel::LeaderboardsModule {
namespace {

bool IsLeaderboard(const ActivityModel& activity) { return activity.Type == ActivityType::Leaderboard; }

// The earliest start among the event's leaderboard activities, expired ones too.
std::int64_t FirstLeaderboardStart(const EventModel& event) {
  // An event without leaderboard activities keeps this maximum and so sorts last.
  std::int64_t first = std::numeric_limits<std::int64_t>::max();
  for (const ActivityModel& activity : event.RawActivities)
    if (IsLeaderboard(activity)) first = std::min(first, activity.StartAt);
  return first;
}

}  // namespace

LeaguesLiveopsLoader::LeaguesLiveopsLoader(std::shared_ptr<IEventLiveOpsConfigLoader> liveops,
                                           std::shared_ptr<IDateTimeProvider> clock)
    : liveops_(std::move(liveops)), clock_(std::move(clock)) {}

LeaguesLiveopsLoader::LeaguesLiveopsLoader(Container& container)
    : LeaguesLiveopsLoader(container.Resolve<IEventLiveOpsConfigLoader>(), container.Resolve<IDateTimeProvider>()) {}

void LeaguesLiveopsLoader::Initialize() {
  liveops_->ConfigLoadedEvent().Subscribe(*this, &LeaguesLiveopsLoader::OnConfigLoaded);
  // Must follow the subscription, or a reply raised during Init() would be missed.
  liveops_->Init();
}

void LeaguesLiveopsLoader::Dispose() { liveops_->ConfigLoadedEvent().Unsubscribe(*this); }

bool LeaguesLiveopsLoader::IsExpired(const std::optional<std::int64_t>& endAt) const {
  // Without an end, nothing expires. The server's seconds are converted first, so that both sides
  // are UTC times.
  return endAt && FromServerSeconds(*endAt) < clock_->Now().ToUtc();
}

// A reply without events, or no reply at all, keeps no events.
void LeaguesLiveopsLoader::OnConfigLoaded(const std::shared_ptr<EventsCurrentResponse>& response) {
  // Collected apart and then moved in whole, so each reply replaces the earlier events instead of
  // adding to them. An event stays if at least one of its leaderboard activities is unexpired,
  // even when others have run out.
  std::vector<EventModel> kept;
  if (response && response->Events)
    for (const EventModel& event : *response->Events)
      if (event.TypeKey == TypeKey && !IsExpired(event.EndAt) &&
          std::ranges::any_of(event.RawActivities,
                              [this](const ActivityModel& a) { return IsLeaderboard(a) && !IsExpired(a.EndAt); }))
        kept.push_back(event);
  liveopsData_ = std::move(kept);
  // Comes after the events are stored, because WaitForData reads them as soon as it resumes.
  loadingTask_.SetResult(true);
  std::size_t activities = 0;
  for (const EventModel& event : liveopsData_) activities += event.Activities().size();
  ZentrioLogger::Log(fmt::format("League events has been loaded. {} events downloaded with ", liveopsData_.size()) +
                         fmt::format("{} activities in total", activities),
                     LogContext::Leaderboards);
  EventsKept.Raise();
}

std::optional<EventModel> LeaguesLiveopsLoader::SelectNextEvent(const std::vector<EventModel>& events) const {
  const EventModel* next = nullptr;
  for (const EventModel& event : events) {
    // Asked again because an event may have expired since it was kept.
    if (IsExpired(event.EndAt)) continue;
    // The earliest start wins and the lower Id breaks a tie, whatever the reply's order: of (100,
    // Id 7), (100, Id 3) and (50, Id 9) the last is chosen; without it, Id 3.
    if (!next || std::pair(FirstLeaderboardStart(event), event.Id) < std::pair(FirstLeaderboardStart(*next), next->Id))
      next = &event;
  }
  return next ? std::optional(*next) : std::nullopt;
}

Task<std::optional<EventModel>> LeaguesLiveopsLoader::WaitForData() {
  // Which of the two finished does not matter: after a timeout the answer comes from whatever is
  // kept, none before the first reply. A later reply still reaches listeners through EventsKept.
  co_await WhenAny(loadingTask_.GetTask(), AsTask(Seconds(WaitSeconds)));
  co_return GetCachedData();
}

void Liveops::LeaguesConfigDto::Members(JsonMembers& m) {
  m("is_feature_enabled", FeatureEnabled);
  m("nag_ftue_flow", NagFtueFlow);
  m("name_avatar_screen_shown_once", IsNameAvatarScreenShownOnce);
}

LeaguesNagFtueFlowType LeaguesNagFtueFlowTypesMapper::GetEnum(std::string_view text) {
  for (const auto& [name, value] : StringToEnumTypes)
    if (name == text) return value;
  // A text missing from the table is no error.
  return LeaguesNagFtueFlowType::Unknown;
}

std::string LeaguesNagFtueFlowTypesMapper::GetString(LeaguesNagFtueFlowType value) {
  for (const auto& [name, flow] : StringToEnumTypes)
    if (flow == value) return std::string(name);
  return {};
}

LeaguesConfigProvider::LeaguesConfigProvider(Container& container)
    : LeaguesConfigProvider(container.Resolve<Corvane::IRemoteConfig>()) {}

void LeaguesConfigProvider::Initialize() {
  CacheConfig();
  config_->Updated.Subscribe(*this, &LeaguesConfigProvider::CacheConfig);
}

LeaguesNagFtueFlowType LeaguesConfigProvider::GetNagFtueFlowType() const {
  return LeaguesNagFtueFlowTypesMapper::GetEnum(cachedConfig_ ? cachedConfig_->NagFtueFlow.value_or("") : "");
}

void LeaguesConfigProvider::CacheConfig() {
  // A missing record becomes the default one, in which FeatureEnabled is false, so the leagues are
  // off. It is stored before the event because listeners ask IsEnabled() at once.
  cachedConfig_ = config_->Get<Liveops::LeaguesConfigDto>(Liveops::LeaguesConfigDto::RemoteKey)
                      .value_or(Liveops::LeaguesConfigDto());
  OnConfigChanged.Raise();
}

}  // namespace Kestrel::LeaderboardsModule
