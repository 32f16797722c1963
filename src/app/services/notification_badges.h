// Red dots that point a new player at the modes not yet tried: in the lobby on each mode never played, and, in the
// games that follow the tutorial, on the other mode once enough games of the first were played. Which modes were
// played is kept in a file; the run of games after the tutorial lasts until the first return to the lobby.
#pragma once

#include "prelude.h"
#include "shared/palefern/persistence.h"

namespace Kestrel {

struct OnboardingNotificationProgressionDataModel {
  bool HasPlayedClassic = false, HasPlayedJourney = false;

  void Members(JsonMembers& m);
};

struct NotificationProgressionService : StaticState<NotificationProgressionService> {
  static constexpr const char *PROGRESSION_FILE_NAME = "onboarding-notification-progression.json",
                              *DATA_DIRECTORY = "onboarding-notification";

  static void Init();
  // Empty without a file.
  static std::string LoadProgression();
  static void SaveProgression(std::string_view text);

  std::unique_ptr<Palefern::PersistentJsonService> dataService;
};

class NotificationState : public StaticState<NotificationState> {
 public:
  // Loads the record, and makes and saves a new one when there is none or it does not parse.
  void Init();

  static bool HasLoaded() { return Get().progression_.has_value(); }
  static bool IsTutorialSession() { return Get().isTutorialSession_; }
  static bool HasPlayedClassic() { return HasLoaded() && Get().progression_->HasPlayedClassic; }
  static bool HasPlayedJourney() { return HasLoaded() && Get().progression_->HasPlayedJourney; }

  static void SetTutorialSession() { Get().isTutorialSession_ = true; }
  // Counts only during the run of games that the tutorial began.
  static void IncrementPlaySessionsIfTutorial();
  static void ReturnedToLobby();
  static bool ShouldShowNotification(int minPlaySessionsForDot);
  static void SetClassicPlayed();
  static void SetJourneyPlayed();

  static void Load();
  static void Save();

 private:
  bool isTutorialSession_ = false;
  int playSessions_ = 0;
  std::optional<OnboardingNotificationProgressionDataModel> progression_;
};

// Hosts the dots of the two mode buttons of one screen.
class TutorialRedDotNotificationCtrl : public Component {
 public:
  enum class SceneNames { None, SplashScreen, LoadingScreen, MainMenu, Settings, Game, GameUi };

  SceneNames usedInScene = SceneNames::None;
  std::vector<Handle<Node>> notificationObjsClassic, notificationObjsJourney;

 private:
  void OnEnable() override;
  void OnStart() override;
  void ConfigureForLobby() const;
  void ShowInGameNotification() const;
};

// Notes in the game scene which mode is played, and counts the games after the tutorial.
class TutorialRedDotNotificationHandlerCtrl : public Component {
 private:
  void OnCreate() override;
};

}  // namespace Kestrel
