// The leagues' two sources: the league events of the latest live-operations reply, and the feature's record in the
// remote configuration. The loader keeps the events before anyone else hears of a reply, so that a listener of the
// same reply already finds the new league.
#pragma once

#include "kit/core/remote_config.h"
#include "liveops/game/live_ops_events.h"

namespace Kestrel::LeaderboardsModule {

struct ILeaguesLiveopsLoader {
  virtual ~ILeaguesLiveopsLoader() = default;
  // Waits up to WaitSeconds for the first reply, then answers the next league event, if any.
  virtual Task<std::optional<EventModel>> WaitForData() = 0;
  // The next league event among those kept, at once.
  virtual std::optional<EventModel> GetCachedData() = 0;

  // Raised once a reply's league events are kept.
  Event<> EventsKept;
};

class LeaguesLiveopsLoader final : public ILeaguesLiveopsLoader, public IStartable, public IDisposable, public Object {
 public:
  static constexpr std::string_view TypeKey = "leaderboards";
  static constexpr double WaitSeconds = 0.5;

  LeaguesLiveopsLoader(std::shared_ptr<IEventLiveOpsConfigLoader> liveops, std::shared_ptr<IDateTimeProvider> clock);
  explicit LeaguesLiveopsLoader(Container& container);

  // Hears the events loader's replies first, then starts it.
  void Initialize();
  void Start() override { Initialize(); }
  void Dispose() override;

  Task<std::optional<EventModel>> WaitForData() override;
  std::optional<EventModel> GetCachedData() override { return SelectNextEvent(liveopsData_); }
  const std::vector<EventModel>& Kept() const { return liveopsData_; }

 private:
  void OnConfigLoaded(const std::shared_ptr<EventsCurrentResponse>& response);
  bool IsExpired(const std::optional<std::int64_t>& endAt) const;
  std::optional<EventModel> SelectNextEvent(const std::vector<EventModel>& events) const;

  std::shared_ptr<IEventLiveOpsConfigLoader> liveops_;
  std::shared_ptr<IDateTimeProvider> clock_;
  std::vector<EventModel> liveopsData_;
  CompletionSource<bool> loadingTask_;
};

namespace Liveops {

// The record at RemoteKey.
struct LeaguesConfigDto {
  static constexpr std::string_view RemoteKey = "leaderboards_config";

  bool FeatureEnabled = false;
  std::optional<std::string> NagFtueFlow;
  bool IsNameAvatarScreenShownOnce = false;

  void Members(JsonMembers& m);
};

}  // namespace Liveops

enum class LeaguesNagFtueFlowType { Unknown, ProfileCreationPopup, LeaderboardScreen };

struct LeaguesNagFtueFlowTypesMapper {
  // The configuration's texts of the flows.
  static constexpr std::pair<std::string_view, LeaguesNagFtueFlowType> StringToEnumTypes[] = {
      {"name_avatar_screen", LeaguesNagFtueFlowType::ProfileCreationPopup},
      {"leaderboard_screen", LeaguesNagFtueFlowType::LeaderboardScreen}};

  static LeaguesNagFtueFlowType GetEnum(std::string_view text);
  // The first text of the value; empty for one that no text names.
  // The configuration reads the value from its text; nothing in this game asks the way back.
  static std::string GetString(LeaguesNagFtueFlowType value);
};

struct ILeaguesConfig {
  virtual ~ILeaguesConfig() = default;
  // After every read of the record, the first too.
  Event<> OnConfigChanged;
  virtual bool IsEnabled() const = 0;
  virtual LeaguesNagFtueFlowType GetNagFtueFlowType() const = 0;
  virtual bool ShouldShowFtueProfileCreationPopupUntilFilled() const = 0;
};

class LeaguesConfigProvider final : public ILeaguesConfig, public IStartable, public IDisposable, public Object {
 public:
  explicit LeaguesConfigProvider(std::shared_ptr<Corvane::IRemoteConfig> config) : config_(std::move(config)) {}
  explicit LeaguesConfigProvider(Container& container);

  void Initialize();
  void Start() override { Initialize(); }
  void Dispose() override { config_->Updated.Unsubscribe(*this); }

  bool IsEnabled() const override { return cachedConfig_ && cachedConfig_->FeatureEnabled; }
  LeaguesNagFtueFlowType GetNagFtueFlowType() const override;
  bool ShouldShowFtueProfileCreationPopupUntilFilled() const override {
    return cachedConfig_ && !cachedConfig_->IsNameAvatarScreenShownOnce;
  }

 private:
  void CacheConfig();

  std::shared_ptr<Corvane::IRemoteConfig> config_;
  std::optional<Liveops::LeaguesConfigDto> cachedConfig_;
};

}  // namespace Kestrel::LeaderboardsModule
