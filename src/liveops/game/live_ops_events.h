// The game's side of live-operations events: a loader that refreshes the server's list of current events, converters
// that turn one event and one of its activities into the game's record of that kind, and a manager base that picks the
// current or next activity and builds the stored event from it. Only the leagues use it. Server times are Unix
// seconds in UTC; an activity without an end runs until the largest date.
#pragma once

#include "kit/core/lifecycle.h"
#include "liveops/game/live_ops_service.h"
#include "liveops/game/unlock_condition.h"
#include "shared/shell/date_time_provider.h"
#include "shared/shell/utilities.h"

namespace Kestrel {

using Corvane::IAppLifecycleHelper;
using Corvane::LiveOps::ActivityModel;
using Corvane::LiveOps::ActivityType;
using Corvane::LiveOps::EventModel;
using Corvane::LiveOps::EventsCurrentResponse;
using LeaderboardsModule::Data::UnlockConditionEnum;

// What a converter produces: one activity of one event, with the event's unlock rule. Times are UTC.
struct BaseLiveOpsEventMetadata {
  int EventId = 0;
  std::string ConfigRef;
  DateTime StartAt, EndAt;
  UnlockConditionEnum UnlockCondition = UnlockConditionEnum::NumberOfGamesPlayed;
  int UnlockValue = 0;
};

// The stored event. Its dates are local, so that they are saved with their offset; compare them through ToUtc().
struct BaseLiveOpsEventData {
  DateTime StartDate, EndDate;
  int EventId = 0;
  std::string ConfigRef;
  UnlockConditionEnum UnlockCondition = UnlockConditionEnum::NumberOfGamesPlayed;
  int UnlockValue = 0;
  bool IsStarted = false, IsCompleted = false;  // The owning feature's to set.

  void Members(JsonMembers& m);

  template <class TData, class Self>
  class BaseLiveOpsEventDataBuilder {
   public:
    explicit BaseLiveOpsEventDataBuilder(TData target) : target_(std::move(target)) {}
    virtual ~BaseLiveOpsEventDataBuilder() = default;

    Self& BeginsAt(DateTime start) { return Set(target_.StartDate, start.ToUtc().ToLocal()); }
    Self& EndsAt(DateTime end) { return Set(target_.EndDate, end.ToUtc().ToLocal()); }
    Self& WithUnlockConditions(UnlockConditionEnum condition, int value) {
      target_.UnlockCondition = condition;
      return Set(target_.UnlockValue, value);
    }
    Self& AsPartOfEvent(int eventId) { return Set(target_.EventId, eventId); }
    Self& WithConfigRef(std::string configRef) { return Set(target_.ConfigRef, std::move(configRef)); }
    TData Create() {
      BeforeCreate();
      return target_;
    }

   protected:
    virtual void BeforeCreate() {}
    template <class Field, class Value>
    Self& Set(Field& field, Value value) {
      field = std::move(value);
      return static_cast<Self&>(*this);
    }

    TData target_;
  };
};

template <class TResponse>
class BaseLiveOpsConfigLoader : public Object {
 public:
  static constexpr double RequestCallCooldownInSeconds = 120;
  static constexpr double InitializationWaitSeconds = 2;

  BaseLiveOpsConfigLoader(std::shared_ptr<ILiveOpsService> liveOps, std::shared_ptr<IAppLifecycleHelper> lifecycle,
                          std::shared_ptr<IDateTimeProvider> clock)
      : LiveOps(std::move(liveOps)), lifecycle_(std::move(lifecycle)), clock_(std::move(clock)) {}

  // A reply may be none at all.
  using Reply = std::shared_ptr<TResponse>;

  // Raised once per reply, after it is kept.
  Event<Reply> ConfigLoaded;

  void Init() {
    lifecycle_->OnApplicationPauseEvent.Subscribe(*this, [this](bool paused, float) {
      if (!paused) CheckRequest(false);
    });
    lifecycle_->OnApplicationFocusEvent.Subscribe(*this, [this](bool focus) {
      if (focus) CheckRequest(false);
    });
    CheckRequest(false);
    if (const Task<bool> initialized = LiveOps->InitializedTcs(); !initialized.IsDone())
      initialized.WhenDone([this, alive = GetLiveness()] {
        if (alive) CheckRequest(true);
      });
  }
  void Dispose() {
    lifecycle_->OnApplicationPauseEvent.Unsubscribe(*this);
    lifecycle_->OnApplicationFocusEvent.Unsubscribe(*this);
  }

