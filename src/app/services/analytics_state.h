// What the game's analytics remember between events, for a game, a session or the whole installation, and the services
// through which injected code reaches them.
#pragma once

#include "kit/analytics/event.h"
#include "prelude.h"
#include "shared/services/analytics_services.h"

namespace Corvane {
class Analytics;
class RemoteConfig;
class StorageContainer;
}  // namespace Corvane

namespace Kestrel {

namespace Tracking = Corvane::Tracking;

struct AnalyticsState : StaticState<AnalyticsState> {
  static constexpr const char* ScreenNameMainMenu = "Lobby";
  static constexpr const char* ScreenNameClassic = "Classic";
  static constexpr const char* ScreenNameDaily = "Daily";
  static constexpr const char* ScreenNameJourney = "Map";
  static constexpr const char* ScreenNameJourneyAwards = "Journey_Awards_Screen";
  static constexpr const char* ScreenNameJourneyPopup = "Event_Popup";
  static constexpr const char* ScreenNameSettings = "Settings";
  static constexpr const char* ScreenNameReview = "Review";
  static constexpr const char* ScreenNameGame = "Game_Screen";
  static constexpr const char* ScreenNameSplash = "Splash_Screen";
  static constexpr const char* ScreenNameTutorial = "Tutorial";
  static constexpr const char* ScreenNamePowerupHint = "Powerup_Hint";
  static constexpr const char* AnalyticsPreferencesKey = "analytics";
  static constexpr const char* ArgumentType_ScreenElement = "screen_element";
  static constexpr const char* ArgumentType_Amount = "amount";
  static constexpr const char* ArgumentType_PowerupType = "powerup_type";
  static constexpr const char* ArgumentValue_Click = "click";
  static constexpr const char* ArgumentValue_Close = "close";
  static constexpr const char* ArgumentValue_RewardVideo = "reward_video";

  static void ResetBeforeGame() { ResetAll(); }
  static void ResetAfterGame() { ResetAll(); }
  static void ResetAll() { Get().TriggeredGameStartEvent = false; }

  // Counters and once-only flags are preferences, saved at each change.
  static int GetCounter(std::string_view key, int defaultValue);
  static void SetCounter(std::string_view key, int value);
  static void SetAnalyticsEventWasTriggered(std::string_view name);
  static bool WasAnalyticsEventTriggered(std::string_view name);

  // A name that is no scene's stays as it is.
  static std::string SceneNameToEventName(std::string_view sceneName);
  // The current game mode, as events name it.
  static std::string GameType();

  std::string PreviousScreenShown = ScreenNameSplash;  // The "source" of the next screen.
  bool TriggeredGameStartEvent = false;
};

struct SetPreviousScreenNameCmd {
  static void Execute(std::string screenName) { AnalyticsState::Get().PreviousScreenShown = std::move(screenName); }
};

class QuendrixAnalytics : public IQuendrixAnalytics {
 public:
  explicit QuendrixAnalytics(Container& container);

  Label SubGame() const override;
  void LogEvent(Tracking::Event event) override;
  void LogEvent(std::string name, Label argumentType, Label argumentValue, Label gameType, Label screenName,
                Payload payload) override;
  void LogScreenShown(Tracking::Event event) override;
  void LogScreenShown(Label screenName, Label argumentType, Label argumentValue, Payload payload) override;
  void LogScreenInteraction(Label screenName, Label argumentValue, Label subgame, Payload payload) override;

 private:
  std::shared_ptr<Corvane::Analytics> analytics_;
};

class SessionStorageManager : public ISessionStorageManager {
 public:
  explicit SessionStorageManager(Container& container);

  int GetLobbyViewCount() const override;
  void IncrementLobbyViewCounter() override;
  int GetGameStartsCount() const override;
  void IncrementGameStartsCounter() override;

 private:
  std::shared_ptr<Corvane::StorageContainer> storage_;
};

// The counts at which each numbered event also goes to the attribution service.
struct IncentEvents {
  std::vector<int> GameEndLumivo, JourneyGameEnd, JourneyLevelWon;

  void Members(JsonMembers& m);
};

// These only answer whether the count is listed; the caller sends.
struct IIncentAnalytics {
  virtual ~IIncentAnalytics() = default;
  virtual bool TryLogGameEndLumivo(int value) const = 0;
  virtual bool TryLogJourneyGameEnd(int value) const = 0;
  virtual bool TryLogJourneyLevelWon(int value) const = 0;
};

class IncentAnalytics : public Object, public IIncentAnalytics {
 public:
  explicit IncentAnalytics(Container& container);
  // Null outside the game scene.
  static std::shared_ptr<IIncentAnalytics> GetIncentAnalytics();

  bool IsValid() const { return events_.has_value(); }
  bool TryLogGameEndLumivo(int value) const override { return Lists(&IncentEvents::GameEndLumivo, value); }
  bool TryLogJourneyGameEnd(int value) const override { return Lists(&IncentEvents::JourneyGameEnd, value); }
  bool TryLogJourneyLevelWon(int value) const override { return Lists(&IncentEvents::JourneyLevelWon, value); }

 private:
  void ReadEvents();
  bool Lists(std::vector<int> IncentEvents::* list, int value) const;

  std::shared_ptr<Corvane::RemoteConfig> remoteConfig_;
  std::optional<IncentEvents> events_;
};

}  // namespace Kestrel
