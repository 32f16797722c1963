/*
 * Decides at each press of a classic new-game button whether to start the game or to open the
 * journey pop-up, and handles the pop-up's own buttons. Counting and showing rest on shared
 * conditions but opposite threshold tests, so they never hold at the same moment. Once the seen
 * mark is in the preferences neither holds, and a press goes straight on to the game.
 */
#include "meta/lobby/menu/classic_new_game_button.h"

#include "engine/io/preferences.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "shared/data/config_providers.h"
#include "shared/services/logger.h"
#include "shared/shell/app_state.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {

bool JourneySurfacingState::JourneySurfacingEnabled() {
  return CurrentConfig<OnboardingConfig>()->enableJourneySurfacing;
}

bool JourneySurfacingState::HasReachedPopupThreshold() {
  return Get().ClassicGamesStarted >= CurrentConfig<OnboardingConfig>()->showJourneyPopupAfterClassicStartCount;
}

bool JourneySurfacingState::PopupWasShown() { return Preferences::GetInt(PreferencesKey) == 1; }

void JourneySurfacingState::SetPopupWasShown(bool shown) { Preferences::SetInt(PreferencesKey, shown ? 1 : 0); }

bool JourneySurfacingState::IsActivationJourney() {
  // An answer that is not known yet counts as no, so nothing is counted or offered until it is.
  return JourneyGameServerState::IsCurrentActivationJourney().value_or(false);
}

bool JourneySurfacingState::ShouldShowPopup() {
  ZentrioLogger::Log("[ShouldShowPopup]", LogContext::JourneySurfacingState);
  // ShouldCountClassicNewGameClicks does not look for a loaded journey, so the count can reach the
  // threshold while this still answers no; a later press can then show the pop-up.
  if (!JourneyState::GetJourneyDataModel()) {
    ZentrioLogger::Log("[ShouldShowPopup] currentJourney is null", LogContext::JourneySurfacingState);
    return false;
  }
  return JourneySurfacingEnabled() && !PopupWasShown() && IsActivationJourney() && HasReachedPopupThreshold();
}

bool JourneySurfacingState::ShouldCountClassicNewGameClicks() {
  return JourneySurfacingEnabled() && !PopupWasShown() && IsActivationJourney() && !HasReachedPopupThreshold();
}

void ClassicNewGameButtonCtrl::OnEnable() {
  for (const Handle<Button>& button : classicNewGameButtons)
    if (button) button->OnClick(*this, &ClassicNewGameButtonCtrl::OnClassicNewGameButtonClicked);
}

void ClassicNewGameButtonCtrl::OnDisable() {
  for (const Handle<Button>& button : classicNewGameButtons)
    if (button) button->OnClicked.Unsubscribe(*this);
}

void ClassicNewGameButtonCtrl::OnClassicNewGameButtonClicked() {
  // The count rises before the pop-up test, so the press that reaches the threshold is the one
  // that opens it. With a threshold of 3, two presses start games and the third shows the pop-up.
  if (JourneySurfacingState::ShouldCountClassicNewGameClicks()) ++JourneySurfacingState::Get().ClassicGamesStarted;
  if (JourneySurfacingState::ShouldShowPopup()) {
    // Marked as seen when it opens, not when it is answered, so closing the pop-up does not bring
    // it back. The return below means this press starts no game.
    JourneySurfacingState::SetPopupWasShown(true);
    onShowPopup.Raise();
    ChangeAppStateCmd::Execute(context, state);
    return;
  }
  onButtonClicked.Raise();
  try {
    if (newGameLoadSceneCtrl) newGameLoadSceneCtrl->LoadScene();
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[StartNewClassicGame] -> {}", error.what()),
                            LogContext::ClassicNewGameButtonCtrl);
  }
}

void JourneyPopupCtrl::OnCreate() {
  if (btnPlay) btnPlay->OnClick(*this, &JourneyPopupCtrl::Play);
  if (btnClose) btnClose->OnClick(*this, [] { ChangeAppStateCmd::Execute(Context, AppState::BackStateName); });
  // An activation journey's clock starts with the player's first press into it, so there is no
  // remaining time to show beforehand.
  if (timeLeft && JourneySurfacingState::IsActivationJourney()) timeLeft->SetActive(false);
}

void JourneyPopupCtrl::OnDestroy() {
  for (const Handle<Button>& button : {btnPlay, btnClose})
    if (button) button->OnClicked.Unsubscribe(*this);
}

void JourneyPopupCtrl::Play() {
  // Closed first, so that the reloaded lobby does not find the pop-up's state still open.
  ChangeAppStateCmd::Execute(Context, AppState::BackStateName);
  // Set before the scene load, so that the lobby finds the state it is to open on.
  AppState::Get().ForcedState = appStateOnPlay;
  ActivationJourneyState::StartActivationJourney();
  if (loadMainMenuCtrl) loadMainMenuCtrl->LoadScene();
}

}  // namespace Kestrel