 protected:
  virtual Task<Reply> MakeRequest() = 0;

  std::shared_ptr<ILiveOpsService> LiveOps;

 private:
  // Only a request that is still running holds the next one back: a failed one must not end the refreshing.
  void CheckRequest(bool force) {
    if (activeRequest_ && !activeRequest_.IsDone()) return;
    if (force || (clock_->Now().ToUtc() - lastResponseTime_).TotalSeconds() > RequestCallCooldownInSeconds)
      activeRequest_ = RequestCall();
  }
  Task<> RequestCall() {
    co_await WhenAny(LiveOps->InitializedTcs(), AsTask(Seconds(InitializationWaitSeconds)));
    Reply response = co_await MakeRequest();
    lastResponseTime_ = clock_->Now().ToUtc();
    ConfigLoaded.Raise(std::move(response));
  }

  std::shared_ptr<IAppLifecycleHelper> lifecycle_;
  std::shared_ptr<IDateTimeProvider> clock_;
  DateTime lastResponseTime_ = DateTime::Min();
  Task<> activeRequest_;
};

struct IEventLiveOpsConfigLoader {
  virtual ~IEventLiveOpsConfigLoader() = default;
  virtual Event<std::shared_ptr<EventsCurrentResponse>>& ConfigLoadedEvent() = 0;
  virtual void Init() = 0;
};

class EventLiveOpsConfigLoader final : public BaseLiveOpsConfigLoader<EventsCurrentResponse>,
                                       public IEventLiveOpsConfigLoader {
 public:
  using BaseLiveOpsConfigLoader::BaseLiveOpsConfigLoader;
  explicit EventLiveOpsConfigLoader(Container& container);

  Event<Reply>& ConfigLoadedEvent() override { return ConfigLoaded; }
  void Init() override { BaseLiveOpsConfigLoader::Init(); }

 protected:
  Task<Reply> MakeRequest() override { return LiveOps->LoadEvents(); }
};

template <class TIn, class TOut>
struct IConverter {
  virtual ~IConverter() = default;
  virtual TOut Convert(const TIn& input) const = 0;
};

// One event and one of its activities.
using EventActivity = std::pair<const EventModel&, const ActivityModel&>;

// The UTC instant of a server time.
DateTime FromServerSeconds(std::int64_t seconds);
// The end of an activity: the largest date when it has none.
DateTime ActivityEnd(const ActivityModel& activity);
// Reads an event's parameters payload; throws std::invalid_argument or std::out_of_range when it does not read.
LeaderboardsModule::Data::LeaderboardEventSettingsPayloadData ConvertParametersPayload(const std::string& payload);

// One event and one of its activities, converted into the game's record of that kind from the activity's model of
// that kind.
template <class TMetadata, class TModel>
class BaseLiveOpsEventConverter : public IConverter<EventActivity, TMetadata> {
 public:
  // Throws std::invalid_argument when the activity has no model of this kind or its event's parameters do not read.
  TMetadata Convert(const EventActivity& input) const override {
    const auto& [event, activity] = input;
    const TModel* model = SelectModel(activity);
    if (!model)
      throw std::invalid_argument(
          fmt::format("Received {} model but expected {}", EnumName(activity.Type), EnumName(ActivityType())));
    const auto payload = ConvertParametersPayload(event.ParametersModel.Payload.text);
    return Construct({event.Id, activity.ConfigRef, FromServerSeconds(activity.StartAt), ActivityEnd(activity),
                      payload.UnlockCondition(), payload.UnlockValue},
                     *model);
  }

 protected:
  virtual Corvane::LiveOps::ActivityType ActivityType() const = 0;
  virtual TMetadata Construct(BaseLiveOpsEventMetadata base, const TModel& model) const = 0;
  // The activity's model of this kind; null when it has none.
  virtual const TModel* SelectModel(const ActivityModel& activity) const = 0;
};

// Picks the current or next activity of one kind and tells whether it has started or ended.
template <class TData, class TMetadata>
class BaseLiveOpsEventManager {
 public:
  BaseLiveOpsEventManager(std::shared_ptr<IDateTimeProvider> clock,
                          std::shared_ptr<const IConverter<EventActivity, TMetadata>> converter)
      : clock_(std::move(clock)), converter_(std::move(converter)) {}
  virtual ~BaseLiveOpsEventManager() = default;

