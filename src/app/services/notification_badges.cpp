#include "app/services/notification_badges.h"

#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "shared/data/config_providers.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

GameModes ModeAfterTutorial() {
  const std::string& mode = CurrentConfig<OnboardingConfig>()->modeAfterTutorial;
  if (EqualsIgnoreCase(mode, "classic")) return GameModes::Classic;
  if (EqualsIgnoreCase(mode, "journey")) return GameModes::Journey;
  return GameModes::None;
}

int RequiredPlaySessions() {
  const auto config = CurrentConfig<OnboardingConfig>();
  return ModeAfterTutorial() == GameModes::Journey ? config->showNotificationBadgeAfterJourneyGames
                                                   : config->showNotificationBadgeAfterClassicGames;
}

// Only switches on: a badge goes away with its screen.
void ShowAll(const std::vector<Handle<Node>>& badges) {
  for (const Handle<Node>& badge : badges)
    if (badge) badge->SetActive(true);
}

}  // namespace

void OnboardingNotificationProgressionDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, HasPlayedClassic, HasPlayedJourney);
}

void NotificationProgressionService::Init() {
  if (!Get().dataService)
    Get().dataService = std::make_unique<Palefern::PersistentJsonService>(DATA_DIRECTORY, PROGRESSION_FILE_NAME);
}

std::string NotificationProgressionService::LoadProgression() {
  if (Get().dataService) return Get().dataService->LoadData();
  Log::Error("_progressionDataService is null");
  return "";
}

void NotificationProgressionService::SaveProgression(std::string_view text) {
  if (Get().dataService) return Get().dataService->SaveData(text);
  Log::Error("_dataService is null");
}

void NotificationState::Init() {
  NotificationProgressionService::Init();
  Load();
  if (progression_) return;
  progression_.emplace();
  Save();
}

void NotificationState::Load() {
  if (Get().progression_) return;
  const std::string text = NotificationProgressionService::LoadProgression();
  if (text.empty()) return;
  try {
    Get().progression_ = ParseJson<OnboardingNotificationProgressionDataModel>(text, JsonFlags::Fields);
  } catch (const JsonError& error) {
    LogBadJson(NotificationProgressionService::PROGRESSION_FILE_NAME, error);
    NotificationProgressionService::Get().dataService->SetAside();
  }
}

void NotificationState::Save() {
  if (Get().progression_)
    NotificationProgressionService::SaveProgression(ToJsonText(*Get().progression_, JsonFlags::Fields));
}

void NotificationState::IncrementPlaySessionsIfTutorial() {
  if (IsTutorialSession()) ++Get().playSessions_;
}

void NotificationState::ReturnedToLobby() {
  Get().isTutorialSession_ = false;
  Get().playSessions_ = 0;
}

bool NotificationState::ShouldShowNotification(int minPlaySessionsForDot) {
  return IsTutorialSession() && Get().playSessions_ >= minPlaySessionsForDot;
}

void NotificationState::SetClassicPlayed() {
  Get().progression_->HasPlayedClassic = true;
  Save();
}

void NotificationState::SetJourneyPlayed() {
  Get().progression_->HasPlayedJourney = true;
  Save();
}

void TutorialRedDotNotificationCtrl::OnEnable() {
  Listen(this, GameEvents::Get().GameModeChanged, [this] { ConfigureForLobby(); });
}

void TutorialRedDotNotificationCtrl::OnStart() {
  if (IsInMainMenuQry::Execute()) return ConfigureForLobby();
  if (NotificationState::ShouldShowNotification(RequiredPlaySessions())) ShowInGameNotification();
}

void TutorialRedDotNotificationCtrl::ConfigureForLobby() const {
  if (usedInScene != SceneNames::MainMenu || !IsInMainMenuQry::Execute()) return;
  NotificationState::ReturnedToLobby();
  if (!NotificationState::HasPlayedClassic()) ShowAll(notificationObjsClassic);
  if (!NotificationState::HasPlayedJourney()) ShowAll(notificationObjsJourney);
}

void TutorialRedDotNotificationCtrl::ShowInGameNotification() const {
  if (ModeAfterTutorial() == GameModes::Classic) ShowAll(notificationObjsJourney);
  if (ModeAfterTutorial() == GameModes::Journey) ShowAll(notificationObjsClassic);
}

void TutorialRedDotNotificationHandlerCtrl::OnCreate() {
  const GameModes mode = GameStates::Get().GameMode();
  switch (mode) {
    case GameModes::Classic: NotificationState::SetClassicPlayed(); break;
    case GameModes::Journey: NotificationState::SetJourneyPlayed(); break;
    case GameModes::None:
    case GameModes::Daily:
    case GameModes::Tutorial:
    case GameModes::Puzzle: break;
    default: throw std::logic_error("No badge rule for this game mode");
  }
  if (!CurrentConfig<JourneyConfig>()->enabled) return;
  if (mode == GameModes::Tutorial)
    NotificationState::SetTutorialSession();
  else
    NotificationState::IncrementPlaySessionsIfTutorial();
}

}  // namespace Kestrel