  // Fetches fresh; none when the activity has not started yet.
  Task<std::optional<TMetadata>> GetRemoteActiveMetadata() {
    const std::optional<EventModel> event = co_await LoadEventModel();
    std::optional<TMetadata> metadata = GetActiveOrFutureMetadata(event);
    if (metadata && !HasEventStarted(*metadata)) co_return std::nullopt;
    co_return metadata;
  }
  bool IsNextEventAvailable() {
    const std::optional<TMetadata> metadata = GetActiveOrFutureMetadata(GetCachedEventModel());
    return metadata && HasEventStarted(*metadata) && !HasEventEnded(*metadata);
  }

  // The earliest activity of this kind that has not expired; the first sent wins a tie.
  std::optional<TMetadata> GetActiveOrFutureMetadata(const std::optional<EventModel>& event) const {
    if (!event) return std::nullopt;
    std::optional<ActivityModel> first;
    for (const ActivityModel& activity : event->Activities())
      if (activity.Type == SupportedType() && IsActivityNotExpired(activity) &&
          (!first || activity.StartAt < first->StartAt))
        first = activity;
    if (!first) return std::nullopt;
    return converter_->Convert({*event, *first});
  }
  // An end equal to now has expired.
  bool IsActivityNotExpired(const ActivityModel& activity) const {
    return !activity.EndAt || Now() < FromServerSeconds(*activity.EndAt);
  }
  bool HasEventStarted(const BaseLiveOpsEventMetadata& metadata) const { return metadata.StartAt <= Now(); }
  bool HasEventEnded(const BaseLiveOpsEventMetadata& metadata) const { return metadata.EndAt <= Now(); }

  // The stored event of `metadata`: the kind's own builder, given the event's id, dates, reference and unlock rule.
  Task<TData> PrepareNewEvent(TMetadata metadata) {
    typename TData::Builder builder = co_await GetBuilder(metadata);
    co_return builder.AsPartOfEvent(metadata.EventId)
        .BeginsAt(metadata.StartAt)
        .EndsAt(metadata.EndAt)
        .WithConfigRef(metadata.ConfigRef)
        .WithUnlockConditions(metadata.UnlockCondition, metadata.UnlockValue)
        .Create();
  }

 protected:
  virtual ActivityType SupportedType() const = 0;
  virtual Task<std::optional<EventModel>> LoadEventModel() = 0;
  virtual std::optional<EventModel> GetCachedEventModel() = 0;
  // The kind's builder, filled with what only that kind has.
  virtual Task<typename TData::Builder> GetBuilder(TMetadata metadata) = 0;

  DateTime Now() const { return clock_->Now().ToUtc(); }

 private:
  std::shared_ptr<IDateTimeProvider> clock_;
  std::shared_ptr<const IConverter<EventActivity, TMetadata>> converter_;
};

enum class LiveOpsEventType { LeaderBoards, GoldenTile };

// The league points of one game that a record has taken in, the game known by the moment it started. A game's points
// reach two records, each written alone, after which its save is cleared: a kill between those writes brings the
// game back, and each record then takes only what it has not taken yet.
struct BankedGamePoints {
  std::int64_t GameStartedTimestamp = 0;
  int Points = 0;

  // The points, of the `collected` of the game that started at `game`, not taken yet; from then on they are taken. A
  // game with no start (0) is not known again.
  int Take(std::int64_t game, int collected);
  void Members(JsonMembers& m);
};

// The league tiles collected since the lobby's side button last showed them fly in.
struct LeaguesAccumulationData {
  static constexpr std::string_view Key = "leagues_accumulation_data";

  int TilesAccumulatedSinceLastAnimation = 0;
  std::optional<BankedGamePoints> BankedGame;

  void Members(JsonMembers& m);
};

struct ILiveOpsEventStateChangedListener {
  virtual ~ILiveOpsEventStateChangedListener() = default;
  virtual void OnAnyLiveOpsEventStateChanged() = 0;
};

// Tells the lobby's listeners, in the order they registered, when a league starts or completes.
class LiveOpsEventStateChangeRegistry final : public BaseRegistry<std::shared_ptr<ILiveOpsEventStateChangedListener>>,
                                              public Object {
 public:
  // Both events take no arguments; the subscriptions end with the registry.
  void Initialize(Event<>& started, Event<>& completed);

 private:
  void Notify();
};

// Which live-operations event kinds the lobby shows side buttons for.
struct IVisibleLiveOpsEventTypesProvider {
  virtual ~IVisibleLiveOpsEventTypesProvider() = default;
  // Appends to what the caller has.
  virtual void FillWithEvents(std::vector<LiveOpsEventType>& output) = 0;
};

}  // namespace Kestrel
